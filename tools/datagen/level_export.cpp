/*
 * Turns levels back into the text of a drawn episode file. Each level's cells become characters,
 * chosen by the tile set that most of its tiles come from, and tiles outside that set take spare
 * characters that all levels of the episode share. The cell blocks are built first, because the
 * legend in front of them can list the spares only once every level has been walked.
 */
#include <map>
#include "levels.h"

namespace datagen {

namespace {

// The characters of the written legend: tile K of the level's set, the
// pick-ups and walls by code, and spares for tiles of other sets.
const char TileCharacters[] = "#ABCDFGHIJKLMNOPQR";
const std::map<int, char> CodeCharacters = {{89, 'E'}, {90, 'S'}, {91, 'b'}, {92, 'r'}, {93, 'l'},  {94, 'm'},
                                            {95, 'g'}, {96, 'z'}, {98, '@'}, {99, 'x'}, {100, 'y'}, {101, 'w'}};
const char SpareCharacters[] = "acdefhijknopqstuv5678%&$<>?!~^()[]{}/|\\_-+=:;,'\"`";

constexpr int TilesPerSet = 18, FirstTile = 17;

// Codes 17..88 give sets 1..4, so 34 is in set 1 and 35 in set 2; any other code gives 0.
int SetOfTile(int code) {
    return code >= FirstTile && code < FirstTile + 4 * TilesPerSet ? (code - FirstTile) / TilesPerSet + 1 : 0;
}

// The set most of the level's tiles come from.
int MainSet(const Level& level) {
    // count[0] gathers the cells that belong to no set and takes no part in the choice below. A
    // tie goes to the lower set, and a level without tiles gets set 1.
    int count[5] = {};
    for (const auto& row : level.Cells)
        for (uint8_t code : row) ++count[SetOfTile(code)];
    int best = 1;
    for (int set = 2; set <= 4; ++set)
        if (count[set] > count[best]) best = set;
    return best;
}

}  // namespace

std::string EpisodeSourceText(const std::vector<Level>& levels, int episode) {
    std::map<int, char> spares;  // tile codes outside a level's set
    std::string blocks;
    for (size_t n = 0; n < levels.size(); ++n) {
        const Level& level = levels[n];
        int set = MainSet(level);
        blocks += "\nlevel " + std::to_string(n + 1) + " " + std::to_string(level.TimeLimit) + " " +
                  std::to_string(set) + "\n";
        for (int r = 0; r < LevelRows; ++r) {
            for (int c = 0; c < LevelColumns; ++c) {
                int code = level.Cells[r][c];
                std::string where = "level " + std::to_string(n + 1) + " cell (" + std::to_string(c + 1) + ", " +
                                    std::to_string(r + 1) + ")";
                // A start cell keeps its player but loses its facing (code 7 becomes '2');
                // SetStartDirections works the facing out again. With set 2, code 40 is tile 40 -
                // 17 - 18 = 5, written 'F'. The room left for spares is measured with + 1 because
                // sizeof also counts the closing null.
                if (code == 0)
                    blocks += '.';
                else if (code <= 16)
                    blocks += static_cast<char>('1' + (code - 1) / 4);
                else if (code == CodeGem)
                    blocks += '*';
                else if (SetOfTile(code) == set)
                    blocks += TileCharacters[code - FirstTile - TilesPerSet * (set - 1)];
                else if (CodeCharacters.count(code))
                    blocks += CodeCharacters.at(code);
                else if (code > CodeBreakableLast)
                    Fail(where + " holds code " + std::to_string(code) + ", which is no tile");
                else if (spares.count(code))
                    blocks += spares[code];
                else if (spares.size() + 1 < sizeof SpareCharacters)
                    blocks += spares[code] = SpareCharacters[spares.size()];
                else
                    Fail(where + ": too many tiles from other sets to name in one legend");
            }
            blocks += '\n';
        }
    }
    std::string text = "# Episode " + std::to_string(episode) +
                       ", turned back into a source by datagen --export-level.\n" +
                       "episode = " + std::to_string(episode) + "\ntitle = Episode " + std::to_string(episode) +
                       "\n\n" + "legend . floor\nlegend * gem\n";
    for (int player = 1; player <= 4; ++player)
        text += "legend " + std::to_string(player) + " start " + std::to_string(player) + "\n";
    for (int tile = 0; tile < TilesPerSet; ++tile)
        text += std::string("legend ") + TileCharacters[tile] + " tile " + std::to_string(tile) + "\n";
    for (const auto& [code, character] : CodeCharacters)
        text += std::string("legend ") + character + " code " + std::to_string(code) + "\n";
    // Spares need the absolute form 'code N': 'tile K' would be read as a tile of whichever set
    // the level names.
    for (const auto& [code, character] : spares)
        text += std::string("legend ") + character + " code " + std::to_string(code) + "\n";
    return text + blocks;
}

}  // namespace datagen
