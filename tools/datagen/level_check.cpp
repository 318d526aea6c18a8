#include "level_check.h"

#include "sheet_layout.h"

namespace datagen {

namespace {

constexpr int MaxX = 310, MaxY = 168, Spots = (MaxX + 1) * (MaxY + 1);
const int Dx[5] = {0, 0, 1, 0, -1}, Dy[5] = {0, -1, 0, 1, 0};

struct Page {
    std::vector<uint8_t> Pixels = std::vector<uint8_t>(320 * 200, 0);
    bool Solid(int x, int y) const {
        return x >= 0 && y >= 0 && x < 320 && y < 200 && Pixels[y * 320 + x] >= WallColourThreshold;
    }
    bool BoxBlocked(int x, int y) const {
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                if (Solid(x + j, y + i)) return true;
        return false;
    }
    // The game's test for one pixel step, other players aside.
    bool Blocked(int x, int y, int d) const {
        bool blocked = false;
        if (d == 1 && y <= 0) {
            y = MaxY;
            blocked = BoxBlocked(x, MaxY);
        }
        if (d == 2 && x >= MaxX) {
            x = 0;
            blocked = BoxBlocked(0, y);
        }
        if (d == 3 && y >= MaxY) {
            y = 0;
            blocked = BoxBlocked(x, 0);
        }
        if (d == 4 && x <= 0) {
            x = MaxX;
            blocked = BoxBlocked(MaxX, y);
        }
        for (int n = 0; n < 8 && !blocked; ++n) {
            if (d == 1) blocked = Solid(x + n, y - 1);
            if (d == 2) blocked = Solid(x + 8, y + n);
            if (d == 3) blocked = Solid(x + n, y + 8);
            if (d == 4) blocked = Solid(x - 1, y + n);
        }
        return blocked;
    }
};

Page DrawPage(const Level& level, const TilePixels& tiles, bool openBreakables) {
    Page page;
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c) {
            int code = level.Cells[r][c];
            bool drawn = (code >= 17 && code <= 101 && code != CodeGem) &&
                         !(openBreakables && code >= CodeBreakableFirst && code <= CodeBreakableLast);
            if (!drawn) continue;
            for (int i = 0; i < 64; ++i) page.Pixels[(8 * r + i / 8) * 320 + 8 * c + i % 8] = tiles.Pixels[code][i];
        }
    return page;
}

void Wrap(int& x, int& y) {
    if (x < 0) x = MaxX;
    if (x > MaxX) x = 0;
    if (y < 0) y = MaxY;
    if (y > MaxY) y = 0;
}

// Everything the search asks of one drawn level, worked out once per pixel.
struct Moves {
    std::vector<uint8_t> Open;       // bit d - 1: a step in direction d is allowed
    std::vector<uint8_t> Free;       // the box fits here
    std::vector<int8_t> Teleporter;  // the teleporter under the box (index), or -1
    std::vector<std::pair<int, int>> Teleporters;
};

Moves MovesOf(const Level& level, const TilePixels& tiles, bool openBreakables) {
    Page page = DrawPage(level, tiles, openBreakables);
    Moves moves;
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c)
            if (level.Cells[r][c] == CodeTeleporter) moves.Teleporters.push_back({c, r});
    std::vector<int8_t> cellTeleporter(LevelRows * LevelColumns + LevelColumns + 1, -1);
    for (size_t i = 0; i < moves.Teleporters.size(); ++i)
        cellTeleporter[moves.Teleporters[i].second * LevelColumns + moves.Teleporters[i].first] =
            static_cast<int8_t>(i);
    moves.Open.assign(Spots, 0);
    moves.Free.assign(Spots, 0);
    moves.Teleporter.assign(Spots, -1);
    for (int y = 0; y <= MaxY; ++y)
        for (int x = 0; x <= MaxX; ++x) {
            int spot = y * (MaxX + 1) + x;
            moves.Free[spot] = !page.BoxBlocked(x, y);
            for (int d = 1; d <= 4; ++d)
                if (!page.Blocked(x, y, d)) moves.Open[spot] |= static_cast<uint8_t>(1 << (d - 1));
            // The game scans the box row by row for the first teleporter cell.
            for (int dy = 0; dy < 8 && moves.Teleporter[spot] < 0; dy += 7)
                for (int dx = 0; dx < 8 && moves.Teleporter[spot] < 0; dx += 7) {
                    int c = (x + dx) / 8, r = (y + dy) / 8;
                    if (c < LevelColumns && r < LevelRows)
                        moves.Teleporter[spot] = cellTeleporter[r * LevelColumns + c];
                }
        }
    return moves;
}

// A figure's position is exact across its run when a wall or the walls of a
// one-cell passage put it there (at a start cell, after a teleport, standing
// against a wall); a position reached by timing a key press is known only to
// a pixel or so. A step needs the leading edge open at the figure's position
// and, where the position across the step is not exact, at its neighbours
// too (or the neighbours must be places the box cannot be).
Reach Search(const Moves& moves, int startColumn, int startRow) {
    // State: position, motion (0 standing, 1..4 running), teleport lock, and
    // whether x and y are exact.
    auto key = [](int spot, int motion, int lock, int exactX, int exactY) {
        return (((spot * 5 + motion) * 2 + lock) * 2 + exactX) * 2 + exactY;
    };
    std::vector<uint8_t> seen(static_cast<size_t>(Spots) * 40, 0);
    std::vector<int> queue;
    Reach reach;
    reach.At.assign(Spots, 0);
    auto arrive = [&](int x, int y, int motion, int lock, int exactX, int exactY) {
        int spot = y * (MaxX + 1) + x;
        int entered = moves.Teleporter[spot];
        if (lock == 0 && entered >= 0 && moves.Teleporters.size() > 1) {
            int target = entered == 0 ? 1 : 0;  // the first teleporter that is not this one
            x = 8 * moves.Teleporters[target].first;
            y = 8 * moves.Teleporters[target].second;
            spot = y * (MaxX + 1) + x;
            motion = 0;
            lock = 1;
            exactX = exactY = 1;
        }
        if (lock == 1 && moves.Teleporter[spot] < 0) lock = 0;
        int k = key(spot, motion, lock, exactX, exactY);
        if (seen[k]) return;
        seen[k] = 1;
        reach.At[spot] = 1;
        queue.push_back(k);
    };
    auto open = [&](int x, int y, int d) { return (moves.Open[y * (MaxX + 1) + x] >> (d - 1)) & 1; };
    auto free = [&](int x, int y) {
        return x >= 0 && y >= 0 && x <= MaxX && y <= MaxY && moves.Free[y * (MaxX + 1) + x];
    };
    // Could the figure be at (x, y) instead, when it goes on in direction d?
    // Only where it fits, and on a run only if it fitted one step back too.
    auto sideOpen = [&](int x, int y, int d, bool running) {
        if (!free(x, y) || (running && !free(x - Dx[d], y - Dy[d]))) return true;
        return open(x, y, d) != 0;
    };
    arrive(8 * startColumn, 8 * startRow, 0, 0, 1, 1);
    for (size_t next = 0; next < queue.size(); ++next) {
        int k = queue[next];
        int exactY = k % 2, exactX = (k / 2) % 2, lock = (k / 4) % 2, motion = (k / 8) % 5, spot = k / 40;
        int x = spot % (MaxX + 1), y = spot / (MaxX + 1);
        for (int d = 1; d <= 4; ++d) {
            bool across = Dx[d] ? exactY : exactX;
            bool running = d == motion;
            bool can =
                open(x, y, d) && (across || (Dx[d] ? sideOpen(x, y - 1, d, running) && sideOpen(x, y + 1, d, running)
                                                   : sideOpen(x - 1, y, d, running) && sideOpen(x + 1, y, d, running)));
            if (!can) {
                // Running into a wall: the figure stands, exact along its run.
                if (d == motion) arrive(x, y, 0, lock, Dx[d] ? 1 : exactX, Dx[d] ? exactY : 1);
                continue;
            }
            int nx = x + Dx[d], ny = y + Dy[d];
            Wrap(nx, ny);
            arrive(nx, ny, d, lock, Dx[d] ? 0 : exactX, Dx[d] ? exactY : 0);
        }
    }
    return reach;
}

}  // namespace

TilePixels TilePixelsFromSheet(const Image& sheet) {
    TilePixels tiles;
    for (int code = 17; code <= 101; ++code) {
        Rect r = TileRect(code);
        for (int i = 0; i < 64; ++i) tiles.Pixels[code][i] = GetPixel(sheet, r.X + i % 8, r.Y + i / 8);
    }
    return tiles;
}

Reach ReachableFrom(const Level& level, const TilePixels& tiles, int startColumn, int startRow, bool openBreakables) {
    return Search(MovesOf(level, tiles, openBreakables), startColumn, startRow);
}

bool IsPlainCell(int code) { return code <= 16 || (code >= CodeEnergy && code <= CodeBreakableLast); }

bool TouchesCell(const Reach& reach, int column, int row) {
    for (int y = std::max(0, 8 * row - 7); y <= std::min(MaxY, 8 * row + 7); ++y)
        for (int x = std::max(0, 8 * column - 7); x <= std::min(MaxX, 8 * column + 7); ++x)
            if (reach.At[y * (MaxX + 1) + x]) return true;
    return false;
}

std::vector<std::string> CheckLevel(const Level& level, const TilePixels& tiles) {
    std::vector<std::string> problems;
    if (level.TimeLimit < 60 || level.TimeLimit > 200)
        problems.push_back("time limit " + std::to_string(level.TimeLimit) + " is outside 60..200");
    int starts[5][2], startCount[5] = {};
    std::vector<std::pair<int, int>> gems, pickups;
    int teleporterCount = 0;
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c) {
            int code = level.Cells[r][c];
            if (code >= 1 && code <= 16) {
                int player = (code - 1) / 4 + 1;
                starts[player][0] = c;
                starts[player][1] = r;
                ++startCount[player];
            } else if (code == CodeGem) {
                gems.push_back({c, r});
            } else if (code >= CodeEnergy && code <= 96) {
                pickups.push_back({c, r});
            } else if (code == CodeTeleporter) {
                ++teleporterCount;
            } else if (code > 101) {
                problems.push_back("cell (" + std::to_string(c + 1) + ", " + std::to_string(r + 1) + ") holds code " +
                                   std::to_string(code));
            }
        }
    if (gems.empty() || gems.size() > 50)
        problems.push_back(std::to_string(gems.size()) + " gem places (1..50 wanted)");
    if (teleporterCount == 1) problems.push_back("a single teleporter leads nowhere");
    // Neighbouring teleporters would make the destination depend on how a
    // figure stands on them.
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c)
            for (int dr = 0; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr || dc > 0) && r + dr < LevelRows && c + dc >= 0 && c + dc < LevelColumns &&
                        level.Cells[r][c] == CodeTeleporter && level.Cells[r + dr][c + dc] == CodeTeleporter)
                        problems.push_back("teleporters touch at (" + std::to_string(c + 1) + ", " +
                                           std::to_string(r + 1) + ")");
    for (int player = 1; player <= 4; ++player)
        if (startCount[player] != 1)
            problems.push_back("player " + std::to_string(player) + " has " + std::to_string(startCount[player]) +
                               " start cells");
    if (!problems.empty()) return problems;
    bool walkedOn[LevelRows][LevelColumns] = {};
    for (int player = 1; player <= 4; ++player) {
        std::string who = "player " + std::to_string(player);
        Reach walk = ReachableFrom(level, tiles, starts[player][0], starts[player][1], false);
        for (auto [c, r] : gems)
            if (!TouchesCell(walk, c, r))
                problems.push_back(who + " cannot reach the gem place at (" + std::to_string(c + 1) + ", " +
                                   std::to_string(r + 1) + ")");
        // Prizes behind breakable walls count when shooting opens the way.
        Reach blasting = ReachableFrom(level, tiles, starts[player][0], starts[player][1], true);
        for (auto [c, r] : pickups)
            if (!TouchesCell(walk, c, r) && !TouchesCell(blasting, c, r))
                problems.push_back(who + " cannot reach the pick-up at (" + std::to_string(c + 1) + ", " +
                                   std::to_string(r + 1) + ")");
        for (int r = 0; r < LevelRows; ++r)
            for (int c = 0; c < LevelColumns; ++c) walkedOn[r][c] = walkedOn[r][c] || TouchesCell(blasting, c, r);
    }
    // A figure leaves a blank tile where it stood, which would wipe out any
    // art drawn there.
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c)
            if (walkedOn[r][c] && !IsPlainCell(level.Cells[r][c]))
                problems.push_back("a figure can walk over the art of tile " + std::to_string(level.Cells[r][c]) +
                                   " at (" + std::to_string(c + 1) + ", " + std::to_string(r + 1) + ")");
    return problems;
}

}  // namespace datagen
