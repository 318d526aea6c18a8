// A level as the level files store it: 40 x 22 tile codes and a time limit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr int LevelColumns = 40, LevelRows = 22;
constexpr int SlotBytes = 1000, CellBytes = 880;

// Tile codes the levels use.
constexpr int CodeEnergy = 89, CodeShield = 90, CodeGem = 97, CodeTeleporter = 98;
constexpr int CodeBreakableFirst = 99, CodeBreakableLast = 101;
// The pick-up code that gives weapon w (1..6).
constexpr int WeaponPickup[7] = {0, 91, 92, 93, 96, 95, 94};

struct Level {
    uint8_t Cells[LevelRows][LevelColumns] = {};  // [row][column], both from 0
    int TimeLimit = 0;
    std::string Title;
};

struct Episode {
    int Number = 0;
    std::string Title;
    std::vector<Level> Levels;
};

// The level file: slot n at (n - 1) * 1000, the 880 cells row by row, then
// the time byte; the rest of each slot is zero and the last slot ends after
// its time byte.
std::vector<uint8_t> LevelFileBytes(const Episode& episode);
// Reads the levels back from a level file image (for the tests); slots that
// the bytes do not hold whole are not returned.
std::vector<Level> ParseLevelFile(const std::vector<uint8_t>& bytes);

}  // namespace datagen
