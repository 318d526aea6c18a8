// The flashes of palette entry 0: red for a death, white after a big blast,
// yellow after a kind-5 blast.
#include "play_fixture.h"
#include "gameplay/play_frame.h"
#include "gameplay/play_state.h"
#include "gameplay/players.h"
#include "graphics/pages.h"
#include "platform/display.h"
#include "services/game_state.h"

namespace {

using FlashTest = PlayTest;

std::vector<int> EntryZero() { return {DisplayDac()[0], DisplayDac()[1], DisplayDac()[2]}; }

// Each case seeds entry 0 with grey 5, so a result of {5, 5, 5} proves that DrawPlayers left the
// entry alone. The expected red is 64 - 8 * deathFrame: frame 1 gives 56, frame 3 gives 40, frame
// 8 gives 0. Frame 9 is past the flash, and a non-zero WhiteFlash keeps the red out.
TEST_F(FlashTest, ADeathFlashesRedUnlessAWhiteFlashIsFading) {
    struct Case {
        int16_t deathFrame, whiteFlash;
        std::vector<int> entry;
    };
    for (const Case& c : {Case{1, 0, {56, 0, 0}}, Case{3, 0, {40, 0, 0}}, Case{8, 0, {0, 0, 0}}, Case{3, 30, {5, 5, 5}},
                          Case{9, 0, {5, 5, 5}}}) {
        SetPaletteEntry(0, 5, 5, 5);
        WhiteFlash = c.whiteFlash;
        Players[2].dead = 1;
        Players[2].deathFrame = c.deathFrame;
        DrawPlayers();
        EXPECT_EQ(EntryZero(), c.entry) << "death frame " << c.deathFrame << ", white " << c.whiteFlash;
    }
}

TEST_F(FlashTest, YellowAndWhiteFlashesFadeFrameByFrame) {
    LoadMap({"###", "#G#", "###"});
    CurrentGem = 1;
    SlowdownMode = true;  // no frame clock runs here
    SlowdownDelay = 0;
    YellowFlash = 9;
    std::vector<int> reds;
    for (int frame = 0; frame < 9; ++frame) {
        EXPECT_FALSE(EndFrame());
        reds.push_back(EntryZero()[0]);
    }
    // Red is 7 times the frames left, from 9 * 7 = 63 down to 2 * 7 = 14. The last frame gives 0
    // instead of 7, so the entry ends black.
    EXPECT_EQ(reds, (std::vector<int>{63, 56, 49, 42, 35, 28, 21, 14, 0}));
    EXPECT_EQ(EntryZero(), (std::vector<int>{0, 0, 0}));

    WhiteFlash = 63;
    EXPECT_FALSE(PlayFrame());
    EXPECT_EQ(EntryZero(), (std::vector<int>{60, 60, 60}));
    // White drops by 3 a frame, so 63 needs 21 frames: the one above and these 20.
    for (int frame = 1; frame < 21; ++frame) PlayFrame();
    EXPECT_EQ(WhiteFlash, 0);
    EXPECT_EQ(EntryZero(), (std::vector<int>{0, 0, 0}));
}

}  // namespace
