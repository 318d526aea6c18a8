#include "support/game_exit.h"

#include <filesystem>

#include "gameplay/play_state.h"
#include "gameplay/shots.h"
#include "platform/headless/headless.h"
#include "services/program_end.h"
#include "shell/game_main.h"
#include "services/sounds.h"
#include "sound/kit.h"
#include "sound/module.h"
#include "sound/player.h"
#include "sound/sample.h"
#include "support/fuzz_files.h"

namespace {

constexpr uint64_t MaxMicroseconds = 10'000'000;

struct Exited {
    int code;
};
[[noreturn]] void ThrowExited(int code) { throw Exited{code}; }

void FreeSampleOnce(SampleRecord*& sample) {
    if (sample != nullptr) FreeSample(sample);
    sample = nullptr;
}

// What a program's end would drop, dropped so that the next run starts as a
// new program does: the parts started, the sounds loaded, the play state.
void ForgetGame() {
    auto* music = const_cast<ModuleRecord*>(PlayerModule());
    ShutDown();
    if (music != nullptr) FreeModule(music);
    for (SampleRecord*& sample : GameSamples) FreeSampleOnce(sample);
    FreeSampleOnce(ScratchSample);
    for (PlayerState& player : Players) player = PlayerState{};
    LevelNumber = EpisodeNumber = FrameCounter = SecondsElapsed = WhiteFlash = YellowFlash = CurrentGem = 0;
    GameOverFlag = EpisodeDoneFlag = false;
    for (Shot& shot : ShotTable) shot = Shot{};
    for (Impact& impact : ImpactTable) impact = Impact{};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ServeGameFolder();
    return 0;
}

void StartWholeGameRun() {
    HeadlessReset();
    HeadlessSetTimeLimit(MaxMicroseconds);
}

int RunWholeGame(std::vector<std::string> arguments) {
    // The game looks for its data in the current folder; the fuzzer's paths
    // may be relative to the one it was started in.
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(GameFolder());
    HeadlessSetExitHook(ThrowExited);
    int code = 0;
    try {
        RunGameAndExit(std::move(arguments));
    } catch (const Exited& exited) {
        code = exited.code;
    }
    ForgetGame();
    std::filesystem::current_path(started);
    return code;
}
