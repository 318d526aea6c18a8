// A level file played: its first level started as the game starts a level,
// then up to 25 frames by four players, one fuzzed key a frame from the
// input's last bytes. 25 frames are a second of the level's clock, enough
// for a time limit of 1 to run out; 50 found no more. The game (episode
// chosen, first frame faded in, ready prompts) starts once; each input
// starts it again at level 1. A level without gems would end at its first
// frame with the sample and fade that end every level: the input ends there
// instead.
#include <algorithm>
#include "gameplay/level.h"
#include "gameplay/play_frame.h"
#include "gameplay/play_state.h"
#include "graphics/pages.h"
#include "platform/headless/headless.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "support/fuzz_files.h"
#include "support/game_run.h"

namespace {

constexpr size_t Frames = 25;
// The episode, then each player's fire key for the ready prompts.
constexpr Keystroke StartKeys[] = {{'1', 2}, {'q', 16}, {'o', 24}, {' ', 57}, {'7', 8}};
constexpr Keystroke ConfirmNo = {'n', 49};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ServeGameFile("SPRITES.AFP");
    ServeGameFile("SPRITES.PAL");
    ServeGameFile("level1.dat");
    if (!InitGraphics(2)) return 1;
    ActivePage = 1;
    CutImageSets();
    PlayerCount = 4;
    CheatMode = true;     // the level-skip key too
    SlowdownMode = true;  // with SlowdownDelay 0: no pacing wait
    SlowdownDelay = 0;
    StartGameRun();
    for (Keystroke key : StartKeys) HeadlessPushKey(key);
    StartGame();
    if (StartLevel()) return 1;
    PlayFrame();
    EndGameRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartGameRun();
    ServeInput("LEVEL1.DAT", data, size);
    SeedRandom(1);
    for (PlayerState& player : Players) player = PlayerState{};
    LevelNumber = 1;
    GameOverFlag = EpisodeDoneFlag = false;
    const uint8_t* keys = data + size - std::min(size, Frames);
    bool startLevel = true;
    for (size_t frame = 0; frame < Frames; ++frame) {
        if (keys + frame < data + size) {
            Keystroke key = FuzzedKey(keys[frame]);
            HeadlessPushKey(key);
            // Esc asks whether to quit; the answer is no.
            if (key.character == 27) HeadlessPushKey(ConfirmNo);
        }
        if (startLevel && (StartLevel() || !AnyGemPresent())) break;
        startLevel = PlayFrame();
        if (!startLevel && EndFrame()) break;
    }
    EndGameRun();
    return 0;
}
