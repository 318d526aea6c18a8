// The menu's picture: a panel in the darkest colour of the game's palette,
// lettering in its brightest, the chosen row on a colour between them.
#include <algorithm>

#include "platform/menu/menu_font.h"
#include "platform/menu/menu_view.h"
#include "platform/menu/player_menu.h"
#include "platform/pointer/pointer.h"
#include "platform/display.h"

namespace {

constexpr int Margin = 6;
constexpr int PanelWidth = ScreenWidth - 2 * 12;
// On the 320-pixel screen the panel is 296 wide, so a line holds (296 - 12) / 6 = 47 characters.
constexpr int TextColumns = (PanelWidth - 2 * Margin) / MenuCharWidth;

struct Colours {
    uint32_t panel, text, chosen, frame;
};

// Widens 6-bit components to 8 bits: 63 becomes 255, 32 becomes 129. Larger bytes are held at 63
// so that a component cannot spill into its neighbour.
uint32_t Rgb(const uint8_t* dac, int index) {
    auto c = [&](int k) { return uint32_t(std::min<int>(dac[index * 3 + k], 63) * 255 / 63); };
    return c(0) << 16 | c(1) << 8 | c(2);
}

// The plain sum of the components, 0 to 765; the thresholds in ChooseColours are on this scale.
int Brightness(uint32_t rgb) { return int(rgb >> 16 & 255) + int(rgb >> 8 & 255) + int(rgb & 255); }

// The palette's own colours, unless it is too dark to read (a fade): then
// grey on black.
Colours ChooseColours(const uint8_t* dac) {
    int darkest = 0, brightest = 0;
    for (int i = 1; i < 256; ++i) {
        if (Brightness(Rgb(dac, i)) < Brightness(Rgb(dac, darkest))) darkest = i;
        if (Brightness(Rgb(dac, i)) > Brightness(Rgb(dac, brightest))) brightest = i;
    }
    uint32_t dark = Rgb(dac, darkest), bright = Rgb(dac, brightest);
    if (Brightness(bright) - Brightness(dark) < 300) return {0x000000, 0xE0E0E0, 0x505070, 0xA0A0A0};
    // A third of the sum, not half, which keeps the chosen row nearer the panel than the
    // lettering: 0 and 765 aim at 255. If no entry comes closer than the darkest, the chosen
    // colour equals the panel's.
    int middle = (Brightness(dark) + Brightness(bright)) / 3, best = darkest;
    for (int i = 0; i < 256; ++i)
        if (std::abs(Brightness(Rgb(dac, i)) - middle) < std::abs(Brightness(Rgb(dac, best)) - middle)) best = i;
    return {dark, bright, Rgb(dac, best), bright};
}

// Clips to the picture, so callers may pass a rectangle that lies partly or wholly outside it.
void Fill(uint32_t* picture, int x, int y, int width, int height, uint32_t colour) {
    for (int row = std::max(y, 0); row < std::min(y + height, ScreenHeight); ++row)
        for (int column = std::max(x, 0); column < std::min(x + width, ScreenWidth); ++column)
            picture[row * ScreenWidth + column] = colour;
}

void Frame(uint32_t* picture, int x, int y, int width, int height, uint32_t colour) {
    Fill(picture, x, y, width, 1, colour);
    Fill(picture, x, y + height - 1, width, 1, colour);
    Fill(picture, x, y, 1, height, colour);
    Fill(picture, x + width - 1, y, 1, height, colour);
}

// Long lines broken at spaces to the panel's width, the rest of a line
// indented; a word too long for a line (a path) is cut.
std::vector<std::string> Wrapped(const std::vector<std::string>& lines) {
    const std::string indent = "  ";
    std::vector<std::string> result;
    for (std::string line : lines) {
        size_t indented = 0;
        while (int(line.size()) > TextColumns) {
            // A space at index 47 still leaves 47 characters before it. The loop condition makes
            // index 47 valid, so line[cut] below is in range. A word of 100 characters becomes
            // pieces of 47, 45 and 8, the later two behind the indent.
            size_t cut = line.rfind(' ', size_t(TextColumns));
            // The indent's own spaces are no place to break.
            if (cut == std::string::npos || cut <= indented) cut = size_t(TextColumns);
            result.push_back(line.substr(0, cut));
            line = indent + line.substr(line[cut] == ' ' ? cut + 1 : cut);
            indented = indent.size();
        }
        // An empty input line still gives one empty line.
        result.push_back(line);
    }
    return result;
}

struct Layout {
    int x, y, width, height;
    int rowsTop;   // first row's top
    int linesTop;  // first line under the rows
    std::vector<std::string> lines;
};

// Places the parts of the page for both DrawMenu and MenuRowAt, so that a click meets the row that
// was drawn. Change positions here, not in one of the callers.
Layout LayOut(const MenuView& view) {
    Layout layout;
    layout.lines = Wrapped(view.lines);
    // Counts text lines: title, gap, rows, a gap and the wrapped lines if there are some, then two
    // for the hint. Twelve rows without lines make 16, so the height is 160 + 12 - 5 = 167, y is
    // 16 and rowsTop is 42.
    int shown = 1 + 1 + int(view.rows.size()) + (layout.lines.empty() ? 0 : 1 + int(layout.lines.size())) + 2;
    layout.width = PanelWidth;
    layout.height = std::min(shown * MenuLineHeight + 2 * Margin - MenuLineHeight / 2, ScreenHeight);
    layout.x = (ScreenWidth - layout.width) / 2;
    layout.y = (ScreenHeight - layout.height) / 2;
    layout.rowsTop = layout.y + Margin + 2 * MenuLineHeight;
    layout.linesTop = layout.rowsTop + (int(view.rows.size()) + 1) * MenuLineHeight;
    return layout;
}

void DrawPointer(uint32_t* picture, const Colours& colours) {
    // The driver counts x in 0..639, two units to a pixel; y is already in pixels.
    int x = DevicePointer.position.x / 2, y = DevicePointer.position.y;
    // A small arrow of the menu's own: the game's pointer may be hidden.
    for (int row = 0; row < 7; ++row) {
        // The rows are 1, 2, 3, 4, 5, 2 and 1 pixels wide, each closed by one pixel in the panel's
        // colour so that the arrow stands out on bright lettering.
        int width = row < 5 ? row + 1 : 7 - row;
        Fill(picture, x, y + row, width, 1, colours.text);
        Fill(picture, x + width, y + row, 1, 1, colours.panel);
    }
}

void DrawMenu(uint32_t* picture, const MenuView& view, const Colours& colours) {
    Layout layout = LayOut(view);
    // Later calls paint over earlier ones: panel, frame, the chosen row's bar, text, and the
    // pointer last.
    Fill(picture, layout.x, layout.y, layout.width, layout.height, colours.panel);
    Frame(picture, layout.x, layout.y, layout.width, layout.height, colours.frame);
    int left = layout.x + Margin;
    DrawMenuText(picture, left, layout.y + Margin, view.title, colours.text);
    for (size_t i = 0; i < view.rows.size(); ++i) {
        int top = layout.rowsTop + int(i) * MenuLineHeight;
        // A selected of -1 matches no row, so such a page has no bar.
        if (int(i) == view.selected)
            Fill(picture, left - 2, top, layout.width - 2 * Margin + 4, MenuLineHeight - 1, colours.chosen);
        DrawMenuText(picture, left, top + 1, view.rows[i], colours.text);
    }
    for (size_t i = 0; i < layout.lines.size(); ++i)
        DrawMenuText(picture, left, layout.linesTop + int(i) * MenuLineHeight, layout.lines[i], colours.text);
    // Text and frame differ only in the grey fallback colours, where the hint comes out dimmer
    // than the rows.
    DrawMenuText(picture, left, layout.y + layout.height - Margin - MenuLineHeight + 2, view.hint,
                 colours.chosen == colours.panel ? colours.text : colours.frame);
    if (MenuPointerShown()) DrawPointer(picture, colours);
}

void DrawNotice(uint32_t* picture, const std::string& notice, const Colours& colours) {
    std::vector<std::string> lines = Wrapped({notice});
    int height = int(lines.size()) * MenuLineHeight + 4;
    // Anchored 4 pixels above the bottom edge and growing upwards: one line is 14 high and starts
    // at y 182.
    int y = ScreenHeight - height - 4;
    Fill(picture, 8, y, ScreenWidth - 16, height, colours.panel);
    Frame(picture, 8, y, ScreenWidth - 16, height, colours.frame);
    for (size_t i = 0; i < lines.size(); ++i)
        DrawMenuText(picture, 14, y + 2 + int(i) * MenuLineHeight, lines[i], colours.text);
}

}  // namespace

// Lays the page out afresh from the current view. *right is left untouched when the point is
// rejected before the row is worked out, so the caller must set it first.
int MenuRowAt(int x, int y, bool* right) {
    MenuView view = CurrentMenuView();
    if (view.title.empty()) return -1;
    Layout layout = LayOut(view);
    int px = x / 2;
    // Points above the rows must go before the division, which rounds towards zero and would take
    // up to 9 pixels above as row 0.
    if (px < layout.x || px >= layout.x + layout.width || y < layout.rowsTop) return -1;
    int row = (y - layout.rowsTop) / MenuLineHeight;
    *right = px >= layout.x + layout.width / 2;
    return row < int(view.rows.size()) ? row : -1;
}

// Leaves the picture as it is when there is neither a page nor a notice. A notice is drawn last
// and so covers the lower part of an open menu.
void DrawPlayerMenu(uint32_t* picture, const uint8_t* dac) {
    MenuView view = CurrentMenuView();
    std::string notice = CurrentNotice();
    if (view.title.empty() && notice.empty()) return;
    Colours colours = ChooseColours(dac);
    if (!view.title.empty()) DrawMenu(picture, view, colours);
    if (!notice.empty()) DrawNotice(picture, notice, colours);
}
