// A level file in the editor: the first slot and the one where the file ends
// loaded as the editor loads them, drawn with grid lines and time limit,
// saved into another episode's file and loaded back, which must give the
// same level.
#include <algorithm>
#include <cstring>

#include "editor/editor_draw.h"
#include "editor/editor_state.h"
#include "gameplay/level.h"
#include "graphics/pages.h"
#include "services/image_sets.h"
#include "support/fuzz_files.h"

namespace {
constexpr int LastEditorSlot = 20;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ServeGameFile("SPRITES.AFP");
    if (!InitGraphics(3)) return 1;
    CutImageSets();
    Editor.GridLinesOn = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ServeInput("LEVEL1.DAT", data, size);
    FuzzFiles().erase("LEVEL2.DAT");
    for (int slot : {1, std::min(int(size / LevelSlotBytes) + 1, LastEditorSlot)}) {
        if (ReadLevelFile("LEVEL1.DAT", slot)) continue;
        DrawEditorLevel();
        DrawGridLines();
        DrawTimeLimit();
        int16_t loaded[GridRows + 1][GridColumns + 1];
        std::memcpy(loaded, LevelGrid, sizeof loaded);
        const int16_t loadedTime = TimeLimit;
        if (WriteLevelFile("LEVEL2.DAT", slot) != 0 || ReadLevelFile("LEVEL2.DAT", slot) ||
            std::memcmp(loaded, LevelGrid, sizeof loaded) != 0 || TimeLimit != loadedTime)
            __builtin_trap();
    }
    return 0;
}
