// Small files of our own that a game needs: samples, a sprite sheet whose
// colours say what each image is, and level files built from text maps.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// An 8-bit mono RIFF WAVE sample of a few bytes.
void WriteSample(const std::string& path);
// Every sample the game plays, in the folder.
void WriteAllSamples(const std::string& folder);

// SPRITES.AFP and SPRITES.PAL: walls and destructible walls in colour 200
// and 210, the other tiles, the players and the text below 200.
void WriteSpriteSheet(const std::string& folder);
// NAME.AFP all in one colour, and NAME.PAL giving that colour (r, g, b).
void WritePicture(const std::string& folder, const std::string& name, uint8_t colour, uint8_t red, uint8_t green,
                  uint8_t blue);

// Map characters: '.' floor, '#' wall (17), 'D' destructible wall (99),
// 'T' teleporter, 'G' gem place, 'E' energy, 'S' shield, '1'..'6' the pick-up
// of that weapon, 'x' a code without meaning (120), 'a'..'p' the start cells
// (codes 1..16: player 1 up, right, down, left, then player 2, ...). Missing
// cells are floor.
int16_t MapCode(char c);

struct LevelMap {
    std::vector<std::string> rows;
    uint8_t timeLimit = 60;
};
// The 881 bytes of a level slot.
std::vector<uint8_t> LevelSlotImage(const LevelMap& map);
// A level file of these levels in slots 1, 2, ...
void WriteEpisode(const std::string& path, std::initializer_list<LevelMap> levels);
