// The high-score table (KELDORAN.HSC): read over the default table, then
// shown as the menu's idle screen shows it (one frame: a key is waiting;
// without the fades around it, which do not depend on the table).
#include "graphics/pages.h"
#include "platform/headless/headless.h"
#include "services/game_state.h"
#include "shell/high_scores.h"
#include "services/image_sets.h"
#include "support/fuzz_files.h"
#include "support/game_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ServeGameFile("SPRITES.AFP");
    ServeGameFile("SPRITES.PAL");
    if (!InitGraphics(2)) return 1;
    ActivePage = 1;
    CutImageSets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartGameRun();
    ServeInput(HighScoreFileName, data, size);
    SeedRandom(1);
    SetDefaultHighScores();
    ReadHighScores();
    HeadlessPushKey({' ', 57});
    ShowHighScoreFrames();
    EndGameRun();
    return 0;
}
