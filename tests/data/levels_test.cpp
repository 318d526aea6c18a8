// Every level of every episode can be played, and the level checker finds
// the faults it is there for.
#include <gtest/gtest.h>
#include "datagen/level_check.h"
#include "datagen/parallel.h"
#include "game_files.h"

namespace {

const datagen::TilePixels& Tiles() {
    static const datagen::TilePixels tiles = datagen::TilePixelsFromSheet(ReadPicture("SPRITES"));
    return tiles;
}

// A small level drawn with: '#' wall (tile 17), '.' floor, '1'..'4' start
// cells, '*' gem, '@' teleporter, 'x' breakable wall, 'E' energy, ','
// floor decoration (tile 29). Rows not given are walls.
datagen::Level Draw(const std::vector<std::string>& rows, int time = 100) {
    datagen::Level level;
    level.TimeLimit = time;
    for (int r = 0; r < datagen::LevelRows; ++r)
        for (int c = 0; c < datagen::LevelColumns; ++c) {
            char ch = r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size()) ? rows[r][c] : '#';
            int code = ch == '#'                ? 17
                       : ch == '*'              ? datagen::CodeGem
                       : ch == '@'              ? datagen::CodeTeleporter
                       : ch == 'x'              ? datagen::CodeBreakableFirst
                       : ch == 'E'              ? datagen::CodeEnergy
                       : ch == ','              ? 29
                       : ch >= '1' && ch <= '4' ? 4 * (ch - '1') + 2
                                                : 0;
            level.Cells[r][c] = static_cast<uint8_t>(code);
        }
    return level;
}

struct CheckerCase {
    const char* What;
    std::vector<std::string> Rows;
    int Time;
    bool Playable;
};

const CheckerCase Cases[] = {
    {"an open room", {"########", "#1....2#", "#..*...#", "#3....4#", "########"}, 100, true},
    {"a gem walled in", {"##########", "#1....2#*#", "#3....4###"}, 100, false},
    {"a gem behind a breakable wall", {"##########", "#1....2x*#", "#3....4###"}, 100, false},
    {"a pick-up behind a breakable wall", {"##########", "#1..*.2xE#", "#3....4###"}, 100, true},
    // A one-cell passage off a wide corridor needs a pixel-exact turn.
    {"a narrow side passage",
     {"##############", "#1..........2#", "#3..........4#", "######.#######", "######*#######"},
     100,
     false},
    // At the end of a corridor the figure stops against the wall, exactly
    // in line with a one-cell passage, and can turn into it.
    {"a narrow passage at a dead end", {"############", "#1.2.3.4...#", "##########.#", "##########*#"}, 100, true},
    {"a gem only a teleporter reaches",
     {"##########", "#1.2.3.4@#", "##########", "#@....*..#", "##########"},
     100,
     true},
    {"no gem", {"########", "#1....2#", "#3....4#"}, 100, false},
    {"a player without a start cell", {"########", "#1....2#", "#3..*..#"}, 100, false},
    {"too little time", {"########", "#1....2#", "#3.*..4#"}, 59, false},
    {"too much time", {"########", "#1....2#", "#3.*..4#"}, 201, false},
    {"a lone teleporter", {"########", "#1..@.2#", "#3.*..4#"}, 100, false},
    // A figure wipes the art it walks over; out of its reach art may stay.
    {"decoration on open floor", {"########", "#1..,.2#", "#3.*..4#"}, 100, false},
    {"decoration at the end of a corridor", {"##########", "#1.2.3.4,#", "#*########"}, 100, false},
    {"decoration behind a breakable wall", {"##########", "#1.*..2x,#", "#3....4###"}, 100, false},
    {"decoration walled in", {"##########", "#1.*..2#,#", "#3....4###"}, 100, true},
};

}  // namespace

TEST(LevelChecker, FindsWhatMakesALevelUnplayable) {
    for (const CheckerCase& c : Cases) {
        std::vector<std::string> problems = datagen::CheckLevel(Draw(c.Rows, c.Time), Tiles());
        EXPECT_EQ(problems.empty(), c.Playable) << c.What << (problems.empty() ? "" : ": " + problems[0]);
    }
}

TEST(LevelChecker, FollowsFiguresThroughTheScreenEdges) {
    // The only way to the gem leaves the screen on the left and comes back
    // on the right.
    std::vector<std::string> rows(22, std::string(40, '#'));
    rows[1] = "#1.2.3.4#" + std::string(31, '#');
    rows[2] = "..........." + std::string(27, '#') + "..";
    rows[3] = std::string(36, '#') + "..*#";
    rows[2][0] = '.';
    datagen::Level level = Draw(rows);
    EXPECT_TRUE(datagen::CheckLevel(level, Tiles()).empty());
    level.Cells[2][0] = 17;  // close the tunnel
    EXPECT_FALSE(datagen::CheckLevel(level, Tiles()).empty());
}

TEST(Levels, EveryLevelOfEveryEpisodeIsPlayable) {
    std::vector<std::string> names;
    std::vector<datagen::Level> levels;
    for (int episode = 1; episode <= 9; ++episode) {
        std::vector<datagen::Level> file =
            datagen::ParseLevelFile(ReadGameFile("level" + std::to_string(episode) + ".dat"));
        EXPECT_GE(file.size(), 10u) << episode;
        EXPECT_LE(file.size(), 20u) << episode;
        for (size_t n = 0; n < file.size(); ++n) {
            names.push_back("episode " + std::to_string(episode) + " level " + std::to_string(n + 1));
            levels.push_back(file[n]);
        }
    }
    std::vector<std::vector<std::string>> results(levels.size());
    datagen::ParallelFor(static_cast<int>(levels.size()),
                         [&](int i) { results[i] = datagen::CheckLevel(levels[i], Tiles()); });
    for (size_t i = 0; i < results.size(); ++i) {
        const std::vector<std::string>& problems = results[i];
        EXPECT_TRUE(problems.empty()) << names[i] << ": " << (problems.empty() ? "" : problems[0]);
    }
}

// Later episodes ask for more: more gems in less time per gem.
TEST(Levels, EpisodesGrowHarder) {
    double previous = 1e9;
    for (int episode = 1; episode <= 9; ++episode) {
        std::vector<datagen::Level> levels =
            datagen::ParseLevelFile(ReadGameFile("level" + std::to_string(episode) + ".dat"));
        ASSERT_FALSE(levels.empty());
        double seconds = 0, gems = 0;
        for (const datagen::Level& level : levels) {
            seconds += level.TimeLimit;
            for (const auto& row : level.Cells)
                for (uint8_t code : row) gems += code == datagen::CodeGem;
        }
        double perGem = seconds / gems;
        EXPECT_LT(perGem, previous * 1.05) << episode;
        previous = perGem;
    }
}
