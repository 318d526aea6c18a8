// The text screen: cells, cursor writes, boxes, the status line.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/terminal/headless_terminal.h"
#include "setup/text_screen.h"
#include "setup_test_support.h"

using TextScreenTest = SetupTest;

TEST_F(TextScreenTest, PutCellWritesOnlyInsideTheScreen) {
    SetForeground(Yellow);
    SetBackground(Blue);
    struct Case {
        int column, row;
        bool written;
    } cases[] = {{1, 1, true},  {80, 25, true}, {81, 1, false}, {0, 1, false},
                 {1, 0, false}, {1, 26, false}, {-5, 30, false}};
    // The whole grid is compared, so a write that spilled from (81,1) into the next row would show
    // as well. Each written case uses a cell of its own, since writing '#' twice to one cell would
    // change nothing the second time.
    for (const Case& c : cases) {
        uint8_t before[ScreenBytes];
        SaveScreen(before);
        PutCell(c.column, c.row, '#');
        EXPECT_EQ(memcmp(before, TerminalCells(), ScreenBytes) != 0, c.written) << c.column << "," << c.row;
        if (c.written) {
            EXPECT_EQ(ScreenText(c.column, c.row, 1), "#");
            EXPECT_EQ(CellAttribute(c.column, c.row), Attribute(Yellow, Blue));
        }
    }
}

TEST_F(TextScreenTest, CursorWritesMoveOnAndNeverScroll) {
    // a and b fill columns 79 and 80, c goes on to (1,2), and the cursor stops after it on (2,2),
    // both in CursorColumn and CursorRow and on the terminal.
    GotoXY(79, 1);
    WriteText("abc");
    EXPECT_EQ(ScreenText(79, 1, 2), "ab");
    EXPECT_EQ(ScreenText(1, 2, 1), "c");
    EXPECT_EQ(CursorColumn, 2);
    EXPECT_EQ(CursorRow, 2);
    int column, row;
    HeadlessTerminalCursor(&column, &row);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 2);

    uint8_t before[ScreenBytes];
    GotoXY(80, 25);
    SaveScreen(before);
    WriteText("xy");
    EXPECT_EQ(ScreenText(80, 25, 1), "x");
    // A cell is its character byte followed by its attribute byte, so the last character sits at
    // ScreenBytes - 2. With that one byte changed the grids must be equal: y leaves no trace and
    // nothing scrolls.
    before[ScreenBytes - 2] = 'x';
    EXPECT_EQ(memcmp(before, TerminalCells(), ScreenBytes), 0);
}

TEST_F(TextScreenTest, ClearScreenFillsWithTheCurrentAttribute) {
    SetForeground(Yellow);
    SetBackground(Blue);
    GotoXY(40, 12);
    ClearScreen();
    EXPECT_EQ(CursorColumn, 1);
    EXPECT_EQ(CursorRow, 1);
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(ScreenText(column, row, 1), " ");
            ASSERT_EQ(CellAttribute(column, row), Attribute(Yellow, Blue));
        }
}

// What DrawBox(x1, y1, x2, y2, colour) leaves in each cell around and in the
// box, on a screen that was blue.
TEST_F(TextScreenTest, BoxesHaveTheirShadowRightAndBelow) {
    // The one-cell box has a shadow of one cell, (2,2). The box ending on (80,25) has its shadow
    // wholly off the screen, where it must not wrap round to other cells.
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {{30, 13, 58, 22}, {20, 2, 60, 5}, {1, 1, 1, 1}, {70, 20, 80, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1));
        SetForeground(White);
        SetBackground(Blue);
        ClearScreen();
        // The foreground changes after the clearing, so cells that DrawBox rewrote, box or shadow,
        // are Yellow and untouched ones are still White.
        SetForeground(Yellow);
        DrawBox(c.x1, c.y1, c.x2, c.y2, Magenta);
        EXPECT_EQ(TextAttribute, Attribute(Yellow, Magenta));
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                bool inside = column >= c.x1 && column <= c.x2 && row >= c.y1 && row <= c.y2;
                bool shadow = (column == c.x2 + 1 && row > c.y1 && row <= c.y2 + 1) ||
                              (row == c.y2 + 1 && column > c.x1 && column <= c.x2 + 1);
                uint8_t expected = inside   ? Attribute(Yellow, Magenta)
                                   : shadow ? Attribute(Yellow, Black)
                                            : Attribute(White, Blue);
                ASSERT_EQ(CellAttribute(column, row), expected) << column << "," << row;
            }
        }
    }
}

TEST_F(TextScreenTest, TheStatusLineIsCentredWithMarkedParts) {
    ClearScreen();
    // Each '@' switches between the plain and the marked colour and is not shown itself. The row
    // is coloured over its full width, while row 24 keeps the colours of ClearScreen.
    StatusLine("ab@cd@ef");  // six characters shown: from column 40 - 3
    EXPECT_EQ(ScreenText(37, 25, 6), "abcdef");
    EXPECT_EQ(ScreenText(36, 25, 1), " ");
    EXPECT_EQ(ScreenText(43, 25, 1), " ");
    const uint8_t plain = Attribute(LightCyan, Blue), marked = Attribute(Yellow, Blue);
    const uint8_t expected[] = {plain, plain, marked, marked, plain, plain};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CellAttribute(37 + i, 25), expected[i]) << i;
    EXPECT_EQ(CellAttribute(1, 25), plain);
    EXPECT_EQ(CellAttribute(80, 25), plain);
    EXPECT_EQ(CellAttribute(80, 24), Attribute(LightGrey, Black));
}

TEST_F(TextScreenTest, SavedScreensComeBackWhole) {
    uint8_t saved[ScreenBytes];
    SetBackground(Red);
    PutCell(1, 1, 'a');
    PutCell(80, 25, 'z');
    SaveScreen(saved);
    uint8_t copy[ScreenBytes];
    // The comparison uses its own copy, so it does not depend on what RestoreScreen does with the
    // buffer it is given.
    memcpy(copy, saved, ScreenBytes);
    SetBackground(Blue);
    ClearScreen();
    RestoreScreen(saved);
    EXPECT_EQ(memcmp(copy, TerminalCells(), ScreenBytes), 0);
}

TEST_F(TextScreenTest, ShowCursorBringsBackWhatHideCursorFound) {
    // The second pass starts with a hidden cursor: ShowCursor has to leave it hidden, as it
    // restores the earlier state and does not simply switch the cursor on.
    for (bool shown : {true, false}) {
        TerminalSetCursorVisible(shown);
        HideCursor();
        EXPECT_FALSE(TerminalCursorVisible());
        ShowCursor();
        EXPECT_EQ(TerminalCursorVisible(), shown);
    }
}
