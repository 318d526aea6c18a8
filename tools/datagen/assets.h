// What the generator reads once from the source folder and shares.
#pragma once
#include <string>
#include "art_sources.h"
#include "font.h"
#include "palette.h"

namespace datagen {

struct Assets {
    std::string SourceDir;
    Font Large;  // 5 x 8 letters: the sheet's 6 x 10 cells and headings
    Font Small;  // proportional text with lower case
    Font Tiny;   // 3 x 5 labels
    SheetArt Art;
    Palette SheetPalette;
    Image Sheet;  // the finished sprite sheet, for pictures that show parts of it
};

Assets LoadAssets(const std::string& sourceDir);

}  // namespace datagen
