/*
 * Keeps one process-wide table of named byte buffers, which the serving functions fill; serving a
 * name again replaces its old contents.
 */
#include "support/fuzz_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

MemoryFiles& FuzzFiles() {
    static MemoryFiles files;
    static bool served = false;
    // The table is registered by address and only once, so it is static and outlives each input.
    if (!served) ServeMemoryFiles(&files);
    served = true;
    return files;
}

void ServeInput(const std::string& name, const uint8_t* data, size_t size) {
    FuzzFiles()[name].assign(data, data + size);
}

void ServeGameFile(const std::string& name) {
    std::ifstream file(std::string(KELDORAN_GAME_DIR) + "/" + name, std::ios::binary);
    // A file that does not open leaves an empty entry, not an error.
    FuzzFiles()[name].assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ServeGameFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(KELDORAN_GAME_DIR))
        if (entry.is_regular_file()) ServeGameFile(entry.path().filename().string());
}

const char* GameFolder() { return KELDORAN_GAME_DIR; }
