// A recording replayed end to end as --replay plays it, on the headless
// backend with the game's files served, for at most ten seconds of the
// recorded game.
#include <string>

#include "platform/journal/journal.h"
#include "support/fuzz_files.h"
#include "support/game_exit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWholeGameRun();
    ServeInput("FUZZ.KJN", data, size);
    std::string error;
    if (JournalReplayFrom("FUZZ.KJN", &error)) RunWholeGame(JournalGameArguments());
    return 0;
}
