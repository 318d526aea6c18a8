// The high-score table, KELDORAN.HSC, and the screens that show and fill it.
#pragma once
#include <cstdint>

constexpr const char* HighScoreFileName = "KELDORAN.HSC";
constexpr int HighScoreEntries = 10;
constexpr int HighScoreNamesBytes = 2560;
constexpr int HighScoreFileBytes = 2560 + 20;

struct HighScoreTableRecord {
    uint8_t Names[HighScoreEntries][256];  // length byte, then up to 255 characters
    uint16_t Scores[HighScoreEntries];
};
extern HighScoreTableRecord HighScoreTable;

void SetDefaultHighScores();  // ten "ARDENTFOX" with 0
void ReadHighScores();        // over the table; missing file: nothing
// Under the table's shared lock: re-reads the file, places the entries this
// game added by the ranking, and saves that safely; it becomes the table in
// memory. A failure is told to the player and keeps the entries for the next save.
void SaveHighScores();

void ShowGameOver();  // after a game: scores, then UpdateHighScores
void UpdateHighScores();
void EnterName(int slot, int player);
// The menu's idle display: the screen faded out, the table's frames, faded out again.
void IdleHighScores();
// The frames alone: stars, the title and the first entries, until a key
// waits (left for the menu) or 200 frames have passed.
void ShowHighScoreFrames();
