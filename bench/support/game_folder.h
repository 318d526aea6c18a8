// A copy of the build's game folder for a benchmark to run the game in.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh temporary folder whose "game" holds a copy of KELDORAN_GAME_DIR
// with a KELDORAN.CFG of this sound card type (0: none; 220h, IRQ 5, DMA 1,
// 44100 Hz, no slowdown). Empty when no temporary folder could be made.
inline std::filesystem::path CopyGameFolder(char cardType) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "keldoran-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    fs::path work = pattern;
    fs::create_directory(work / "game");
    for (const fs::directory_entry& entry : fs::directory_iterator(KELDORAN_GAME_DIR))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), work / "game" / entry.path().filename());
    const char config[9] = {cardType, 0x20, 0x02, 0x05, 0x01, 0x44, char(0xac), 0, 0};
    std::ofstream(work / "game" / "KELDORAN.CFG", std::ios::binary).write(config, sizeof config);
    return work;
}
