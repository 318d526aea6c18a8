// A sample file (.AFS): loaded, played for half a second through the mixer,
// and freed while it still plays.
#include "platform/headless/headless.h"
#include "sound/kit.h"
#include "support/fuzz_files.h"
#include "support/game_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return OpenOfflineSoundKit(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessReset();  // the trace starts empty
    ServeInput("FUZZ.AFS", data, size);
    SampleRecord* sample = LoadSample("FUZZ.AFS", 0);
    if (sample == nullptr) return 0;
    PlaySample(0, sample);
    MixSeconds(0.5);
    FreeSample(sample);
    return 0;
}
