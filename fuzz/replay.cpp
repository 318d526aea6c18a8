// A recording replayed end to end as --replay plays it, on the headless
// backend with the game's files served, for at most ten seconds of the
// recorded game.
#include <string>

#include "platform/headless/headless.h"
#include "platform/journal/journal.h"
#include "shell/game_main.h"
#include "support/fuzz_files.h"
#include "support/game_exit.h"

namespace {
constexpr uint64_t MaxMicroseconds = 10'000'000;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ServeGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessReset();
    HeadlessSetTimeLimit(MaxMicroseconds);
    ServeInput("FUZZ.KJN", data, size);
    std::string error;
    if (JournalReplayFrom("FUZZ.KJN", &error)) RunUntilExit([] { RunGameAndExit(JournalGameArguments()); });
    return 0;
}
