/*
 * Draws the lettering, buttons and marked-up text that the full-screen pictures share.
 * DrawPageText walks the rows downwards with a pen position, drawing plain runs itself and passing
 * most brace tags to DrawInline, which returns the next x. Button drawing relies on palette
 * entries that SetButtonColours fills, so that call must follow the one that sets the base
 * palette.
 */
#include "picture_kit.h"

#include <algorithm>
#include <cstdlib>
#include "sheet_colours.h"
#include "sheet_layout.h"
#include "source_file.h"

namespace datagen {

// Returned by value, so a picture can change its entries without touching the sheet's palette.
Palette SheetBasedPalette(const Assets& assets) { return assets.SheetPalette; }

void SetButtonColours(Palette& palette, Rgb face, Rgb ink) {
    // Halfway to white for the lit edge, and 60% towards black for the dark one: a component of 20
    // gives 42 and 8.
    palette.Entries[ButtonLight] = Mix(face, {63, 63, 63}, 0.5);
    palette.Entries[ButtonFace] = face;
    palette.Entries[ButtonDark] = Mix(face, {0, 0, 0}, 0.6);
    palette.Entries[ButtonInk] = ink;
}

TextStyle GoldText() {
    TextStyle style;
    for (int row = 0; row < 8; ++row) style.Rows.push_back(static_cast<uint8_t>(sheet::FontRow0 + row));
    style.Shadow = sheet::FontShadow;
    return style;
}

Image BigTextMask(const Assets& assets, const std::string& text, int doublings) {
    Image mask = TextMask(assets.Large, text);
    for (int i = 0; i < doublings; ++i) mask = Scale2x(mask);
    return mask;
}

void DrawRaisedText(Image& image, const Assets& assets, int cx, int y, const std::string& text, int doublings,
                    const RaisedStyle& style) {
    Image mask = BigTextMask(assets, text, doublings);
    int x = cx - mask.Width / 2;
    MaskStyle depth;
    uint8_t colour = style.DepthColour;
    depth.Fill = [colour](int, int) { return colour; };
    // Without an outline colour the copies are outlined in the depth colour itself.
    depth.Outline = style.Outline >= 0 ? style.Outline : colour;
    // The farthest copy goes first so that each nearer one, and finally the face, covers it.
    for (int d = style.Depth; d >= 1; --d) DrawMask(image, x + d, y + d, mask, depth);
    MaskStyle face;
    face.Fill = style.Face;
    face.Outline = style.Outline;
    face.Highlight = style.Highlight;
    DrawMask(image, x, y, mask, face);
}

void DrawButton(Image& image, const Assets& assets, Rect area, const std::string& label) {
    // Inclusive corners: X = 10 with W = 20 ends at 29.
    int x2 = area.X + area.W - 1, y2 = area.Y + area.H - 1;
    BevelBox(image, area.X, area.Y, x2, y2, ButtonLight, ButtonFace, ButtonDark);
    // The small font needs 9 rows and 4 spare pixels across; otherwise the tiny one is used.
    const Font& font = area.H >= 9 && TextWidth(assets.Small, label) <= area.W - 4 ? assets.Small : assets.Tiny;
    // Comparing addresses works because font is a reference to one of the two members, not a copy.
    int height = &font == &assets.Small ? 7 : 5;
    int x = area.X + (area.W - TextWidth(font, label) + 1) / 2;
    int y = area.Y + (area.H - height + 1) / 2;
    DrawString(image, font, x, y, label, {{ButtonInk}, -1});
}

namespace {

void KeyCap(Image& image, int x, int y, int w) {
    BevelBox(image, x, y - 2, x + w, y + 8, sheet::Grey(11), sheet::Grey(8), sheet::Grey(3));
}

// Inline pictures and layout (see data/text/pages.txt); returns the x after.
int DrawInline(Image& image, const Assets& assets, const std::string& tag, int left, int x, int y, uint8_t accent) {
    size_t space = tag.find(' ');
    std::string kind = tag.substr(0, space), arg = space == std::string::npos ? "" : tag.substr(space + 1);
    const SheetArt& art = assets.Art;
    // A missing or non-numeric argument gives 0, which the numbered pictures refuse, so such a tag
    // ends at Fail below.
    int n = std::atoi(arg.c_str());
    if (kind == "tile" && n >= 17 && n <= 101) {
        Blit(image, x, y - 1, art.Tiles[n]);
        return x + 9;
    }
    if ((kind == "player" || kind == "stunned" || kind == "shielded") && n >= 1 && n <= 4) {
        // A copy, because the recolouring below must not reach the shared art. Each player has 8
        // figures, so player 2 takes index 13.
        Image figure = art.Players[8 * (n - 1) + 5];
        // The outline in the signal colour, as the game lights it.
        uint8_t signal = static_cast<uint8_t>(248 - n);
        for (uint8_t& pixel : figure.Pixels)
            if (pixel == signal && kind != "player") pixel = kind == "stunned" ? StunColour : ShieldColour;
        Blit(image, x, y - 1, figure);
        return x + 9;
    }
    if (kind == "icon" && n >= 1 && n <= 6) {
        Blit(image, x, y + 1, Crop(art.WeaponIcons[n], 0, 0, 28, 5));
        return x + 29;
    }
    if (kind == "key") {
        // At least 10 wide, so that caps with short labels match the arrow caps.
        int w = std::max(10, TextWidth(assets.Small, arg) + 5);
        KeyCap(image, x, y, w);
        DrawString(image, assets.Small, x + (w - TextWidth(assets.Small, arg)) / 2 + 1, y, arg, {{sheet::Grey(0)}, -1});
        // The cap covers x to x + w inclusive, so this leaves two free pixels.
        return x + w + 3;
    }
    if (kind == "arrow" && n >= 1 && n <= 4) {
        KeyCap(image, x, y, 10);
        // A triangle of 1, 3 and 5 pixels, where i is the distance from the tip.
        for (int i = 0; i < 3; ++i)
            for (int j = -i; j <= i; ++j) {
                int along = i, across = j;
                // Directions run clockwise from 1 = up; 2 has its tip at x + 6 and widens to the
                // left.
                int px = n == 2 ? x + 6 - along : n == 4 ? x + 4 + along : x + 5 + across;
                int py = n == 1 ? y + 1 + along : n == 3 ? y + 5 - along : y + 3 + across;
                PutPixel(image, px, py, sheet::Grey(0));
            }
        return x + 13;
    }
    // Measured from the row's left edge, not from the pen, so columns line up whatever text comes
    // before.
    if (kind == "at") return left + n;
    if (kind == "gold") return DrawString(image, assets.Large, x, y - 1, arg, GoldText()) + 1;
    if (kind == "accent") return DrawString(image, assets.Small, x, y, arg, {{accent}, -1}) + 1;
    Fail("unknown picture markup {" + tag + "}");
}

}  // namespace

int DrawPageText(Image& image, const Assets& assets, const std::vector<std::string>& rows, int x, int y, uint8_t ink,
                 uint8_t accent, uint8_t shadow) {
    for (const std::string& row : rows) {
        if (row == "~") {
            y += 5;
            continue;
        }
        if (row.rfind("== ", 0) == 0) {  // a title: the large letters doubled and raised
            RaisedStyle style;
            style.Depth = 2;
            style.DepthColour = sheet::FontShadow;
            style.Outline = sheet::Black;
            // Doubled letters have two mask rows for each font row, so my / 2 gives rows 0 and 1
            // the first colour.
            style.Face = [](int, int my) { return static_cast<uint8_t>(sheet::FontRow0 + my / 2); };
            DrawRaisedText(image, assets, 160, y, row.substr(3), 1, style);
            FillRect(image, 12, y + 20, 307, y + 20, accent);
            y += 25;
            continue;
        }
        if (row.rfind("= ", 0) == 0) {  // a heading in the large letters, centred and underlined
            DrawCentred(image, assets.Large, 160, y, row.substr(2), GoldText());
            FillRect(image, 12, y + 12, 307, y + 12, accent);
            y += 17;
            continue;
        }
        int cx = x;
        // A "." row draws nothing but still takes the full 10 pixels, twice the gap of "~".
        std::string rest = row == "." ? "" : row;
        while (!rest.empty()) {
            size_t open = rest.find('{');
            std::string plain = rest.substr(0, open);
            if (!plain.empty()) cx = DrawString(image, assets.Small, cx, y, plain, {{ink}, shadow}) + 1;
            // No more tags: the plain run just drawn was the rest of the row.
            if (open == std::string::npos) break;
            size_t close = rest.find('}', open);
            if (close == std::string::npos) Fail("unclosed '{' in '" + row + "'");
            std::string tag = rest.substr(open + 1, close - open - 1);
            if (tag == "panel") {  // the editor panel, as the editor shows it
                // The panel ignores the pen's x and starts at the picture's left edge. Moving y
                // here also lowers whatever follows in the same row.
                Blit(image, 0, y + 1,
                     Crop(assets.Sheet, EditorPanelRect.X, EditorPanelRect.Y, EditorPanelRect.W, EditorPanelRect.H));
                y += 14;
            } else {
                cx = DrawInline(image, assets, tag, x, cx, y, accent);
            }
            rest = rest.substr(close + 1);
        }
        y += 10;
    }
    return y;
}

}  // namespace datagen
