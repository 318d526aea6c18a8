// What the full-screen pictures share: the palette base, large lettering,
// mouse buttons and the page text with inline pictures.
#pragma once
#include <string>
#include "assets.h"
#include "draw.h"
#include "image.h"
#include "palette.h"
#include "sheet_layout.h"

namespace datagen {

// Pictures that show sheet art and the 6 x 10 font start from the sheet's
// palette, so letters and sprites look the same there; they keep their own
// colours in the free entries PictureFree..PictureFree + 23.
constexpr int PictureFree = 176;
// Button art of the info pages uses these entries and nothing else does.
constexpr int ButtonLight = 196, ButtonFace = 197, ButtonDark = 198, ButtonInk = 199;

Palette SheetBasedPalette(const Assets& assets);
void SetButtonColours(Palette& palette, Rgb face, Rgb ink);

// The sheet's 6 x 10 lettering style (gold, shadowed).
TextStyle GoldText();
// The large font's lettering enlarged 2^doublings times, as a mask.
Image BigTextMask(const Assets& assets, const std::string& text, int doublings);
// Lettering raised off the picture: the mask repeated depth times down and
// to the right in one colour, then its face on top, centred on cx. Outline
// and highlight as in MaskStyle (-1 for none).
struct RaisedStyle {
    int Depth = 3;
    uint8_t DepthColour = 0;
    int Outline = -1;
    ColourFn Face;
    int Highlight = -1;
};
void DrawRaisedText(Image& image, const Assets& assets, int cx, int y, const std::string& text, int doublings,
                    const RaisedStyle& style);
// A raised button exactly filling the inclusive rectangle, with a label in
// the small font.
void DrawButton(Image& image, const Assets& assets, Rect area, const std::string& label);

// The colours in which the game lights a stunned and a shielded fighter's
// outline, kept in these entries by the text pages, which show both.
constexpr int StunColour = 188, ShieldColour = 189;
constexpr Rgb StunGrey{20, 20, 20}, ShieldBlue{0, 0, 55};

// Page text: one markup line per row of the block (see data/README.md).
// Returns the y below the last line.
int DrawPageText(Image& image, const Assets& assets, const std::vector<std::string>& rows, int x, int y, uint8_t ink,
                 uint8_t accent, uint8_t shadow);

}  // namespace datagen
