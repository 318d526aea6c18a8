// Bitmap fonts read from data/fonts: one grid per glyph, widths may differ.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "image.h"

namespace datagen {

struct Font {
    std::map<char, Image> Glyphs;  // pixel 1 = ink
    int Height = 0;
    int Spacing = 1;  // empty columns after each glyph
    int SpaceWidth = 3;
};

Font LoadFont(const std::string& path);
// The glyph of a character; lower case falls back to upper case. Stops the
// program for a character the font lacks.
const Image& Glyph(const Font& font, char c);
int TextWidth(const Font& font, const std::string& text);

// How drawn text is coloured: glyph row r gets rows[min(r, size - 1)]; the
// shadow (when >= 0) goes one pixel right and down of the ink.
struct TextStyle {
    std::vector<uint8_t> Rows;
    int Shadow = -1;
};

// Draws text with its top-left corner at (x, y); returns the x after it.
int DrawString(Image& image, const Font& font, int x, int y, const std::string& text, const TextStyle& style);
// Centred on column cx.
void DrawCentred(Image& image, const Font& font, int cx, int y, const std::string& text, const TextStyle& style);
// The text as an ink mask (1 = ink), for effects such as enlarging.
Image TextMask(const Font& font, const std::string& text);

}  // namespace datagen
