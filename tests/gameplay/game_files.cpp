/*
 * Builds the game's input files byte by byte, so that tests need no real assets. Sounds, pictures
 * and palettes are each assembled in a vector and handed to WriteBytes. Levels take a longer path:
 * MapCode turns a map character into a cell code, LevelSlotImage lays the codes out as one slot,
 * and WriteEpisode joins the slots into a file.
 */
#include "game_files.h"
#include <cstring>
#include "../support/runner.h"

// The buffer is a 44-byte header and four samples, all preset to 128, the silent midpoint of
// unsigned 8-bit PCM. The header then overwrites its own part.
void WriteSample(const std::string& path) {
    std::vector<uint8_t> bytes(44 + 4, 128);
    auto tag = [&](size_t at, const char* text) { std::memcpy(&bytes[at], text, 4); };
    auto number = [&](size_t at, uint32_t value, int width) {
        // Low byte first, as RIFF requires: 8000 (0x1F40) is stored as 0x40, 0x1F.
        for (int i = 0; i < width; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
    };
    tag(0, "RIFF");
    // The RIFF size leaves out its own tag and size field: 48 - 8 = 40.
    number(4, 40, 4);
    tag(8, "WAVE");
    tag(12, "fmt ");
    number(16, 16, 4);
    number(20, 1, 2);  // PCM
    number(22, 1, 2);  // mono
    number(24, 8000, 4);
    number(28, 8000, 4);
    number(32, 1, 2);
    number(34, 8, 2);  // 8 bits
    tag(36, "data");
    number(40, 4, 4);
    WriteBytes(path, bytes);
}

void WriteAllSamples(const std::string& folder) {
    for (const char* name : {"G1", "G2", "G3", "G4", "G5",  "G6",  "H1",  "H2", "H3", "M1", "M2", "M4", "M5",
                             "M6", "M7", "M8", "M9", "M10", "M11", "M12", "E1", "E2", "E3", "E4", "E5"})
        WriteSample(folder + "/" + name + ".AFS");
}

namespace {

struct Area {
    int left, top, right, bottom;
    uint8_t colour;
};

// The sheet's areas (inclusive) in the colours the tests look for.
constexpr Area SheetAreas[] = {
    {0, 0, 63, 31, 60},       // players
    {0, 33, 15, 40, 120},     // gem and teleporter
    {0, 41, 63, 48, 150},     // pick-ups
    {0, 49, 63, 56, 90},      // explosions
    {0, 57, 143, 88, 200},    // walls
    {0, 89, 23, 96, 210},     // destructible walls
    {0, 127, 59, 136, 30},    // numerals
    {60, 127, 241, 145, 40},  // prompts and banner
    {0, 137, 43, 141, 35},    // small numerals
    {60, 147, 275, 156, 31},  // letters
    {0, 179, 319, 199, 20},   // status panel
};

}  // namespace

void WriteSpriteSheet(const std::string& folder) {
    std::vector<uint8_t> pixels(64000, 0);
    // Area bounds are inclusive, hence the <= in both loops. Pixels outside the areas stay 0.
    for (const Area& area : SheetAreas)
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x) pixels[size_t(y) * 320 + x] = area.colour;
    WriteBytes(folder + "/SPRITES.AFP", pixels);
    std::vector<uint8_t> palette(768);
    // A grey ramp within the DAC's 0 to 63 range. Four neighbouring colours share a grey, but
    // walls (200, grey 50) and destructible walls (210, grey 52) stay distinct.
    for (int i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = uint8_t(i / 4);
    WriteBytes(folder + "/SPRITES.PAL", palette);
}

void WritePicture(const std::string& folder, const std::string& name, uint8_t colour, uint8_t red, uint8_t green,
                  uint8_t blue) {
    WriteBytes(folder + "/" + name + ".AFP", std::vector<uint8_t>(64000, colour));
    std::vector<uint8_t> palette(768, 0);
    palette[3 * colour] = red;
    palette[3 * colour + 1] = green;
    palette[3 * colour + 2] = blue;
    WriteBytes(folder + "/" + name + ".PAL", palette);
}

// Weapons 4 to 6 run backwards, from 96 to 94, unlike 1 to 3. A mistyped character silently
// becomes floor.
int16_t MapCode(char c) {
    if (c >= 'a' && c <= 'p') return int16_t(c - 'a' + 1);
    switch (c) {
    case '#': return 17;
    case 'D': return 99;
    case 'T': return 98;
    case 'G': return 97;
    case 'E': return 89;
    case 'S': return 90;
    case '1': return 91;
    case '2': return 92;
    case '3': return 93;
    case '4': return 96;
    case '5': return 95;
    case '6': return 94;
    case 'x': return 120;
    default: return 0;
    }
}

std::vector<uint8_t> LevelSlotImage(const LevelMap& map) {
    std::vector<uint8_t> bytes(881, 0);
    // Rows past 22 and columns past 40 are dropped, which keeps the writes clear of the time limit
    // at offset 22 * 40 = 880.
    for (size_t row = 0; row < map.rows.size() && row < 22; ++row)
        for (size_t column = 0; column < map.rows[row].size() && column < 40; ++column)
            bytes[row * 40 + column] = uint8_t(MapCode(map.rows[row][column]));
    bytes[880] = map.timeLimit;
    return bytes;
}

void WriteEpisode(const std::string& path, std::initializer_list<LevelMap> levels) {
    std::vector<uint8_t> bytes;
    for (const LevelMap& level : levels) {
        // Pads the previous slot from 881 to 1000 bytes, so slot n starts at (n - 1) * 1000. The
        // last slot gets no padding: two levels make 1881 bytes.
        bytes.resize(bytes.empty() ? 0 : bytes.size() + 119, 0);
        std::vector<uint8_t> slot = LevelSlotImage(level);
        bytes.insert(bytes.end(), slot.begin(), slot.end());
    }
    WriteBytes(path, bytes);
}
