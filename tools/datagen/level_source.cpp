/*
 * Reads drawn episodes and settles which way start cells face. ReadEpisodeFile turns each
 * character of a level's rows into a cell code through the file's legend and CodeFor, leaving
 * every 'start P' cell with its player's first facing. SetStartDirections is a separate pass
 * because it needs the tile pixels to know what blocks the way, and it also serves generated
 * levels.
 */
#include <cstdlib>
#include "levels.h"

namespace datagen {

// Legend values: "floor", "gem", "start P", "tile K" (tile K of the level's
// tile set, 0..17) or "code N" (any tile code).
static int CodeFor(const std::string& meaning, int tileSet, const std::string& where) {
    // A meaning without a number counts as 0, so 'tile' alone is tile 0, while 'start' alone is
    // refused. 'start 3' gives 9, and 'tile 5' in set 2 gives 17 + 18 + 5 = 40.
    std::string word = meaning.substr(0, meaning.find(' '));
    int n = meaning.find(' ') == std::string::npos ? 0 : std::atoi(meaning.c_str() + meaning.find(' ') + 1);
    if (word == "floor") return 0;
    if (word == "gem") return CodeGem;
    if (word == "start" && n >= 1 && n <= 4) return 4 * (n - 1) + 1;  // facing set later
    if (word == "tile" && n >= 0 && n <= 17) return 17 + 18 * (tileSet - 1) + n;
    if (word == "code" && n >= 0 && n <= 101) return n;
    Fail(where + ": cannot place '" + meaning + "'");
}

Episode ReadEpisodeFile(const std::string& path) {
    SourceFile file = ReadSourceFile(path, {"level"});
    Episode episode;
    episode.Number = IntSetting(file, "episode");
    episode.Title = Setting(file, "title");
    // Levels are numbered by their order in the file; the N of the 'level' line is not used here.
    for (const SourceBlock* block : BlocksOfKind(file, "level")) {
        if (block->Args.size() < 2) Fail(block->Where + ": expected 'level N TIME SET title'");
        Level level;
        level.TimeLimit = std::atoi(block->Args[0].c_str());
        int tileSet = std::atoi(block->Args[1].c_str());
        if (tileSet < 1 || tileSet > 4) Fail(block->Where + ": tile set must be 1..4");
        for (size_t i = 2; i < block->Args.size(); ++i) level.Title += (i > 2 ? " " : "") + block->Args[i];
        if (block->Rows.size() != LevelRows) Fail(block->Where + ": a level has 22 rows");
        for (int r = 0; r < LevelRows; ++r) {
            if (block->Rows[r].size() != LevelColumns)
                Fail(block->Where + ": row " + std::to_string(r + 1) + " is not 40 wide");
            for (int c = 0; c < LevelColumns; ++c) {
                auto it = file.Legend.find(block->Rows[r][c]);
                if (it == file.Legend.end())
                    Fail(block->Where + ": '" + std::string(1, block->Rows[r][c]) + "' is not in the legend");
                // The code is worked out per level, since the same legend character stands for
                // different tiles when the levels name different sets.
                level.Cells[r][c] = static_cast<uint8_t>(CodeFor(it->second, tileSet, block->Where));
            }
        }
        episode.Levels.push_back(level);
    }
    return episode;
}

void SetStartDirections(Level& level, const TilePixels& tiles) {
    // One pixel of 200 or more is enough to block a cell. Start cells and gems count as open.
    auto solid = [&](int c, int r) {
        int code = level.Cells[r][c];
        if (code < 17 || code > 101 || code == CodeGem) return false;
        for (uint8_t pixel : tiles.Pixels[code])
            if (pixel >= 200) return true;
        return false;
    };
    // Directions 1..4 are up, right, down and left; entry 0 is unused. A run ends at the level's
    // edge and does not wrap round.
    const int dc[5] = {0, 0, 1, 0, -1}, dr[5] = {0, -1, 0, 1, 0};
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c) {
            int code = level.Cells[r][c];
            if (code < 1 || code > 16) continue;
            // Starting at -1 lets a run of 0 be accepted, so a walled-in start faces up. Equal
            // runs keep the lower direction.
            int best = 1, bestRun = -1;
            for (int d = 1; d <= 4; ++d) {
                int run = 0;
                for (int cc = c + dc[d], rr = r + dr[d];
                     cc >= 0 && rr >= 0 && cc < LevelColumns && rr < LevelRows && !solid(cc, rr);
                     cc += dc[d], rr += dr[d])
                    ++run;
                if (run > bestRun) {
                    best = d;
                    bestRun = run;
                }
            }
            // The player is kept and only the facing replaced: code 9 facing left becomes 4 * 2 +
            // 4 = 12.
            level.Cells[r][c] = static_cast<uint8_t>(4 * ((code - 1) / 4) + best);
        }
}

}  // namespace datagen
