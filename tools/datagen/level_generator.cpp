/*
 * Makes an episode from a block of settings, repeatably from its seed. Each setting may drift from
 * the first level to the last; for each level a random tree joins the rooms, extra openings and
 * halls loosen it, and vaults, teleporter, pick-ups and breakable walls are added before the walls
 * get their varied tiles. The steps share one Quarter and one Random, and their order matters:
 * later steps recognise free floor and plain wall by what earlier ones left in the cells.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include "draw.h"
#include "levels.h"

namespace datagen {

// A generated level is drawn in its top-left quarter (20 x 11 cells) and
// mirrored into the other three, so every player starts in a corner of a
// maze that looks the same from each corner. The quarter holds a maze of
// 7 x 4 rooms of 2 x 2 cells with walls one cell thick; every passage is two
// cells wide, so a running figure can always turn into it.
namespace {

// Rooms start at cells 1, 4, 7 and so on, so the last column of rooms starts at 19 and the last
// row at 10, the final cells of the quarter. Those rooms show only half of themselves here and the
// mirror image supplies the rest, which is why drawing and placing clip to QW and QH.
constexpr int QW = 20, QH = 11, RoomsX = 7, RoomsY = 4;
constexpr int Floor = -1;  // quarter cells hold a tile code, or Floor

struct Settings {
    std::map<std::string, std::vector<double>> Values;
    // t runs from 0 to 1. One value holds for the whole episode; with more, the first and last are
    // blended and those between are ignored, so 'time 120 60' gives 90 at t = 0.5. List returns
    // the values as they stand.
    double At(const std::string& key, double t, double fallback = 0) const {
        auto it = Values.find(key);
        if (it == Values.end() || it->second.empty()) return fallback;
        const auto& v = it->second;
        return v.size() == 1 ? v[0] : v.front() + (v.back() - v.front()) * t;
    }
    std::vector<double> List(const std::string& key) const {
        auto it = Values.find(key);
        return it == Values.end() ? std::vector<double>{} : it->second;
    }
};

Settings ParseSettings(const SourceBlock& block) {
    Settings settings;
    for (const std::string& row : block.Rows) {
        std::istringstream words(row);
        std::string key;
        words >> key;
        double value;
        while (words >> value) settings.Values[key].push_back(value);
        // The number loop ends either at the end of the row or at a word that is no number, and
        // only the first sets eof. A key given on two rows gathers the values of both.
        if (!words.eof()) Fail(block.Where + ": cannot read '" + row + "'");
    }
    return settings;
}

struct Quarter {
    int Cells[QH][QW];
    bool Used[QH][QW] = {};  // holds something a player must find or may take
    int Set = 1;
    int Code(int tile) const { return 17 + 18 * (Set - 1) + tile; }
};

// The cells of room (i, j) that lie in the quarter.
int RoomColumn(int i) { return 1 + 3 * i; }
int RoomRow(int j) { return 1 + 3 * j; }

// A passage is stored once, with the room on its west or north side; a step west or north must
// therefore set the flag of the room it enters.
struct Maze {
    bool East[RoomsY][RoomsX] = {};   // open to the room at i + 1
    bool South[RoomsY][RoomsX] = {};  // open to the room at j + 1
    bool Vault[RoomsY][RoomsX] = {};
};

bool Inside(int i, int j) { return i >= 0 && j >= 0 && i < RoomsX && j < RoomsY; }

// Joins every room except the vaults with a random tree from the corner.
bool CarveTree(Maze& maze, Random& random) {
    // Depth-first walk with backtracking: the top of the stack moves to a random unseen neighbour,
    // and a room with none left is popped. Each room is entered once, so the passages form no
    // loops. The result is false when the vaults cut a room off.
    bool seen[RoomsY][RoomsX] = {};
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0][0] = true;
    while (!stack.empty()) {
        auto [i, j] = stack.back();
        std::vector<int> open;
        const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
        for (int n = 0; n < 4; ++n)
            if (Inside(i + di[n], j + dj[n]) && !seen[j + dj[n]][i + di[n]] && !maze.Vault[j + dj[n]][i + di[n]])
                open.push_back(n);
        if (open.empty()) {
            stack.pop_back();
            continue;
        }
        int n = open[random.Below(static_cast<int>(open.size()))];
        int ni = i + di[n], nj = j + dj[n];
        if (di[n] == 1) maze.East[j][i] = true;
        if (di[n] == -1) maze.East[j][ni] = true;
        if (dj[n] == 1) maze.South[j][i] = true;
        if (dj[n] == -1) maze.South[nj][i] = true;
        seen[nj][ni] = true;
        stack.push_back({ni, nj});
    }
    for (int j = 0; j < RoomsY; ++j)
        for (int i = 0; i < RoomsX; ++i)
            if (!seen[j][i] && !maze.Vault[j][i]) return false;
    return true;
}

// loops is a chance from 0 to 1 that a further wall between two rooms opens. The extra openings go
// into a copy, so the caller's maze keeps the bare tree; the later steps read only its Vault flags
// and look at the drawn cells for the rest.
void DrawMaze(Quarter& q, const Maze& maze, Random& random, double loops, int halls) {
    for (auto& row : q.Cells) std::fill(row, row + QW, q.Code(0));
    Maze m = maze;
    for (int j = 0; j < RoomsY; ++j)
        for (int i = 0; i < RoomsX; ++i) {
            if (m.Vault[j][i]) continue;
            if (i + 1 < RoomsX && !m.Vault[j][i + 1] && random.Unit() < loops) m.East[j][i] = true;
            if (j + 1 < RoomsY && !m.Vault[j + 1][i] && random.Unit() < loops) m.South[j][i] = true;
        }
    // Halls: 2 x 2 rooms opened into one.
    for (int h = 0; h < halls; ++h) {
        // A hall that would touch a vault is dropped, not tried elsewhere, so fewer than asked may
        // appear. Opening the four walls still leaves the single cell where they meet, which is
        // cleared separately.
        int i = random.Below(RoomsX - 1), j = random.Below(RoomsY - 1);
        if (m.Vault[j][i] || m.Vault[j][i + 1] || m.Vault[j + 1][i] || m.Vault[j + 1][i + 1]) continue;
        m.East[j][i] = m.East[j + 1][i] = m.South[j][i] = m.South[j][i + 1] = true;
        q.Cells[RoomRow(j) + 2][RoomColumn(i) + 2] = Floor;
    }
    for (int j = 0; j < RoomsY; ++j)
        for (int i = 0; i < RoomsX; ++i) {
            int c = RoomColumn(i), r = RoomRow(j);
            for (int y = r; y < std::min(QH, r + 2); ++y)
                for (int x = c; x < std::min(QW, c + 2); ++x) q.Cells[y][x] = Floor;
            // East is never set in the last column of rooms, nor South in the last row, so c + 2
            // and r + 2 stay inside the quarter.
            if (m.East[j][i])
                for (int y = r; y < std::min(QH, r + 2); ++y) q.Cells[y][c + 2] = Floor;
            if (m.South[j][i])
                for (int x = c; x < std::min(QW, c + 2); ++x) q.Cells[r + 2][x] = Floor;
        }
}

// A free floor cell in a room (not a vault, not the start room).
bool FreeSpot(Quarter& q, const Maze& maze, Random& random, int& x, int& y) {
    // Guessing is capped so that a crowded quarter ends with false instead of looping forever. The
    // half rooms at the far edges can yield x = 20 or y = 11, so the bounds test must come before
    // the cell is read.
    for (int tries = 0; tries < 400; ++tries) {
        int i = random.Below(RoomsX), j = random.Below(RoomsY);
        if ((i == 0 && j == 0) || maze.Vault[j][i]) continue;
        x = RoomColumn(i) + random.Below(2);
        y = RoomRow(j) + random.Below(2);
        if (x >= QW || y >= QH || q.Cells[y][x] != Floor || q.Used[y][x]) continue;
        return true;
    }
    return false;
}

// Counts are per quarter: a count of 3 puts 12 in the finished level. When no free spot turns up
// the rest are dropped silently.
void Place(Quarter& q, const Maze& maze, Random& random, int code, int count) {
    for (int n = 0; n < count; ++n) {
        int x, y;
        if (!FreeSpot(q, maze, random, x, y)) return;
        q.Cells[y][x] = code;
        q.Used[y][x] = true;
    }
}

// Teleporters go into dead-end rooms: touching one teleports a figure, so
// one in a passage would close it.
void PlaceTeleporter(Quarter& q, const Maze& maze, Random& random) {
    // A dead end is a room with exactly one floor cell among the four wall places around it. Rooms
    // beside a vault are left out because a breakable wall does not count as an exit here, yet may
    // open into the room later. The half rooms are skipped since their far walls lie outside the
    // quarter. All four cells are then marked used, so that nothing else is placed behind the
    // teleporter.
    std::vector<std::pair<int, int>> rooms;
    for (int j = 0; j < RoomsY - 1; ++j)
        for (int i = 0; i < RoomsX - 1; ++i) {
            int c = RoomColumn(i), r = RoomRow(j);
            bool nearVault = maze.Vault[j][i] || (i > 0 && maze.Vault[j][i - 1]) || maze.Vault[j][i + 1] ||
                             (j > 0 && maze.Vault[j - 1][i]) || maze.Vault[j + 1][i];
            int exits = (q.Cells[r][c + 2] == Floor) + (q.Cells[r][c - 1] == Floor) + (q.Cells[r + 2][c] == Floor) +
                        (q.Cells[r - 1][c] == Floor);
            bool taken = q.Used[r][c] || q.Used[r][c + 1] || q.Used[r + 1][c] || q.Used[r + 1][c + 1];
            if (exits == 1 && !nearVault && !taken && (i || j)) rooms.push_back({i, j});
        }
    if (rooms.empty()) return;
    auto [i, j] = rooms[random.Below(static_cast<int>(rooms.size()))];
    int c = RoomColumn(i), r = RoomRow(j);
    q.Cells[r + random.Below(2)][c + random.Below(2)] = CodeTeleporter;
    q.Used[r][c] = q.Used[r][c + 1] = q.Used[r + 1][c] = q.Used[r + 1][c + 1] = true;
}

// Vaults: rooms walled off but for a breakable wall, with a prize inside.
void MakeVaults(Quarter& q, const Maze& maze, Random& random, const std::vector<int>& prizes) {
    // The breakable side is only ever east or south, and south in the last column where vaults
    // occur. Vaults lie in room columns 1..5 and rows 1..2, so even when one opens into another
    // the chain ends at an ordinary room.
    for (int j = 0; j < RoomsY - 1; ++j)
        for (int i = 0; i < RoomsX - 1; ++i) {
            if (!maze.Vault[j][i]) continue;
            int c = RoomColumn(i), r = RoomRow(j);
            bool east = i + 1 < RoomsX - 1 && random.Below(2);
            for (int k = 0; k < 2; ++k) {
                int code = CodeBreakableFirst + random.Below(3);
                if (east)
                    q.Cells[r + k][c + 2] = code;
                else
                    q.Cells[r + 2][c + k] = code;
            }
            q.Cells[r + random.Below(2)][c + random.Below(2)] = prizes[random.Below(static_cast<int>(prizes.size()))];
        }
}

// Solid walls between rooms become breakable here and there.
void Breakables(Quarter& q, Random& random, int count) {
    // Only a pair of cells that are both still plain wall is taken, which passes over open
    // passages and walls already made breakable. This has to run before Dress, which changes the
    // codes being compared.
    for (int n = 0, tries = 0; n < count && tries < 300; ++tries) {
        int i = random.Below(RoomsX - 1), j = random.Below(RoomsY - 1);
        bool east = random.Below(2);
        int c = RoomColumn(i) + (east ? 2 : 0), r = RoomRow(j) + (east ? 0 : 2);
        int c2 = east ? c : c + 1, r2 = east ? r + 1 : r;
        if (q.Cells[r][c] != q.Code(0) || q.Cells[r2][c2] != q.Code(0)) continue;
        q.Cells[r][c] = q.Cells[r2][c2] = CodeBreakableFirst + random.Below(3);
        ++n;
    }
}

// Mostly the plain wall, with the set's other walls mixed in. The floor
// stays blank: a figure wipes whatever art it walks over.
void Dress(Quarter& q, Random& random) {
    for (auto& row : q.Cells)
        for (int& cell : row) {
            if (cell != q.Code(0)) continue;
            // Of 100 rolls, 55 keep tile 0, 20 give tile 1 and 25 share tiles 2..11.
            int roll = random.Below(100);
            if (roll >= 55) cell = q.Code(roll < 75 ? 1 : 2 + random.Below(10));
        }
}

Level Mirror(const Quarter& q) {
    Level level;
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c) {
            int cell = q.Cells[r < QH ? r : LevelRows - 1 - r][c < QW ? c : LevelColumns - 1 - c];
            level.Cells[r][c] = static_cast<uint8_t>(cell == Floor ? 0 : cell);
        }
    // Players 1..4 start at the four images of quarter cell (1, 1). The codes are the first of
    // each player's four facings; SetStartDirections picks the real one.
    level.Cells[1][1] = 1;
    level.Cells[1][38] = 5;
    level.Cells[20][1] = 9;
    level.Cells[20][38] = 13;
    return level;
}

Level MakeLevel(const Settings& s, Random& random, double t, int set) {
    Quarter q;
    q.Set = set;
    Maze maze;
    int vaults = static_cast<int>(std::lround(s.At("vaults", t)));
    // Two vaults may fall on the same room, leaving fewer than asked. From try 50 on none are
    // placed, so CarveTree can reach every room and the loop ends.
    for (int tries = 0;; ++tries) {
        maze = Maze{};
        for (int v = 0; v < vaults && tries < 50; ++v)
            maze.Vault[1 + random.Below(RoomsY - 2)][1 + random.Below(RoomsX - 2)] = true;
        if (CarveTree(maze, random)) break;
    }
    DrawMaze(q, maze, random, s.At("loops", t) / 100.0, static_cast<int>(std::lround(s.At("halls", t))));
    // Mirrored, these two cells become two-cell gaps in the middle of all four outer walls, where
    // a figure leaving one edge comes in at the opposite one.
    if (s.At("wrap", t) > 0.5) {
        q.Cells[QH - 1][0] = Floor;
        q.Cells[0][QW - 1] = Floor;
    }
    std::vector<int> prizes;
    for (double w : s.List("weapons")) prizes.push_back(WeaponPickup[static_cast<int>(w)]);
    if (prizes.empty()) prizes.push_back(CodeShield);
    MakeVaults(q, maze, random, prizes);
    q.Used[1][1] = q.Used[1][2] = q.Used[2][1] = q.Used[2][2] = true;
    // The teleporter goes first, while the dead ends are still empty, and gems come before the
    // other pick-ups so that they get first claim on the free cells.
    if (s.At("teleporters", t) > 0.5) PlaceTeleporter(q, maze, random);
    Place(q, maze, random, CodeGem, static_cast<int>(std::lround(s.At("gems", t))));
    Place(q, maze, random, CodeEnergy, static_cast<int>(std::lround(s.At("energy", t))));
    Place(q, maze, random, CodeShield, static_cast<int>(std::lround(s.At("shields", t))));
    int armory = static_cast<int>(std::lround(s.At("armory", t)));
    for (int n = 0; n < armory; ++n) Place(q, maze, random, prizes[random.Below(static_cast<int>(prizes.size()))], 1);
    Breakables(q, random, static_cast<int>(std::lround(s.At("breakable", t))));
    Dress(q, random);
    Level level = Mirror(q);
    // Rounded to a multiple of 5: 92 becomes 90 and 93 becomes 95.
    level.TimeLimit = static_cast<int>(std::lround(s.At("time", t) / 5.0) * 5);
    return level;
}

}  // namespace

Episode GenerateEpisode(const SourceBlock& block) {
    Settings s = ParseSettings(block);
    Episode episode;
    episode.Number = std::atoi(block.Name.c_str());
    for (const std::string& word : block.Args) episode.Title += (episode.Title.empty() ? "" : " ") + word;
    int count = static_cast<int>(s.At("levels", 0));
    if (count < 1 || count > 20) Fail(block.Where + ": an episode has 1..20 levels");
    std::vector<double> sets = s.List("sets");
    if (sets.empty()) Fail(block.Where + ": 'sets' names the tile sets to use");
    // One generator serves the whole episode, so a setting that changes how many numbers an early
    // level draws also changes the levels after it.
    Random random(static_cast<uint32_t>(s.At("seed", 0)));
    for (int n = 0; n < count; ++n) {
        // With 10 levels the fourth gets t = 3 / 9. A single level gets 0, which avoids dividing
        // by zero. The sets are used in turn, starting over when the list runs out.
        double t = count > 1 ? n / static_cast<double>(count - 1) : 0.0;
        int set = static_cast<int>(sets[n % sets.size()]);
        if (set < 1 || set > 4) Fail(block.Where + ": tile sets are 1..4");
        episode.Levels.push_back(MakeLevel(s, random, t, set));
    }
    return episode;
}

}  // namespace datagen
