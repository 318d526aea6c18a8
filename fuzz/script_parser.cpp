// The input script of keldoran-headless, parsed. (Running it would write
// its screenshots to the disk and could wait for days of virtual time.)
#include <string>
#include <vector>
#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ScriptCommand> commands;
    std::string error;
    ParseScript(std::string(reinterpret_cast<const char*>(data), size), "/nonexistent", &commands, &error);
    return 0;
}
