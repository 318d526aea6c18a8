// A level file: its first slot and the one where the file ends read and drawn
// as a level start draws them.
#include "gameplay/level.h"
#include "gameplay/play_state.h"
#include "graphics/pages.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ServeGameFile("SPRITES.AFP");
    if (!InitGraphics(2)) return 1;
    ActivePage = 1;
    CutImageSets();
    EpisodeNumber = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ServeInput("LEVEL1.DAT", data, size);
    for (size_t slot : {size_t(1), size / LevelSlotBytes + 1}) {
        LevelNumber = int16_t(slot);
        LoadLevel();
    }
    return 0;
}
