// The set-up program on the headless terminal: the input's first 9 bytes as
// KELDORAN.CFG, every further byte a key; when the keys run out, Esc saves
// and ends. The save goes to the served files, not the disk.
#include <algorithm>
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/terminal.h"
#include "setup/setup_program.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t configBytes = std::min<size_t>(size, ConfigFileBytes);
    ServeInput(ConfigFileName, data, configBytes);
    HeadlessTerminalReset();
    for (size_t i = configBytes; i < size; ++i) HeadlessTerminalPushKey(FuzzedKey(data[i]));
    TerminalOpen();
    RunSetup();
    TerminalClose();
    return 0;
}
