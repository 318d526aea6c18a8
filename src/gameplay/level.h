// The level grid, the level files (1000-byte slots of 880 cells and a time
// byte) and LoadLevel.
#pragma once
#include <cstdint>
#include <string>

constexpr int GridColumns = 40, GridRows = 22;
constexpr int MaxGems = 50;
constexpr int LevelSlotBytes = 1000, LevelCellBytes = 880;

extern int16_t LevelGrid[GridRows + 1][GridColumns + 1];  // [row][column], 1-based
extern int16_t TimeLimit;

inline int16_t& Cell(int column, int row) { return LevelGrid[row][column]; }

struct GemPlace {
    int16_t column, row;
    uint8_t present;
};
extern int16_t GemCount;
extern GemPlace GemList[MaxGems + 1];  // 1-based
// Whether an entry 1..GemCount of GemList is still to be collected.
bool AnyGemPresent();

// Slot n (1..33) of the file into LevelGrid and TimeLimit. True on failure.
bool ReadLevelFile(const char* name, int n);
// Why slot n of the file cannot be read, naming the file: "NAME: why".
std::string LevelFileProblem(const char* name, int n);
// LevelGrid and TimeLimit into slot n of the file, written safely. Returns 0
// or the I/O error number.
int WriteLevelFile(const char* name, int n);
// The same into the file name, which starts as a copy of the file from when it
// does not exist yet: a copy of an episode kept elsewhere.
int WriteLevelCopy(const char* from, const char* name, int n);
// Draws slot LevelNumber of episode EpisodeNumber on page 1, fills GemList and
// the players' start values. True when the level cannot be read.
bool LoadLevel();
