/*
 * Assembles the 320 x 200 sprite sheet: ready-made art is copied to the rectangles from
 * sheet_layout, and the lettering and panels are then drawn into the same image by their own
 * functions.
 */
#include "sheet.h"

#include "panels.h"
#include "sheet_layout.h"
#include "sheet_text.h"

namespace datagen {

// Cropping to the rectangle's size keeps larger art from spilling into the neighbouring images.
static void Place(Image& sheet, const Rect& r, const Image& image) {
    Blit(sheet, r.X, r.Y, Crop(image, 0, 0, r.W, r.H));
}

Image MakeSpriteSheet(const Assets& assets) {
    Image sheet = MakeImage(320, 200);
    const SheetArt& art = assets.Art;
    for (int i = 1; i <= 32; ++i) Place(sheet, PlayerRect(i), art.Players[i]);
    for (int code = 17; code <= 101; ++code) Place(sheet, TileRect(code), art.Tiles[code]);
    for (int frame = 1; frame <= 8; ++frame) Place(sheet, ExplosionRect(frame), art.Explosions[frame]);
    for (int weapon = 1; weapon <= 6; ++weapon) Place(sheet, WeaponIconRect(weapon), art.WeaponIcons[weapon]);
    DrawSheetNumerals(sheet, assets);
    DrawSheetFont(sheet, assets);
    DrawSheetPrompts(sheet, assets);
    DrawHighScoreTitle(sheet, assets);
    DrawEditorPanel(sheet, assets);
    DrawStatusPanel(sheet, assets);
    return sheet;
}

}  // namespace datagen
