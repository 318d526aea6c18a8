/*
 * Tests the page layer: allocating off-screen pages, drawing and capturing on them, copying
 * between them, and writing the palette. Page 0 is the display itself and pages 1 to PageCount are
 * separate memory. The drawing calls work on the global ActivePage, so a test sets it first, while
 * the copy calls take page numbers. Most cases build the expected page in a plain buffer, often
 * through CopyBlock with a hand-computed rectangle, and compare it pixel by pixel with a copy of
 * the real page, which also catches writes in the wrong place.
 */
#include "graphics/pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless.h"

namespace {

using Buffer = std::vector<uint8_t>;

// A recognisable colour for every pixel of a source, so that a misplaced row
// or column shows up.
uint8_t Pattern(int x, int y) { return uint8_t(1 + (x * 7 + y * 13) % 251); }

// Rows are stored one after another without padding, the same layout as a page. Both sizes must be
// non-negative, since they are converted to size_t.
Buffer PatternBuffer(int width, int height) {
    Buffer buffer(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) buffer[size_t(y) * width + x] = Pattern(x, y);
    return buffer;
}

Buffer PageCopy(int16_t page) {
    // The page must exist: for a missing one PagePixels returns nullptr, and the copy below would
    // read from it.
    const uint8_t* pixels = PagePixels(page);
    return Buffer(pixels, pixels + PageBytes);
}

// A rectangle moved from a source buffer to a destination buffer; w = 0 for
// "nothing is copied".
struct Block {
    // The corners are 0-based pixels and w and h are sizes, not end coordinates. The block is
    // already clipped by hand, so it states the outcome a test expects, not the arguments of the
    // call.
    int sourceX, sourceY, destinationX, destinationY, w, h;
};

// The two widths are the row lengths of the buffers, which may differ from block.w. Nothing is
// clipped here, so the block must lie inside both buffers. A width or height of 0 leaves the
// destination unchanged.
void CopyBlock(const Buffer& source, int sourceWidth, Buffer& destination, int destinationWidth, const Block& block) {
    for (int y = 0; y < block.h; ++y)
        for (int x = 0; x < block.w; ++x)
            destination[size_t(block.destinationY + y) * destinationWidth + block.destinationX + x] =
                source[size_t(block.sourceY + y) * sourceWidth + block.sourceX + x];
}

// Reports the first pixel that differs, which says more than a buffer dump.
void ExpectSameBuffer(const Buffer& expected, const Buffer& actual, int width) {
    ASSERT_EQ(expected.size(), actual.size());
    // The index is turned back into a position by the row width: with width 320, index 645 is
    // reported as (5, 2).
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            ADD_FAILURE() << "first difference at (" << i % width << ", " << i / width << "): expected "
                          << int(expected[i]) << ", got " << int(actual[i]);
            return;
        }
    }
}

class PagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        ASSERT_TRUE(InitGraphics(2));
        ASSERT_EQ(PageCount, 2);
        ActivePage = 0;
        // The loop includes PageCount because page 0, the display, comes on top of the two
        // allocated pages. The tests rely on starting from colour 0 everywhere.
        for (int16_t page = 0; page <= PageCount; ++page) std::memset(PagePixels(page), 0, PageBytes);
    }
    void TearDown() override { DoneGraphics(); }
};

struct InitCase {
    int16_t count;
    int16_t pages;
};

class InitGraphicsTest : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitGraphicsTest, AllocatesUpToFourPages) {
    HeadlessReset();
    // Set before InitGraphics, so that the check below can tell whether the call resets it.
    ActivePage = 3;
    ASSERT_TRUE(InitGraphics(GetParam().count));
    EXPECT_EQ(PageCount, GetParam().pages);
    EXPECT_EQ(ActivePage, 3) << "InitGraphics leaves ActivePage alone";
    EXPECT_EQ(PagePixels(0), DisplayPixels());
    for (int16_t page = 1; page <= PageCount; ++page) {
        ASSERT_NE(PagePixels(page), nullptr);
        PagePixels(page)[PageBytes - 1] = 1;  // the whole page is usable
    }
    // One past the last allocated page. When 7 pages are requested only 4 are made, so this asks
    // for page 5.
    EXPECT_EQ(PagePixels(int16_t(PageCount + 1)), nullptr);
    EXPECT_EQ(PagePixels(-1), nullptr);
    DoneGraphics();
    // Runs to MaxPages rather than PageCount, so it does not depend on what DoneGraphics does to
    // the count.
    for (int16_t page = 1; page <= MaxPages; ++page) EXPECT_EQ(PagePixels(page), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Counts, InitGraphicsTest,
                         ::testing::Values(InitCase{7, 4}, InitCase{4, 4}, InitCase{2, 2}, InitCase{1, 1},
                                           InitCase{0, 0}, InitCase{-1, 0}));

TEST_F(PagesTest, InitGraphicsAgainReplacesThePages) {
    // Called without DoneGraphics in between: the fixture already holds two pages, and asking for
    // one must leave page 2 gone.
    ASSERT_TRUE(InitGraphics(1));
    EXPECT_EQ(PageCount, 1);
    EXPECT_NE(PagePixels(1), nullptr);
    EXPECT_EQ(PagePixels(2), nullptr);
}

TEST_F(PagesTest, DrawingAfterDoneGraphicsDoesNothing) {
    // TearDown calls DoneGraphics a second time after this test, so it has to cope with having
    // nothing left to free.
    DoneGraphics();
    // Page 1 no longer has memory, so drawing must stop before touching it and GetPixel must fall
    // back to 0.
    ActivePage = 1;
    PutPixel(1, 1, 9);
    HLine(0, 319, 5, 9);
    ClearPage();
    EXPECT_EQ(GetPixel(1, 1), 0);
    CopyPage(1, 0);
    CopyRect(1, 0, 0, 319, 199, 0, 0, 0);
    EXPECT_EQ(PageCopy(0), Buffer(PageBytes, 0));
}

struct PixelCase {
    // Unsigned coordinates make a negative position a large one: uint16_t(-1) is 65535, so it
    // fails the same upper bound as 320 or 200 does.
    uint16_t x, y;
    bool onPage;
};

class PixelBoundsTest : public PagesTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelBoundsTest, PutAndGetPixelKeepToThePage) {
    const PixelCase& c = GetParam();
    for (int16_t page : {0, 1, 2}) {
        ActivePage = page;
        Buffer before = PageCopy(page);
        PutPixel(c.x, c.y, 77);
        Buffer expected = before;
        // For a position off the page the expected buffer stays equal to the copy taken before, so
        // a write that wraps into a neighbouring row is noticed. An x of 320 in row 0 would
        // otherwise land on (0, 1).
        if (c.onPage) expected[c.y * ScreenWidth + c.x] = 77;
        ExpectSameBuffer(expected, PageCopy(page), ScreenWidth);
        EXPECT_EQ(GetPixel(c.x, c.y), c.onPage ? 77 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, PixelBoundsTest,
                         ::testing::Values(PixelCase{0, 0, true}, PixelCase{319, 199, true}, PixelCase{319, 0, true},
                                           PixelCase{0, 199, true}, PixelCase{320, 0, false}, PixelCase{0, 200, false},
                                           PixelCase{uint16_t(-1), 5, false}, PixelCase{5, uint16_t(-1), false},
                                           PixelCase{65535, 65535, false}));

TEST_F(PagesTest, ActivePageOutsideTheCountDrawsNothing) {
    // The fixture allocated two pages, so 3 is the first missing one. Page 4 is a number
    // InitGraphics can provide, but not with this count.
    for (int16_t page : {3, 4, -1, 300}) {
        SCOPED_TRACE(page);
        ActivePage = page;
        PutPixel(1, 1, 5);
        HLine(0, 319, 1, 5);
        VLine(1, 0, 199, 5);
        ClearPage();
        // The existing pages hold 0, so a capture taken from one of them by mistake would turn
        // these fives into zeros.
        uint8_t image[4] = {5, 5, 5, 5};
        PutImage(0, 0, 2, 2, image);
        GetImage(0, 0, 1, 1, image);
        EXPECT_EQ(GetPixel(1, 1), 0);
        EXPECT_EQ(image[0], 5) << "GetImage captured from a page that does not exist";
    }
    for (int16_t page : {0, 1, 2}) EXPECT_EQ(PageCopy(page), Buffer(PageBytes, 0));
}

TEST_F(PagesTest, ClearPageClearsOnlyTheActivePage) {
    // The pages start with a non-zero colour, because clearing an already black page would show
    // nothing.
    for (int16_t page : {0, 1, 2}) std::memset(PagePixels(page), 9, PageBytes);
    ActivePage = 1;
    ClearPage();
    EXPECT_EQ(PageCopy(0), Buffer(PageBytes, 9));
    EXPECT_EQ(PageCopy(1), Buffer(PageBytes, 0));
    EXPECT_EQ(PageCopy(2), Buffer(PageBytes, 9));
}

// A line's expected pixels: columns first..last of row y, or none (first < 0).
struct LineCase {
    // The arguments are passed on unchanged, so the ends may come in either order and lie off the
    // page. The expected range is already ordered and clipped.
    int16_t a, b, c;  // HLine: x1, x2, y;  VLine: x, y1, y2
    int first, last, fixed;
};

class HLineTest : public PagesTest, public ::testing::WithParamInterface<LineCase> {};

// Each end is clamped on its own, so a line wholly beside the page still leaves one pixel: -20 to
// -5 becomes 0 to 0, and 400 to 500 becomes 319 to 319. The row is not clamped, and rows -1 and
// 200 draw nothing.
TEST_P(HLineTest, OrdersThenClampsEachEnd) {
    const LineCase& c = GetParam();
    ActivePage = 2;
    HLine(c.a, c.b, c.c, 42);
    Buffer expected(PageBytes, 0);
    // A negative first stops the loop at once, which leaves the expected page black.
    for (int x = c.first; c.first >= 0 && x <= c.last; ++x) expected[c.fixed * ScreenWidth + x] = 42;
    ExpectSameBuffer(expected, PageCopy(2), ScreenWidth);
}

INSTANTIATE_TEST_SUITE_P(Ends, HLineTest,
                         ::testing::Values(LineCase{5, 10, 7, 5, 10, 7}, LineCase{10, 5, 7, 5, 10, 7},
                                           LineCase{-20, -5, 7, 0, 0, 7}, LineCase{400, 500, 7, 319, 319, 7},
                                           LineCase{-5, 400, 3, 0, 319, 3}, LineCase{0, 319, 199, 0, 319, 199},
                                           LineCase{0, 319, 200, -1, -1, 0}, LineCase{0, 319, -1, -1, -1, 0},
                                           LineCase{17, 17, 0, 17, 17, 0}, LineCase{32767, -32768, 9, 0, 319, 9}));

class VLineTest : public PagesTest, public ::testing::WithParamInterface<LineCase> {};

// Unlike HLine, a line wholly off the page leaves no pixel at the edge: rows -10 to -1 and 200 to
// 300 draw nothing. A line that crosses the edge is cut, so 210 to 195 draws rows 195 to 199.
TEST_P(VLineTest, DrawsTheOnScreenPixels) {
    const LineCase& c = GetParam();
    ActivePage = 1;
    VLine(c.a, c.b, c.c, 42);
    Buffer expected(PageBytes, 0);
    for (int y = c.first; c.first >= 0 && y <= c.last; ++y) expected[y * ScreenWidth + c.fixed] = 42;
    ExpectSameBuffer(expected, PageCopy(1), ScreenWidth);
}

// The last case spans the full int16_t range, so a length computed in 16 bits would overflow,
// while the 200 visible rows must still be drawn.
INSTANTIATE_TEST_SUITE_P(Ends, VLineTest,
                         ::testing::Values(LineCase{3, 195, 210, 195, 199, 3}, LineCase{3, 210, 195, 195, 199, 3},
                                           LineCase{3, 10, 5, 5, 10, 3}, LineCase{319, -4, 2, 0, 2, 319},
                                           LineCase{-1, 0, 10, -1, -1, 0}, LineCase{320, 0, 10, -1, -1, 0},
                                           LineCase{5, -10, -1, -1, -1, 0}, LineCase{5, 200, 300, -1, -1, 0},
                                           LineCase{0, -32768, 32767, 0, 199, 0}));

struct ImageCase {
    const char* name;
    int16_t x, y, w, h;
    Block drawn;  // image -> page
};

class PutImageTest : public PagesTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(PutImageTest, SkipsRowsOffThePage) {
    const ImageCase& c = GetParam();
    // At least one row and column are built, so that PutImage gets a real pointer even for empty
    // sizes and a height of -2 does not become a huge size_t.
    Buffer image = PatternBuffer(std::max<int>(c.w, 1), std::max<int>(c.h, 1));
    ActivePage = 1;
    PutImage(c.x, c.y, c.w, c.h, image.data());
    Buffer expected(PageBytes, 0);
    // The row length of the image is the full c.w even when columns are cut off, so clipping must
    // not change the step between source rows.
    CopyBlock(image, c.w, expected, ScreenWidth, c.drawn);
    ExpectSameBuffer(expected, PageCopy(1), ScreenWidth);
}

// Clipping at the top or left moves the start inside the image. For y = -3 with 8 rows, image rows
// 3 to 7 land on page rows 0 to 4; for x = -2 with 4 columns, image columns 2 and 3 land on page
// columns 0 and 1.
INSTANTIATE_TEST_SUITE_P(Placements, PutImageTest,
                         ::testing::Values(ImageCase{"inside", 20, 30, 8, 5, {0, 0, 20, 30, 8, 5}},
                                           ImageCase{"past_bottom", 0, 190, 8, 21, {0, 0, 0, 190, 8, 10}},
                                           ImageCase{"above_top", 4, -3, 8, 8, {0, 3, 4, 0, 8, 5}},
                                           ImageCase{"wholly_below", 0, 200, 8, 8, {0, 0, 0, 0, 0, 0}},
                                           ImageCase{"no_rows", 0, 0, 8, 0, {0, 0, 0, 0, 0, 0}},
                                           ImageCase{"negative_rows", 0, 0, 8, -2, {0, 0, 0, 0, 0, 0}},
                                           ImageCase{"whole_page", 0, 0, 320, 200, {0, 0, 0, 0, 320, 200}},
                                           // Columns off the page are cut off rather than written elsewhere.
                                           ImageCase{"past_right", 316, 10, 8, 3, {0, 0, 316, 10, 4, 3}},
                                           ImageCase{"left_of_page", -2, 10, 4, 3, {2, 0, 0, 10, 2, 3}},
                                           ImageCase{"wholly_right", 320, 10, 4, 3, {0, 0, 0, 0, 0, 0}},
                                           ImageCase{"no_columns", 10, 10, 0, 3, {0, 0, 0, 0, 0, 0}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PagesTest, PutImageCopiesColourZeroToo) {
    ActivePage = 0;
    std::memset(PagePixels(0), 9, PageBytes);
    // Three columns by two rows: 0, 1, 0 goes to row 50 and 2, 0, 3 to row 51. The nines on either
    // side show that nothing beyond the image is touched.
    uint8_t image[6] = {0, 1, 0, 2, 0, 3};
    PutImage(100, 50, 3, 2, image);
    EXPECT_EQ(GetPixel(99, 50), 9);
    EXPECT_EQ(GetPixel(100, 50), 0);
    EXPECT_EQ(GetPixel(101, 50), 1);
    EXPECT_EQ(GetPixel(100, 51), 2);
    EXPECT_EQ(GetPixel(102, 51), 3);
    EXPECT_EQ(GetPixel(103, 51), 9);
}

struct CaptureCase {
    const char* name;
    int16_t x1, y1, x2, y2;
    Block captured;  // page -> image
};

class GetImageTest : public PagesTest, public ::testing::WithParamInterface<CaptureCase> {};

// The image keeps the size of the requested rectangle, and captured pixels keep their place in it.
// For rows -2 to 1 the image has 4 rows: the first two stay 0xEE, and page rows 0 and 1 go to
// image rows 2 and 3.
TEST_P(GetImageTest, LeavesRowsOffThePageAsTheyWere) {
    const CaptureCase& c = GetParam();
    Buffer page = PatternBuffer(ScreenWidth, ScreenHeight);
    std::memcpy(PagePixels(2), page.data(), PageBytes);
    ActivePage = 2;
    // Both corners are included, so 10 to 17 is 8 columns. The upside-down case gives 4 - 5 + 1 =
    // 0 rows and is raised to 1, which keeps a real buffer to pass.
    int w = std::max(c.x2 - c.x1 + 1, 1), h = std::max(c.y2 - c.y1 + 1, 1);
    Buffer image(size_t(w) * size_t(h), 0xEE);
    GetImage(c.x1, c.y1, c.x2, c.y2, image.data());
    Buffer expected(image.size(), 0xEE);
    CopyBlock(page, ScreenWidth, expected, w, c.captured);
    ExpectSameBuffer(expected, image, w);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, GetImageTest,
                         ::testing::Values(CaptureCase{"inside", 10, 20, 17, 24, {10, 20, 0, 0, 8, 5}},
                                           CaptureCase{"past_bottom", 10, 198, 12, 201, {10, 198, 0, 0, 3, 2}},
                                           CaptureCase{"above_top", 10, -2, 12, 1, {10, 0, 0, 2, 3, 2}},
                                           CaptureCase{"one_pixel", 319, 199, 319, 199, {319, 199, 0, 0, 1, 1}},
                                           CaptureCase{"upside_down", 10, 5, 12, 4, {0, 0, 0, 0, 0, 0}},
                                           CaptureCase{"whole_page", 0, 0, 319, 199, {0, 0, 0, 0, 320, 200}},
                                           CaptureCase{"past_right", 318, 5, 321, 6, {318, 5, 0, 0, 2, 2}},
                                           CaptureCase{"left_of_page", -2, 5, 1, 6, {0, 5, 2, 0, 2, 2}}),
                         [](const auto& test) { return std::string(test.param.name); });

struct PageCopyCase {
    int16_t source, destination;
    int fill[3];  // fill value of pages 0, 1, 2 afterwards (page k starts as 10 + k)
};

class CopyPageTest : public PagesTest, public ::testing::WithParamInterface<PageCopyCase> {};

TEST_P(CopyPageTest, CopiesOnlyBetweenExistingDifferentPages) {
    const PageCopyCase& c = GetParam();
    // Different fills show which page was the source: after copying 0 to 2, page 2 holds 10 and
    // page 1 still holds 11.
    for (int16_t page : {0, 1, 2}) std::memset(PagePixels(page), 10 + page, PageBytes);
    CopyPage(c.source, c.destination);
    for (int16_t page : {0, 1, 2})
        EXPECT_EQ(PageCopy(page), Buffer(PageBytes, uint8_t(c.fill[page]))) << "page " << page;
}

INSTANTIATE_TEST_SUITE_P(Pairs, CopyPageTest,
                         ::testing::Values(PageCopyCase{1, 1, {10, 11, 12}}, PageCopyCase{0, 0, {10, 11, 12}},
                                           PageCopyCase{3, 1, {10, 11, 12}}, PageCopyCase{1, 3, {10, 11, 12}},
                                           PageCopyCase{-1, 0, {10, 11, 12}}, PageCopyCase{0, -1, {10, 11, 12}},
                                           PageCopyCase{0, 2, {10, 11, 10}}, PageCopyCase{2, 0, {12, 11, 12}},
                                           PageCopyCase{1, 2, {10, 11, 11}}, PageCopyCase{2, 1, {10, 12, 12}}));

TEST_F(PagesTest, ShowPageCopiesOnlyAnOffScreenPageToTheScreen) {
    for (int16_t page : {0, 1, 2}) std::memset(PagePixels(page), 10 + page, PageBytes);
    // Page 0 is already the screen, and 3 and -1 do not exist, so the screen keeps its own fill of
    // 10.
    for (int16_t page : {0, 3, -1}) {
        ShowPage(page);
        EXPECT_EQ(PageCopy(0), Buffer(PageBytes, 10)) << "ShowPage(" << page << ")";
    }
    ShowPage(2);
    EXPECT_EQ(PageCopy(0), Buffer(PageBytes, 12));
    EXPECT_EQ(PageCopy(2), Buffer(PageBytes, 12));
}

struct RectCase {
    const char* name;
    int16_t source, x1, y1, x2, y2, destination, dx, dy;
    Block copied;  // page source -> page destination
};

class CopyRectTest : public PagesTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(CopyRectTest, CopiesTheRowsThatLieOnBothPages) {
    const RectCase& c = GetParam();
    Buffer pattern = PatternBuffer(ScreenWidth, ScreenHeight);
    // Only page 1 holds the pattern and the others are black, so a copy from the wrong page gives
    // black pixels.
    std::memcpy(PagePixels(1), pattern.data(), PageBytes);
    CopyRect(c.source, c.x1, c.y1, c.x2, c.y2, c.destination, c.dx, c.dy);
    Buffer expected(PageBytes, 0);
    CopyBlock(pattern, ScreenWidth, expected, ScreenWidth, c.copied);
    // When the destination does not exist, page 0 is compared instead and must still be black,
    // which shows that the copy was not redirected to the screen.
    ExpectSameBuffer(expected, PageCopy(c.destination >= 0 && c.destination <= 2 ? c.destination : 0), ScreenWidth);
    ExpectSameBuffer(pattern, PageCopy(1), ScreenWidth);
}

// Rows are clipped on both pages: with dy = -4, source rows 0 to 3 fall above the page and rows 4
// to 9 land on 0 to 5. Columns differ by side: a negative x1 or dx cancels the whole copy, while
// those past the right edge are cut, so 300 to 330 copies the 20 columns up to 319.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CopyRectTest,
    ::testing::Values(RectCase{"play_area", 1, 0, 0, 319, 178, 0, 0, 0, {0, 0, 0, 0, 320, 179}},
                      RectCase{"upwards", 1, 0, 150, 319, 199, 0, 0, 100, {0, 150, 0, 100, 320, 50}},
                      RectCase{"past_bottom", 1, 0, 150, 319, 199, 0, 0, 180, {0, 150, 0, 180, 320, 20}},
                      RectCase{"above_top", 1, 5, 0, 9, 9, 0, 20, -4, {5, 4, 20, 0, 5, 6}},
                      RectCase{"source_past_bottom", 1, 5, 195, 9, 204, 2, 30, 40, {5, 195, 30, 40, 5, 5}},
                      RectCase{"to_offscreen", 1, 8, 8, 15, 15, 2, 100, 100, {8, 8, 100, 100, 8, 8}},
                      RectCase{"x1_negative", 1, -1, 0, 10, 10, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
                      RectCase{"dx_negative", 1, 0, 0, 10, 10, 0, -1, 0, {0, 0, 0, 0, 0, 0}},
                      RectCase{"upside_down", 1, 0, 10, 10, 9, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
                      RectCase{"right_to_left", 1, 10, 0, 9, 10, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
                      RectCase{"source_missing", 3, 0, 0, 10, 10, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
                      RectCase{"destination_missing", 1, 0, 0, 10, 10, 3, 0, 0, {0, 0, 0, 0, 0, 0}},
                      RectCase{"destination_negative", 1, 0, 0, 10, 10, -1, 0, 0, {0, 0, 0, 0, 0, 0}},
                      // Columns past the right edge of either page are cut off.
                      RectCase{"source_past_right", 1, 300, 0, 330, 1, 0, 0, 0, {300, 0, 0, 0, 20, 2}},
                      RectCase{"destination_past_right", 1, 0, 0, 19, 1, 0, 310, 0, {0, 0, 310, 0, 10, 2}},
                      RectCase{"wholly_right", 1, 320, 0, 330, 1, 0, 0, 0, {0, 0, 0, 0, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PagesTest, CopyRectWithinOnePageCopiesTheSourceAsItWas) {
    Buffer pattern = PatternBuffer(ScreenWidth, ScreenHeight);
    std::memcpy(PagePixels(0), pattern.data(), PageBytes);
    // Source columns 0 to 15 and destination columns 4 to 19 overlap. Column 8 must receive the
    // old column 4; a plain left-to-right pixel copy would have overwritten that with column 0
    // already.
    CopyRect(0, 0, 0, 15, 0, 0, 4, 0);
    Buffer expected = pattern;
    CopyBlock(pattern, ScreenWidth, expected, ScreenWidth, {0, 0, 4, 0, 16, 1});
    ExpectSameBuffer(expected, PageCopy(0), ScreenWidth);
}

TEST_F(PagesTest, SetPaletteEntryWritesTheDacOnly) {
    for (int i = 0; i < 768; ++i) PaletteBuffer[i] = uint8_t(i % 64);
    Buffer palette(PaletteBuffer, PaletteBuffer + 768);
    ApplyPalette();
    EXPECT_EQ(Buffer(DisplayDac(), DisplayDac() + 768), palette);
    SetPaletteEntry(5, 1, 2, 3);
    SetPaletteEntry(255, 63, 0, 40);
    EXPECT_EQ(Buffer(PaletteBuffer, PaletteBuffer + 768), palette);
    const uint8_t* dac = DisplayDac();
    // An entry takes three bytes starting at three times its index, so entry 5 is at 15 and entry
    // 255 at 765, the last one in the 768 bytes.
    EXPECT_EQ((Buffer{dac[15], dac[16], dac[17], dac[765], dac[766], dac[767]}), (Buffer{1, 2, 3, 63, 0, 40}));
    // Applying the untouched PaletteBuffer again undoes the two direct writes.
    ApplyPalette();
    EXPECT_EQ(Buffer(DisplayDac(), DisplayDac() + 768), palette);
}

}  // namespace
