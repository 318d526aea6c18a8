/*
 * RunMenu splits the item string into the shared Items list, sizes and draws the box, then loops
 * on key codes until one of them ends the menu. The list, the box's place and colour and the bar's
 * position are file-level variables that the drawing and search helpers read, so RunMenu sets them
 * before the first DrawItems. Positions count from 1 and are what RunMenu returns, which leaves 0
 * free for Esc. Moving the bar only changes Selected; DrawItems then redraws the whole list.
 */
#include "setup/text_menu.h"

#include <algorithm>
#include <string>

#include "input/keycodes.h"
#include "setup/text_screen.h"

namespace {

constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEscape = 27;
constexpr uint8_t KeyUp = 129;
constexpr uint8_t KeyDown = 134;

struct MenuItem {
    std::string text;  // as given, "@" and "^" included
    char hotKey;       // 0 for none
};

// The menu that RunMenu is showing; menus are never nested.
MenuItem Items[MenuMaxItems];
int ItemCount = 0;
int Left = 0;
int Top = 0;
int Width = 0;
int Selected = 0;
uint8_t Colour = 0;

// position must lie in 1..ItemCount, since it is turned straight into an index.
bool IsTitle(int position) { return Items[position - 1].text.starts_with('@'); }
bool IsSelectable(int position) { return !Items[position - 1].text.empty() && !IsTitle(position); }

// The next selectable position from position in direction step (1 or -1),
// going round; position itself when no item can be selected.
int NextSelectable(int position, int step) {
    int candidate = position;
    for (int i = 0; i < ItemCount; ++i) {
        // Adding ItemCount keeps the left side of % from going negative: with 5 items, up from 1
        // gives (0 - 1 + 5) % 5 + 1 = 5. The last try is position itself, so a lone selectable
        // item is found again.
        candidate = (candidate - 1 + step + ItemCount) % ItemCount + 1;
        if (IsSelectable(candidate)) return candidate;
    }
    return position;
}

char AsciiUpper(char character) {
    return character >= 'a' && character <= 'z' ? char(character - 'a' + 'A') : character;
}

void SplitItems(std::string_view items) {
    ItemCount = 0;
    for (;;) {
        size_t bar = items.find('|');
        std::string_view text = items.substr(0, bar);
        if (ItemCount < MenuMaxItems) {
            MenuItem& item = Items[ItemCount++];
            // The cut comes before the search for marks, so a "^" beyond the limit sets no
            // hot-key.
            item.text = std::string(text.substr(0, MenuItemMaxLength));
            item.hotKey = 0;
            // Titles are shown as they are: a "^" in one marks nothing.
            for (size_t i = 0; i + 1 < item.text.size() && !item.text.starts_with('@'); ++i)
                if (item.text[i] == '^') item.hotKey = item.text[++i];
        }
        // Tested only after the item is stored, because the last item has no bar behind it; a
        // trailing bar thus adds one more, empty item.
        if (bar == std::string_view::npos) break;
        items.remove_prefix(bar + 1);
    }
}

void DrawTitle(int position) {
    const std::string& text = Items[position - 1].text;
    WriteText(std::string(size_t(Width + 1), ' '));
    SetForeground(Yellow);
    // The leading "@" is not counted. With Left 10 and Width 20, "@SOUND" starts at 10 + 2 + 10 -
    // 2 = 20 and covers columns 20 to 24.
    GotoXY(Left + 2 + Width / 2 - (int(text.size()) - 1) / 2, Top + position);
    WriteText(std::string_view(text).substr(1));
}

// One lead character, the item, padding and one last character: w + 2 cells.
// A monochrome display marks the selected item with ">" and "<".
void DrawChoice(int position, uint8_t foreground, uint8_t hotKeyForeground) {
    const std::string& text = Items[position - 1].text;
    bool marked = MonoDisplay && position == Selected;
    WriteText(marked ? ">" : " ");
    int shown = 0;
    // Stopping at Width clips long items and keeps Width - shown below from going negative, which
    // the cast to size_t would turn into a huge count. Marks take no cell: "^Quit" at Width 6
    // shows 4 characters and gets 2 of padding.
    for (size_t i = 0; i < text.size() && shown < Width; ++i) {
        if (text[i] != '^') {
            WriteText(std::string_view(&text[i], 1));
        } else if (i + 1 < text.size()) {
            SetForeground(hotKeyForeground);
            WriteText(std::string_view(&text[++i], 1));
            SetForeground(foreground);
        } else {
            continue;
        }
        ++shown;
    }
    WriteText(std::string(size_t(Width - shown), ' '));
    WriteText(marked ? "<" : " ");
}

void DrawItems() {
    for (int position = 1; position <= ItemCount; ++position) {
        bool selected = position == Selected;
        uint8_t foreground = selected ? Yellow : White;
        SetForeground(foreground);
        SetBackground(selected ? uint8_t(Red) : Colour);
        GotoXY(Left + 1, Top + position);
        if (IsTitle(position))
            DrawTitle(position);
        else
            DrawChoice(position, foreground, selected ? White : Yellow);
    }
}

// The position of the last item whose hot-key is key; 0 for none.
int HotKeyMatch(uint8_t key) {
    int match = 0;
    for (int position = 1; position <= ItemCount; ++position) {
        char hotKey = Items[position - 1].hotKey;
        if (hotKey != 0 && AsciiUpper(hotKey) == AsciiUpper(char(key))) match = position;
    }
    return match;
}

}  // namespace

uint16_t RunMenu(int x, int y, std::string_view items, int width, int selected, uint8_t colour) {
    HideCursor();
    SplitItems(items);
    Left = x;
    Top = y;
    Colour = colour;
    Width = width;
    if (Width == 0)
        for (int position = 1; position <= ItemCount; ++position)
            Width = std::max(Width, int(Items[position - 1].text.size()));
    DrawBox(x, y, x + Width + 3, y + ItemCount + 1, colour);
    // Brought into range first, because IsSelectable indexes Items with it.
    Selected = selected >= 1 && selected <= ItemCount ? selected : 1;
    if (!IsSelectable(Selected)) Selected = NextSelectable(Selected, 1);
    DrawItems();

    uint16_t result = 0;
    for (;;) {
        uint8_t key = ReadKeyCode();
        if (key == KeyDown || key == KeyUp) {
            Selected = NextSelectable(Selected, key == KeyDown ? 1 : -1);
            DrawItems();
        }
        if (int match = HotKeyMatch(key)) {
            result = uint16_t(match);
            break;
        }
        if (key == KeyEnter) {
            result = uint16_t(Selected);
            break;
        }
        if (key == KeyEscape) break;
    }
    ShowCursor();
    return result;
}
