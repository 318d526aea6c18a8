/*
 * Checks the mouse pointer's shape, its visibility counter and the queries for position and
 * buttons, on the headless platform. The fixture resets the platform and initialises the mouse
 * before each test. The visibility tests replay a string of calls, then compare the counter with
 * what the presented screen shows, so that counter and drawing cannot drift apart unnoticed. The
 * query tests set the simulated device and read it back.
 */
#include "input/mouse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless.h"

namespace {

class MouseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        // Comes after the reset so that each test starts from level -1, the level the empty call
        // string expects.
        InitMouse();
    }
};

// The arrow as a picture: . transparent, # outline, o body.
TEST_F(MouseTest, PointerShapeIsTheArrow) {
    const char* const picture[16] = {
        "................", ".###............", ".#o#............", ".#oo#...........",
        ".#ooo#..........", ".#oooo#.........", ".#ooooo#........", ".#oooooo#.......",
        ".#ooooooo#......", ".#oooooooo#.....", ".#ooooooooo#....", ".#ooooo####.....",
        ".#oo##oo#.......", ".#o#.#oo#.......", "..#...#oo#......", "......#oo#......",
    };
    // The first 16 words are the screen mask, the next 16 the pointer mask, with the leftmost
    // pixel in the top bit. Row 2, .#o#, needs screen mask 0x8FFF and pointer mask 0x2000. A pixel
    // set in both masks decodes to ?, which the picture never contains, so it fails the test.
    for (int row = 0; row < 16; ++row) {
        std::string decoded;
        for (int column = 0; column < 16; ++column) {
            bool screen = PointerShape[row] & (0x8000 >> column);
            bool pointer = PointerShape[16 + row] & (0x8000 >> column);
            decoded += screen ? (pointer ? '?' : '.') : (pointer ? 'o' : '#');
        }
        EXPECT_EQ(decoded, picture[row]) << "row " << row;
    }
}

struct VisibilityCase {
    const char* calls;  // S = ShowPointer, H = HidePointer, I = InitMouse
    int level;
};

class PointerVisibilityTest : public MouseTest, public ::testing::WithParamInterface<VisibilityCase> {
  protected:
    // Page 0 all one bright colour: the screen as presented is all that
    // colour exactly while the pointer is hidden.
    static bool PointerOnScreen() {
        std::memset(DisplayPixels(), 1, PageBytes);
        DisplaySetDacEntry(1, 63, 0, 0);
        std::vector<uint8_t> rgb = HeadlessScreenRgb();
        // The first pixel is the reference for the others, channel by channel, so the pointer must
        // not cover the whole screen or this would miss it.
        for (size_t i = 3; i < rgb.size(); ++i)
            if (rgb[i] != rgb[i % 3]) return true;
        return false;
    }
};

TEST_P(PointerVisibilityTest, ShowsExactlyAtLevelZero) {
    const VisibilityCase& c = GetParam();
    HeadlessSetMouse(320, 100);
    for (const char* call = c.calls; *call != '\0'; ++call) {
        if (*call == 'S') ShowPointer();
        if (*call == 'H') HidePointer();
        if (*call == 'I') InitMouse();
    }
    EXPECT_EQ(PointerVisibility(), c.level);
    EXPECT_EQ(PointerOnScreen(), c.level == 0);
}

// The level stops at 0 but has no such stop below in these cases: SSH ends at -1 because the
// second S is not counted, while HHS goes -1, -2, -3, -2 and needs two more S to show the pointer.
// InitMouse returns to -1 from either side.
INSTANTIATE_TEST_SUITE_P(Calls, PointerVisibilityTest,
                         ::testing::Values(VisibilityCase{"", -1}, VisibilityCase{"S", 0}, VisibilityCase{"SS", 0},
                                           VisibilityCase{"SSH", -1}, VisibilityCase{"SHS", 0},
                                           VisibilityCase{"HHS", -2}, VisibilityCase{"HHSS", -1},
                                           VisibilityCase{"HHSSS", 0}, VisibilityCase{"SI", -1},
                                           VisibilityCase{"HHHI", -1}, VisibilityCase{"HHHIS", 0}));

struct ButtonsCase {
    uint8_t pressed, mask;
    bool up;
};

class ButtonsUpTest : public MouseTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(ButtonsUpTest, TrueWhenNoButtonOfTheMaskIsPressed) {
    HeadlessSetButtons(GetParam().pressed);
    EXPECT_EQ(ButtonsUp(GetParam().mask), GetParam().up);
}

// Buttons outside the mask do not count: 4 against mask 3 is up. One pressed button inside it is
// enough for false, as with 1 against 3.
INSTANTIATE_TEST_SUITE_P(Buttons, ButtonsUpTest,
                         ::testing::Values(ButtonsCase{0, 1, true}, ButtonsCase{1, 1, false}, ButtonsCase{3, 1, false},
                                           ButtonsCase{2, 1, true}, ButtonsCase{2, 2, false}, ButtonsCase{1, 2, true},
                                           ButtonsCase{1, 3, false}, ButtonsCase{2, 3, false}, ButtonsCase{4, 3, true},
                                           ButtonsCase{0, 3, true}));

TEST_F(MouseTest, EveryQueryReadsTheDeviceAfresh) {
    HeadlessSetMouse(10, 20);
    HeadlessSetButtons(1);
    EXPECT_EQ(MouseX(), 10);
    EXPECT_FALSE(ButtonsUp(1));
    HeadlessSetMouse(30, 40);
    HeadlessSetButtons(0);
    EXPECT_EQ(MouseX(), 30);
    EXPECT_EQ(MouseY(), 40);
    EXPECT_TRUE(ButtonsUp(1));
}

}  // namespace
