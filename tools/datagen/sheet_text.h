// The lettering of the sprite sheet: numerals, the 6 x 10 font, the play
// prompts, the quit banner and the high-score title.
#pragma once
#include "assets.h"
#include "image.h"

namespace datagen {

void DrawSheetNumerals(Image& sheet, const Assets& assets);
void DrawSheetFont(Image& sheet, const Assets& assets);
void DrawSheetPrompts(Image& sheet, const Assets& assets);
void DrawHighScoreTitle(Image& sheet, const Assets& assets);
// A 4 x 5 read-out glyph (digit or the sign) in the given ink on the LCD back.
Image SmallReadoutGlyph(const Assets& assets, char c, uint8_t ink, uint8_t back);

}  // namespace datagen
