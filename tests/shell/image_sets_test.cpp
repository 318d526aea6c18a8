/*
 * Checks that CutImageSets copies the right parts of a 320 by 200 sheet into the global image
 * arrays, and that the text and number writers pick the right glyphs from those arrays. The first
 * half writes a sheet file whose pixels encode their own position, cuts it, and compares each
 * listed image with the rectangle it should come from. The second half needs no sheet: its fixture
 * floods each glyph with one colour, the tests draw, and Cells turns the page back into a list of
 * colours to compare. The tests share the global ActivePage and page pixels, so each sets the page
 * it needs before it draws or cuts.
 */
#include "services/image_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/runner.h"
#include "graphics/pages.h"
#include "platform/headless/headless.h"

namespace {

// An image is stored row by row without gaps, so pixel (col, row) is at image[row * w + col]. The
// name only labels a failure.
struct Rectangle {
    const char* name;
    const uint8_t* image;
    int w, h, x, y;  // size and top-left corner on the sheet
};

const std::vector<Rectangle>& ExpectedRectangles() {
    // The entries point at the global arrays, not at copies, so one list serves after every cut.
    // Tile names run 16 ahead of their index. Several entries sit on either side of a row change:
    // tile 34 ends a row at x = 136 (17 * 8) and tile 35 starts the next at x = 0, y = 65. Weapon
    // icons are stacked in reverse, icon 6 at y = 143 and icon 1 at 173.
    static const std::vector<Rectangle> rectangles = {
        {"player 1", PlayerImages[1], 8, 8, 0, 0},
        {"player 2", PlayerImages[2], 8, 8, 8, 0},
        {"player 9", PlayerImages[9], 8, 8, 0, 8},
        {"player 32", PlayerImages[32], 8, 8, 56, 24},
        {"status panel", StatusPanelImage, 320, 21, 0, 179},
        {"editor panel", EditorPanelImage, 320, 21, 0, 105},
        {"player label", PlayerLabelImage, 35, 9, 60, 127},
        {"player prompt", PlayerPromptImage, 107, 9, 110, 127},
        {"confirm banner", ConfirmBannerImage, 182, 9, 60, 137},
        {"high-score title", HighScoreTitleImage, 159, 28, 97, 0},
        {"player number 1", PlayerNumberImages[1], 5, 9, 220, 127},
        {"player number 4", PlayerNumberImages[4], 5, 9, 238, 127},
        {"weapon icon 6", WeaponIcons[6], 28, 6, 0, 143},
        {"weapon icon 5", WeaponIcons[5], 28, 6, 0, 149},
        {"weapon icon 1", WeaponIcons[1], 28, 6, 0, 173},
        {"small numeral 0", SmallNumeralImages[0], 4, 5, 0, 137},
        {"small numeral 10", SmallNumeralImages[10], 4, 5, 40, 137},
        {"numeral 0", NumeralImages[0], 6, 10, 0, 127},
        {"numeral 9", NumeralImages[9], 6, 10, 54, 127},
        {"font 1", FontImages[1], 6, 10, 60, 147},
        {"font 36", FontImages[36], 6, 10, 270, 147},
        {"tile 17", TileImages[1], 8, 8, 0, 57},
        {"tile 34", TileImages[18], 8, 8, 136, 57},
        {"tile 35", TileImages[19], 8, 8, 0, 65},
        {"tile 88", TileImages[72], 8, 8, 136, 81},
        {"tile 89", TileImages[73], 8, 8, 0, 41},
        {"tile 96", TileImages[80], 8, 8, 56, 41},
        {"tile 97", TileImages[81], 8, 8, 0, 33},
        {"tile 98", TileImages[82], 8, 8, 8, 33},
        {"tile 99", TileImages[83], 8, 8, 0, 89},
        {"tile 101", TileImages[85], 8, 8, 16, 89},
        {"explosion 1", ExplosionImages[1], 8, 8, 0, 49},
        {"explosion 8", ExplosionImages[8], 8, 8, 56, 49},
    };
    return rectangles;
}

// A sheet whose pixels tell their column (low byte) or their row.
std::vector<uint8_t> Sheet(bool columns) {
    std::vector<uint8_t> sheet(64000);
    for (int y = 0; y < 200; ++y) {
        // Columns past 255 wrap: column 270 is stored as 14. Rows stop at 199 and fit in a byte.
        for (int x = 0; x < 320; ++x) sheet[size_t(y * 320 + x)] = uint8_t(columns ? x : y);
    }
    return sheet;
}

// The first pixel of image whose sheet position is wrong, or -1.
int FirstWrongPixel(const Rectangle& r, bool columns) {
    for (int row = 0; row < r.h; ++row) {
        for (int col = 0; col < r.w; ++col) {
            // Wraps just as Sheet does, so "font 36" at x = 270 expects 14 in its first column.
            uint8_t expected = uint8_t(columns ? r.x + col : r.y + row);
            if (r.image[row * r.w + col] != expected) return row * r.w + col;
        }
    }
    return -1;
}

using ImageSetsTest = HeadlessGameTest;

TEST_F(ImageSetsTest, EveryImageIsCutFromItsRectangle) {
    // One sheet fixes only one coordinate: an image cut from the right columns but the wrong rows
    // passes on the column sheet and fails on the row sheet.
    for (bool columns : {true, false}) {
        WriteBytes(Path("sprites.afp"), Sheet(columns));  // found without regard to case
        ActivePage = 1;
        CutImageSets();
        for (const Rectangle& r : ExpectedRectangles()) {
            EXPECT_EQ(FirstWrongPixel(r, columns), -1) << r.name << (columns ? " (columns)" : " (rows)");
        }
    }
    EXPECT_EQ(ActivePage, 1);
    // A sheet still lying on page 1 would fail here, since its rows from 1 on are not zero.
    const uint8_t* page = PagePixels(1);
    EXPECT_TRUE(std::all_of(page, page + 64000, [](uint8_t p) { return p == 0; }));
    EXPECT_TRUE(std::all_of(BlankTile, BlankTile + 64, [](uint8_t p) { return p == 0; }));
}

// Glyph k of every set is filled with a colour of its own, so that a drawn
// cell tells which glyph it shows.
constexpr uint8_t FontColour(int k) { return uint8_t(100 + k); }
constexpr uint8_t NumeralColour(int k) { return uint8_t(200 + k); }
constexpr uint8_t SmallNumeralColour(int k) { return uint8_t(220 + k); }
// Font colours span 100 to 136, numerals 200 to 209 and small numerals 220 to 230. None overlap or
// equal 7, so a glyph from the wrong set shows up too.
constexpr uint8_t Background = 7;

class TextWritersTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        // 60 bytes is one 6 by 10 glyph; a small numeral takes 20, 4 by 5.
        for (int k = 0; k < 37; ++k) std::fill(FontImages[k], FontImages[k] + 60, FontColour(k));
        for (int k = 0; k < 10; ++k) std::fill(NumeralImages[k], NumeralImages[k] + 60, NumeralColour(k));
        for (int k = 0; k < 11; ++k)
            std::fill(SmallNumeralImages[k], SmallNumeralImages[k] + 20, SmallNumeralColour(k));
        // Leaves ActivePage at 2.
        for (int16_t page = 0; page <= 2; ++page) {
            ActivePage = page;
            std::fill(PagePixels(page), PagePixels(page) + 64000, Background);
        }
    }
    // The colour of each cell of the given size from (x, y) on the page, when
    // the whole cell has one colour; -1 for a mixed cell.
    static std::vector<int> Cells(int16_t page, int x, int y, int w, int h, int count) {
        std::vector<int> cells;
        const uint8_t* pixels = PagePixels(page);
        for (int i = 0; i < count; ++i) {
            // The top-left pixel is the reference. Once colour is -1 no byte can equal it, so a
            // mixed cell stays -1.
            int colour = pixels[y * 320 + x + w * i];
            for (int row = 0; row < h; ++row) {
                for (int col = 0; col < w; ++col) {
                    if (pixels[(y + row) * 320 + x + w * i + col] != colour) colour = -1;
                }
            }
            cells.push_back(colour);
        }
        return cells;
    }
};

TEST_F(TextWritersTest, DrawTextPutsOneGlyphPerCharacter) {
    struct Case {
        const char* text;
        std::vector<int> glyphs;  // FontImages index per cell, 0 for a blank cell
    };
    // Case is ignored, letters take glyphs 1 to 26 and digits 27 to 36, so '9' is 27 + 9 = 36. A
    // space leaves the background, and the other characters tried here show glyph 1.
    const Case cases[] = {
        {"Ab 9", {1, 2, 0, 36}}, {"-", {1}}, {".", {1}}, {"", {}}, {"z0", {26, 27}}, {"Q\x01~", {17, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ActivePage = 2;
        std::fill(PagePixels(2), PagePixels(2) + 64000, Background);
        DrawText(100, 50, c.text);
        std::vector<int> expected;
        for (int glyph : c.glyphs) expected.push_back(glyph == 0 ? Background : FontColour(glyph));
        expected.push_back(Background);  // nothing after the last character
        EXPECT_EQ(Cells(2, 100, 50, 6, 10, int(expected.size())), expected);
        EXPECT_EQ(ActivePage, 2);
    }
}

TEST_F(TextWritersTest, DrawTextTracesWhatItWritesOnTheScreen) {
    ActivePage = 1;
    DrawText(10, 20, "NOT SEEN");
    ActivePage = 0;
    DrawText(133, 100, "TIMES UP");
    const std::vector<std::string>& lines = HeadlessTraceLines();
    // Two texts are drawn but one line is expected: only the draw on page 0 is traced.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("DrawText x=133 y=100 text=TIMES UP"), std::string::npos) << lines[0];
}

TEST_F(TextWritersTest, NumbersAreZeroFilledOnTheScreen) {
    struct Case {
        bool small;
        int16_t value, width;
        std::vector<int> numerals;
    };
    // Short values are padded on the left with 0. When the width is too small the leading digits
    // stay: 567 in 2 gives 5, 6.
    const Case cases[] = {
        {false, 42, 5, {0, 0, 0, 4, 2}},
        {false, 567, 2, {5, 6}},
        {false, -42, 4, {0, 0, 4, 2}},  // the minus sign shows as 0
        {false, -32768, 6, {0, 3, 2, 7, 6, 8}},
        {false, 0, 1, {0}},
        {true, 7, 1, {7}},
        {true, 1234, 4, {1, 2, 3, 4}},
        {true, 56, 3, {0, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.width << (c.small ? " small" : ""));
        std::fill(PagePixels(0), PagePixels(0) + 64000, Background);
        // Page 2 is active beforehand to show that the number still lands on page 0, that page 2
        // keeps its background at that spot, and that page 1 is active afterwards.
        ActivePage = 2;
        (c.small ? DrawSmallNumber : DrawNumber)(10, 20, c.value, c.width);
        std::vector<int> expected;
        for (int numeral : c.numerals)
            expected.push_back(c.small ? SmallNumeralColour(numeral) : NumeralColour(numeral));
        expected.push_back(Background);
        int w = c.small ? 4 : 6, h = c.small ? 5 : 10;
        EXPECT_EQ(Cells(0, 10, 20, w, h, int(expected.size())), expected);
        EXPECT_EQ(ActivePage, 1);
        EXPECT_EQ(PagePixels(2)[20 * 320 + 10], Background);
    }
}

// Unlike a number that is drawn, a width of zero or less must leave ActivePage at 2.
TEST_F(TextWritersTest, NumbersOfNoWidthDrawNothingAndKeepThePage) {
    for (int16_t width : {0, -3}) {
        for (auto draw : {DrawNumber, DrawSmallNumber}) {
            ActivePage = 2;
            draw(10, 20, 42, width);
            EXPECT_EQ(ActivePage, 2);
            EXPECT_EQ(PagePixels(0)[20 * 320 + 10], Background);
        }
    }
}

}  // namespace
