// The sound configuration (KELDORAN.CFG): read as the game reads it, then
// the sound kit opened with that card and run for a tenth of a second.
#include "platform/headless/headless.h"
#include "config/config.h"
#include "sound/kit.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessReset();
    ServeInput(ConfigFileName, data, size);
    SoundConfig config = DefaultSoundConfig();
    if (ReadSoundConfig(ConfigFileName, config) != ConfigReadResult::Ok) return 0;
    CardTypeName(config.CardType);
    if (SoundInit(CardInfoFromConfig(config)) == 0) {
        SetVoices(4, 255);
        HeadlessAdvance(100'000);
        SoundDone();
    }
    return 0;
}
