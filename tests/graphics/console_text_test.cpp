/*
 * Checks ConsoleTextAt by drawing on the headless display and reading the pixels back. The fixture
 * resets the platform and floods the screen with one background colour, so a pixel that differs
 * was written by the call. CellAt cuts out one 8 by 8 character cell for comparing glyphs, and
 * ChangedOutside looks for stray pixels elsewhere. ConsoleTextAt takes 1-based rows and columns
 * while the helpers and expected values are 0-based, so position (3, 5) is cell (2, 4).
 */
#include "graphics/console_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless.h"

namespace {

using Cell = std::vector<uint8_t>;
constexpr uint8_t Background = 7;
constexpr uint8_t Ink = 15;

class ConsoleTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        // Background differs from both colours a cell may hold, 0 and Ink, so black pixels count
        // as drawn too.
        std::memset(DisplayPixels(), Background, PageBytes);
    }

    // The 64 pixels of text cell (row, column), 0-based.
    static Cell CellAt(int row, int column) {
        Cell cell;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) cell.push_back(DisplayPixels()[(row * 8 + y) * ScreenWidth + column * 8 + x]);
        return cell;
    }

    // Counts the pixels outside the given cells of row that differ from the background.
    static int ChangedOutside(int row, int firstColumn, int lastColumn) {
        int changed = 0;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                // Dividing by 8 turns a pixel into its cell: x = 319 lies in column 39. With row
                // -1 no pixel is inside, so the whole screen is checked.
                bool inside = y / 8 == row && x / 8 >= firstColumn && x / 8 <= lastColumn;
                if (!inside && DisplayPixels()[y * ScreenWidth + x] != Background) ++changed;
            }
        return changed;
    }
};

TEST_F(ConsoleTextTest, EveryPrintableCharacterHasItsOwnGlyph) {
    std::set<Cell> glyphs;
    for (int character = ' '; character <= '~'; ++character) {
        char text[2] = {char(character), '\0'};
        ConsoleTextAt(1, 1, text, Ink);
        Cell cell = CellAt(0, 0);
        SCOPED_TRACE(std::string("character ") + text);
        for (uint8_t pixel : cell) ASSERT_TRUE(pixel == 0 || pixel == Ink) << "cells are ink on black";
        bool blank = std::count(cell.begin(), cell.end(), Ink) == 0;
        EXPECT_EQ(blank, character == ' ');
        // insert reports false when an equal cell is already in the set.
        EXPECT_TRUE(glyphs.insert(cell).second) << "same glyph as another character";
    }
}

TEST_F(ConsoleTextTest, CharactersWithoutGlyphGiveBlackCells) {
    ConsoleTextAt(3, 5, "\x01\x7f\xb0", Ink);
    for (int column = 4; column <= 6; ++column) EXPECT_EQ(CellAt(2, column), Cell(64, 0));
    EXPECT_EQ(ChangedOutside(2, 4, 6), 0);
}

struct PlaceCase {
    const char* name;
    int row, column;
    const char* text;
    int drawnRow, firstDrawn, lastDrawn;  // 0-based cells; firstDrawn < 0: nothing drawn
};

class ConsoleTextPlaceTest : public ConsoleTextTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ConsoleTextPlaceTest, DrawsOnlyItsOwnCells) {
    const PlaceCase& c = GetParam();
    ConsoleTextAt(c.row, c.column, c.text, Ink);
    if (c.firstDrawn < 0) {
        EXPECT_EQ(ChangedOutside(-1, 0, -1), 0);
        return;
    }
    EXPECT_EQ(ChangedOutside(c.drawnRow, c.firstDrawn, c.lastDrawn), 0);
    for (int column = c.firstDrawn; column <= c.lastDrawn; ++column) {
        char text[2] = {c.text[column - c.firstDrawn], '\0'};
        // The reference glyph goes into cell (0, 0), so this loop must follow the ChangedOutside
        // check, which would count that cell as a stray change.
        ConsoleTextAt(1, 1, text, Ink);
        EXPECT_EQ(CellAt(c.drawnRow, column), CellAt(0, 0)) << "cell " << column;
    }
}

// Text past column 40 is dropped, not wrapped: "ABCD" at column 39 fills cells 38 and 39 with A
// and B.
INSTANTIATE_TEST_SUITE_P(Places, ConsoleTextPlaceTest,
                         ::testing::Values(PlaceCase{"cheat_message", 1, 1, "CHEAT MODE!!! Mmmmm.", 0, 0, 19},
                                           PlaceCase{"bottom_right", 25, 40, "Z", 24, 39, 39},
                                           PlaceCase{"cut_at_right_edge", 2, 39, "ABCD", 1, 38, 39},
                                           PlaceCase{"row_zero", 0, 1, "A", 0, -1, -1},
                                           PlaceCase{"row_below_screen", 26, 1, "A", 0, -1, -1},
                                           PlaceCase{"column_zero", 1, 0, "A", 0, -1, -1},
                                           PlaceCase{"column_past_edge", 1, 41, "A", 0, -1, -1},
                                           PlaceCase{"empty_text", 5, 5, "", 0, -1, -1}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
