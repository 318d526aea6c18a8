/*
 * Converts levels to the fixed-slot file format and back; titles are not stored.
 */
#include "level.h"

namespace datagen {

std::vector<uint8_t> LevelFileBytes(const Episode& episode) {
    std::vector<uint8_t> bytes;
    for (const Level& level : episode.Levels) {
        // Pads the previous slot before adding a level: 881 bytes plus 119 zeros make 1000. The
        // last slot stays short, so three levels take 2881 bytes.
        bytes.resize(bytes.size() + (bytes.empty() ? 0 : SlotBytes - CellBytes - 1), 0);
        for (const auto& row : level.Cells) bytes.insert(bytes.end(), row, row + LevelColumns);
        bytes.push_back(static_cast<uint8_t>(level.TimeLimit));
    }
    return bytes;
}

std::vector<Level> ParseLevelFile(const std::vector<uint8_t>& bytes) {
    std::vector<Level> levels;
    // Asks only for cells and time byte, so the unpadded last slot counts.
    for (size_t start = 0; start + CellBytes + 1 <= bytes.size(); start += SlotBytes) {
        Level level;
        for (int r = 0; r < LevelRows; ++r)
            for (int c = 0; c < LevelColumns; ++c) level.Cells[r][c] = bytes[start + r * LevelColumns + c];
        level.TimeLimit = bytes[start + CellBytes];
        levels.push_back(level);
    }
    return levels;
}

}  // namespace datagen
