// The set-up program's one modal operation: a list box with a highlight bar
// that the cursor keys move and hot-keys pick from.
#pragma once
#include <cstdint>
#include <string_view>

constexpr int MenuMaxItems = 20;       // items after the 20th are left out
constexpr int MenuItemMaxLength = 40;  // characters after the 40th are dropped

// items: the items separated by "|"; "@" first makes an item a title, an
// empty item is a separator (neither can be selected), "^" marks the next
// character as the item's hot-key (the last mark counts).
// Draws the box with its top-left corner at (x, y) on background colour,
// width characters wide (0: as wide as the longest item), starting on the
// first selectable item from selected on (1 when selected is outside the
// list). Up and Down move the bar round the selectable items; Enter returns
// the bar's position, a hot-key (either case; of two equal ones the later
// item) returns its item's position at once, Esc returns 0. The box stays on
// the screen. Called by the set-up program's menus and pickers.
uint16_t RunMenu(int x, int y, std::string_view items, int width, int selected, uint8_t colour);
