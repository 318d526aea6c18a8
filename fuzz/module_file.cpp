// A music module (.AFM): loaded, then played for two seconds through the mixer.
#include "platform/headless/headless.h"
#include "services/sounds.h"
#include "support/fuzz_files.h"
#include "support/game_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return OpenOfflineSoundKit(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessReset();  // the trace starts empty
    ServeInput("FUZZ.AFM", data, size);
    ModuleRecord* module = StartMusic("FUZZ.AFM");
    if (module != nullptr) MixSeconds(2);
    EndMusic(module);
    return 0;
}
