// KELDORAN.INI: read as the game reads it, every message made.
#include <string>
#include <vector>
#include "platform/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> messages;
    ReadSettings(std::string(reinterpret_cast<const char*>(data), size), "KELDORAN.INI", &messages);
    return 0;
}
