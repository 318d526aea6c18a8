// RunMenu on the cell grid: where the bar starts and goes, hot-keys, and what
// the box looks like.
#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/headless_terminal.h"
#include "setup/text_menu.h"
#include "setup/text_screen.h"
#include "setup_test_support.h"

namespace {

// Items are numbered from 1, titles and separators included, so Configure Sound is 3, Save & Exit
// 5 and Exit 6, as in the results below. A leading '@' makes a title, an empty item a separator,
// and '^' makes the next character the hot-key.
constexpr const char* MainMenu = "@Keldoran Setup v1.2||^Configure Sound||^Save & Exit|E^xit without saving";
constexpr const char* Dialog = "@Sound Configuration||Sound Card|I/O Address|IRQ|DMA||Done";
// Five items more than the twenty a menu takes, so a wrap upwards from item 1 must land on 20 and
// not on 25.
constexpr const char* TwentyFive =
    "i1|i2|i3|i4|i5|i6|i7|i8|i9|i10|i11|i12|i13|i14|i15|i16|i17|i18|i19|i20|i21|i22|i23|i24|i25";

// One run of the menu: selected is the item it is started on, keys are the whole script, and
// result is the item chosen, or 0 for Esc.
struct MenuCase {
    const char* name;
    const char* items;
    int selected;
    std::vector<const char*> keys;
    int result;
};

// A start that cannot be selected gives way to an item that can: 4 is a separator and gives 5,
// while 0 and 9, outside the list, both give 3, the first choice below the title. In "^a^b|c^d"
// the key a does nothing and b picks item 1.
const MenuCase MenuCases[] = {
    {"opens below the title", MainMenu, 1, {"Enter"}, 3},
    {"s saves at once", MainMenu, 1, {"s"}, 5},
    {"S saves at once", MainMenu, 1, {"S"}, 5},
    {"x exits", MainMenu, 1, {"x"}, 6},
    {"X exits", MainMenu, 3, {"X"}, 6},
    {"c configures from elsewhere", MainMenu, 6, {"c"}, 3},
    {"Esc", MainMenu, 1, {"Esc"}, 0},
    {"Esc after a move", MainMenu, 3, {"Down", "Esc"}, 0},
    {"Down skips the separator", MainMenu, 3, {"Down", "Enter"}, 5},
    {"Down twice", MainMenu, 3, {"Down", "Down", "Enter"}, 6},
    {"Down wraps past the title", MainMenu, 6, {"Down", "Enter"}, 3},
    {"Up wraps to the last", MainMenu, 3, {"Up", "Enter"}, 6},
    {"Up skips the separator", MainMenu, 5, {"Up", "Enter"}, 3},
    {"a separator start moves down", MainMenu, 4, {"Enter"}, 5},
    {"a start before the list", MainMenu, 0, {"Enter"}, 3},
    {"a start after the list", MainMenu, 9, {"Enter"}, 3},
    {"keys that change nothing", MainMenu, 3, {"Right", "Left", "q", "1", "F1", "Home", "PgDn", "Space", "Enter"}, 3},
    {"a hot-key after moving", MainMenu, 3, {"Down", "Down", "c"}, 3},
    {"dialog: Up wraps over the separator", Dialog, 3, {"Up", "Enter"}, 8},
    {"dialog: Down from Done", Dialog, 8, {"Down", "Enter"}, 3},
    {"dialog: Down from DMA", Dialog, 6, {"Down", "Enter"}, 8},
    {"dialog: Up from Done", Dialog, 8, {"Up", "Enter"}, 6},
    {"dialog: no hot-keys", Dialog, 3, {"s", "d", "i", "Enter"}, 3},
    {"the later of two equal hot-keys", "^Alpha|^Apple|^Berry", 1, {"a"}, 2},
    {"hot-keys match either case", "^Alpha|^apple|^Berry", 3, {"A"}, 2},
    {"the last mark of an item counts", "^a^b|c^d", 2, {"a", "b"}, 1},
    {"a mark at the end marks nothing", "one^|^two", 1, {"Down", "Enter"}, 2},
    {"a title has no hot-key", "@^Title|^x", 1, {"t", "Enter"}, 2},
    {"a digit hot-key", "^1 One|^2 Two", 1, {"2"}, 2},
    {"items after the 20th are left out", TwentyFive, 1, {"Up", "Enter"}, 20},
    {"nothing to select", "@Only a title||", 1, {"Down", "Up", "Enter"}, 1},
};

}  // namespace

using TextMenuTest = SetupTest;

TEST_F(TextMenuTest, KeysMoveTheBarAndChooseAnItem) {
    for (const MenuCase& c : MenuCases) {
        SCOPED_TRACE(c.name);
        HeadlessTerminalReset();
        for (const char* key : c.keys) PushKeys({key});
        EXPECT_EQ(RunMenu(10, 2, c.items, 0, c.selected, Cyan), c.result);
        // A screen is recorded at each key read, so as many screens as keys shows that the menu
        // used the whole script and returned on its last key.
        EXPECT_EQ(HeadlessTerminalScreensAtKeys().size(), c.keys.size()) << "the menu ended early or late";
        EXPECT_EQ(HeadlessTerminalMissingKeys(), 0);
    }
}

TEST_F(TextMenuTest, TheDialogBoxAsDrawn) {
    SetForeground(White);
    SetBackground(Blue);
    ClearScreen();
    PushKeys({"Esc"});
    // With 25 given as width the box is 25 + 4 = 29 columns wide, and item k stands on row 13 + k:
    // Sound Card on 16, Done on 21.
    RunMenu(30, 13, Dialog, 25, 3, Cyan);
    const uint8_t normal = Attribute(White, Cyan), selected = Attribute(Yellow, Red);
    // 29 columns from x, rows y .. y + n + 1, shadow on column x + 29 and row y + n + 2.
    struct Cell {
        int column, row;
        uint8_t background;
    } cells[] = {{30, 13, Cyan}, {58, 13, Cyan},  {59, 13, Blue}, {59, 14, Black}, {59, 23, Black},
                 {30, 23, Blue}, {31, 23, Black}, {60, 14, Blue}, {30, 22, Cyan},  {58, 22, Cyan},
                 {29, 16, Blue}, {58, 16, Cyan},  {57, 16, Red},  {31, 16, Red}};
    // The high four bits hold the background. (58,16) stays Cyan beside (57,16) in Red because the
    // bar covers only the inside of the box, columns 31 to 57.
    for (const Cell& cell : cells)
        EXPECT_EQ(CellAttribute(cell.column, cell.row) >> 4, cell.background) << cell.column << "," << cell.row;

    // Nineteen characters in 29 columns leave five blanks on each side, which puts the first
    // letter on column 35.
    EXPECT_EQ(ScreenText(30, 14, 29), "     Sound Configuration     ");
    EXPECT_EQ(CellAttribute(35, 14), Attribute(Yellow, Cyan));
    EXPECT_EQ(ScreenText(31, 16, 27), " Sound Card                ");
    for (int column = 31; column <= 57; ++column) EXPECT_EQ(CellAttribute(column, 16), selected) << column;
    EXPECT_EQ(ScreenText(31, 17, 27), " I/O Address               ");
    EXPECT_EQ(CellAttribute(32, 17), normal);
    EXPECT_EQ(ScreenText(31, 21, 27), " Done                      ");
    EXPECT_EQ(ScreenText(31, 20, 27), std::string(27, ' '));
    EXPECT_TRUE(TerminalCursorVisible());
}

TEST_F(TextMenuTest, HotKeysShowInTheirOwnColour) {
    PushKeys({"Esc"});
    RunMenu(20, 9, MainMenu, 40, 3, Cyan);
    EXPECT_EQ(ScreenText(33, 10, 19), "Keldoran Setup v1.2");
    EXPECT_EQ(ScreenText(21, 12, 17), " Configure Sound ");
    // The hot-key swaps colours with the rest: White in the Yellow text of the bar, Yellow in the
    // White text of the other items. The mark itself takes no cell, so in "E^xit" the marked x is
    // on column 23.
    EXPECT_EQ(CellAttribute(22, 12), Attribute(White, Red));
    EXPECT_EQ(CellAttribute(23, 12), Attribute(Yellow, Red));
    EXPECT_EQ(ScreenText(21, 14, 13), " Save & Exit ");
    EXPECT_EQ(CellAttribute(22, 14), Attribute(Yellow, Cyan));
    EXPECT_EQ(CellAttribute(23, 14), Attribute(White, Cyan));
    EXPECT_EQ(ScreenText(21, 15, 21), " Exit without saving ");
    EXPECT_EQ(CellAttribute(22, 15), Attribute(White, Cyan));
    EXPECT_EQ(CellAttribute(23, 15), Attribute(Yellow, Cyan));
}

TEST_F(TextMenuTest, WithoutAWidthTheLongestItemSetsIt) {
    SetBackground(Green);
    ClearScreen();
    PushKeys({"Esc"});
    // Width 4 plus 4 gives columns 10 to 17, and three items give rows 5 to 9. The shadow begins
    // one cell in, so (18,5) and (10,10) keep the Green of the cleared screen.
    RunMenu(10, 5, "@Ab|^Cde|F", 0, 1, Blue);  // "^Cde" counts 4
    EXPECT_EQ(CellAttribute(17, 6) >> 4, Blue);
    EXPECT_EQ(CellAttribute(18, 6) >> 4, Black);
    EXPECT_EQ(CellAttribute(18, 5) >> 4, Green);
    EXPECT_EQ(CellAttribute(11, 10) >> 4, Black);
    EXPECT_EQ(CellAttribute(10, 10) >> 4, Green);
    EXPECT_EQ(ScreenText(11, 7, 6), " Cde  ");
}

TEST_F(TextMenuTest, AMonochromeDisplayMarksTheBarWithArrows) {
    for (bool colours : {false, true}) {
        SCOPED_TRACE(colours ? "colour" : "monochrome");
        HeadlessTerminalReset();
        HeadlessTerminalSetColours(colours);
        StartTextScreen();
        PushKeys({"Down", "Esc"});
        RunMenu(30, 13, Dialog, 25, 3, Cyan);
        // screens[0] is the grid when Down was read, with the bar on Sound Card; screens[1] is the
        // one at Esc, after the move. The line the bar has left must lose both arrows.
        const auto& screens = HeadlessTerminalScreensAtKeys();
        ASSERT_EQ(screens.size(), 2u);
        const std::string lead = colours ? " " : ">", last = colours ? " " : "<";
        EXPECT_EQ(ScreenText(31, 16, 27, screens[0].data()), lead + "Sound Card" + std::string(15, ' ') + last);
        EXPECT_EQ(ScreenText(31, 17, 27, screens[0].data()), " I/O Address" + std::string(15, ' '));
        EXPECT_EQ(ScreenText(31, 16, 27, screens[1].data()), " Sound Card" + std::string(16, ' '));
        EXPECT_EQ(ScreenText(31, 17, 27, screens[1].data()), lead + "I/O Address" + std::string(14, ' ') + last);
    }
}
