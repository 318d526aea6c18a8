/*
 * Reads bitmap fonts and draws text with them into palette-index images. LoadFont fills the glyph
 * map, and measuring and drawing both go through Glyph, so they share the same case fallback and
 * the same stop on a missing character. DrawString lays glyphs out from left to right and leaves
 * the pixels to DrawInk; DrawCentred and TextMask use TextWidth for the place or the size and then
 * call it.
 */
#include "font.h"

#include <algorithm>
#include <cctype>
#include "grid_image.h"
#include "source_file.h"

namespace datagen {

Font LoadFont(const std::string& path) {
    SourceFile file = ReadSourceFile(path, {"glyph"});
    Font font;
    font.Height = IntSetting(file, "height");
    font.Spacing = IntSetting(file, "spacing");
    font.SpaceWidth = IntSetting(file, "space");
    ColourMap ink = NumericLegend(file);
    for (const SourceBlock* block : BlocksOfKind(file, "glyph")) {
        if (block->Name.size() != 1) Fail(block->Where + ": a glyph is named by one character");
        // Width 0 lets each glyph have its own width, while a positive font height binds them all.
        // A repeated character replaces the earlier glyph.
        font.Glyphs[block->Name[0]] = GridImage(*block, ink, 0, font.Height);
    }
    return font;
}

const Image& Glyph(const Font& font, char c) {
    auto it = font.Glyphs.find(c);
    // toupper is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    if (it == font.Glyphs.end()) it = font.Glyphs.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (it == font.Glyphs.end()) Fail(std::string("no glyph for '") + c + "'");
    return it->second;
}

int TextWidth(const Font& font, const std::string& text) {
    int width = 0;
    // Each character brings its spacing along, and the one after the last is taken off below. With
    // 5-pixel glyphs, space 3 and spacing 1, "A B" gives 6 + 4 + 6 = 16, so 15. The max keeps
    // empty text at 0 instead of -1.
    for (char c : text) width += (c == ' ' ? font.SpaceWidth : Glyph(font, c).Width) + font.Spacing;
    return std::max(0, width - font.Spacing);
}

static void DrawInk(Image& image, const Image& glyph, int x, int y, int colour, const std::vector<uint8_t>* rows) {
    for (int gy = 0; gy < glyph.Height; ++gy)
        for (int gx = 0; gx < glyph.Width; ++gx)
            if (GetPixel(glyph, gx, gy)) {
                // Rows past the end of the list keep its last colour: with {7, 8, 9}, glyph row 5
                // is drawn in 9. The list must hold at least one colour.
                int c = rows ? (*rows)[std::min<size_t>(gy, rows->size() - 1)] : colour;
                PutPixel(image, x + gx, y + gy, static_cast<uint8_t>(c));
            }
}

int DrawString(Image& image, const Font& font, int x, int y, const std::string& text, const TextStyle& style) {
    // The shadow of the whole text goes down before any ink, so ink wins where the two overlap.
    if (style.Shadow >= 0) {
        int sx = x;
        for (char c : text) {
            if (c == ' ') {
                sx += font.SpaceWidth + font.Spacing;
                continue;
            }
            const Image& glyph = Glyph(font, c);
            DrawInk(image, glyph, sx + 1, y + 1, style.Shadow, nullptr);
            sx += glyph.Width + font.Spacing;
        }
    }
    for (char c : text) {
        if (c == ' ') {
            x += font.SpaceWidth + font.Spacing;
            continue;
        }
        const Image& glyph = Glyph(font, c);
        DrawInk(image, glyph, x, y, 0, &style.Rows);
        x += glyph.Width + font.Spacing;
    }
    // This includes the spacing after the last character, so a further call can start here.
    return x;
}

void DrawCentred(Image& image, const Font& font, int cx, int y, const std::string& text, const TextStyle& style) {
    DrawString(image, font, cx - TextWidth(font, text) / 2, y, text, style);
}

Image TextMask(const Font& font, const std::string& text) {
    // Empty text still gives a blank mask one column wide.
    Image mask = MakeImage(std::max(1, TextWidth(font, text)), font.Height);
    DrawString(mask, font, 0, 0, text, {{1}, -1});
    return mask;
}

}  // namespace datagen
