// The prompts of play, answered with queued keys.
#include "play_fixture.h"
#include <cstring>
#include "gameplay/play_state.h"
#include "gameplay/prompts.h"
#include "graphics/pages.h"
#include "input/keycodes.h"
#include "platform/keyboard.h"
#include "platform/headless/headless.h"
#include "services/game_state.h"
#include "services/image_sets.h"

namespace {

using PromptTest = PlayTest;

void Type(const std::vector<uint8_t>& characters) {
    for (uint8_t c : characters) HeadlessPushKey({c, 0});
}

TEST_F(PromptTest, ConfirmQuitTakesOnlyYesOrNoAndGivesTheScreenBack) {
    struct Case {
        std::vector<uint8_t> keys;
        bool quits;
    };
    std::memset(ConfirmBannerImage, 99, sizeof ConfirmBannerImage);
    for (const Case& c :
         {Case{{'y'}, true}, Case{{'N'}, false}, Case{{'x', 27, '1', 'n'}, false}, Case{{'q', 'Y', 'n'}, true}}) {
        uint8_t* screen = PagePixels(0);
        for (int i = 0; i < 64000; ++i) screen[i] = uint8_t(i % 251);
        std::vector<uint8_t> before(screen, screen + 64000);
        ActivePage = 0;
        Type(c.keys);
        EXPECT_EQ(ConfirmQuit(), c.quits);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), screen));
        EXPECT_EQ(ActivePage, 1);
        DiscardKeys();
    }
}

TEST_F(PromptTest, AskEpisodeTakesTheFirstDigitFromOneToNine) {
    struct Case {
        std::vector<uint8_t> keys;
        int16_t episode;
    };
    for (const Case& c : {Case{{'3'}, 3}, Case{{'0', 'A', 27, 13, '9'}, 9}, Case{{'1', '2'}, 1}}) {
        Type(c.keys);
        AskEpisode();
        EXPECT_EQ(EpisodeNumber, c.episode);
        DiscardKeys();
    }
}

TEST_F(PromptTest, ReadyPromptsWaitForEachPlayersFireKey) {
    std::memset(PlayerPromptImage, 98, sizeof PlayerPromptImage);
    PlayerCount = 3;
    // Player 3's prompt waits for the space bar; the keys after it stay queued.
    Type({'o', 'q', 'a', 'O', ' ', 'Z'});
    ShowReadyPrompts();
    EXPECT_EQ(ActivePage, 1);
    EXPECT_EQ(ScreenPixel(130, 90), 0);  // the screen is given back
    EXPECT_TRUE(KeyboardHasKey());
    EXPECT_EQ(ReadKeyRaw(), 'Z');
}

// Keystrokes of other layouts (the layout's character, the key's position):
// the fire keys are positions, Y and N are characters.
TEST_F(PromptTest, FireKeysGoByPositionAndAnswersByCharacter) {
    std::memset(PlayerPromptImage, 98, sizeof PlayerPromptImage);
    PlayerCount = 2;
    // AZERTY: q at the US A position is not player 1's fire; a at the US Q position is.
    for (Keystroke key :
         {Keystroke{'q', 30}, Keystroke{'o', 24}, Keystroke{'a', 16}, Keystroke{'o', 24}, Keystroke{'!', 2}})
        HeadlessPushKey(key);
    ShowReadyPrompts();
    EXPECT_EQ(ReadKeyRaw(), '!');

    // German: z at the US Y position does not answer; y at the US Z position does.
    for (auto [keys, quits] : {std::pair{std::vector<Keystroke>{{'z', 21}, {'n', 49}}, false},
                               std::pair{std::vector<Keystroke>{{'y', 44}}, true}}) {
        for (Keystroke key : keys) HeadlessPushKey(key);
        EXPECT_EQ(ConfirmQuit(), quits);
        EXPECT_FALSE(KeyboardHasKey());
    }
}

}  // namespace
