/*
 * Gathers the fonts, the sheet art and the sheet palette below one source directory into an Assets
 * value, leaving its Sheet image empty for later.
 */
#include "assets.h"

#include "palette_source.h"

namespace datagen {

Assets LoadAssets(const std::string& sourceDir) {
    Assets assets;
    assets.SourceDir = sourceDir;
    assets.Large = LoadFont(sourceDir + "/fonts/large.txt");
    assets.Small = LoadFont(sourceDir + "/fonts/small.txt");
    assets.Tiny = LoadFont(sourceDir + "/fonts/tiny.txt");
    assets.Art = LoadSheetArt(sourceDir);
    assets.SheetPalette = ReadPaletteSource(sourceDir + "/palettes/sprites.txt");
    return assets;
}

}  // namespace datagen
