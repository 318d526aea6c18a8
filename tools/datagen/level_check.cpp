#include "level_check.h"

#include <algorithm>
#include "sheet_layout.h"

namespace datagen {

namespace {

constexpr int MaxX = 310, MaxY = 168, Spots = (MaxX + 1) * (MaxY + 1);
const int Dx[5] = {0, 0, 1, 0, -1}, Dy[5] = {0, -1, 0, 1, 0};

// The play-area page that the level draws, reduced to what movement asks:
// how many wall pixels lie in a rectangle (four look-ups in running sums).
class WallPixels {
  public:
    explicit WallPixels(const std::vector<uint8_t>& page) : Sum(Width1 * (Height + 1), 0) {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                Sum[(y + 1) * Width1 + x + 1] = Sum[y * Width1 + x + 1] + Sum[(y + 1) * Width1 + x] -
                                                Sum[y * Width1 + x] + (page[y * Width + x] >= WallColourThreshold);
    }
    // Wall pixels in the w x h rectangle at (x, y); off the page is open.
    bool Any(int x, int y, int w, int h) const {
        int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, Width), y1 = std::min(y + h, Height);
        if (x0 >= x1 || y0 >= y1) return false;
        return Sum[y1 * Width1 + x1] - Sum[y0 * Width1 + x1] - Sum[y1 * Width1 + x0] + Sum[y0 * Width1 + x0] > 0;
    }
    bool BoxBlocked(int x, int y) const { return Any(x, y, 8, 8); }
    // The game's test for one pixel step, other players aside.
    bool Blocked(int x, int y, int d) const {
        // A step off an edge first needs room for the box at the far edge.
        if (d == 1 && y <= 0) {
            if (BoxBlocked(x, MaxY)) return true;
            y = MaxY;
        }
        if (d == 2 && x >= MaxX) {
            if (BoxBlocked(0, y)) return true;
            x = 0;
        }
        if (d == 3 && y >= MaxY) {
            if (BoxBlocked(x, 0)) return true;
            y = 0;
        }
        if (d == 4 && x <= 0) {
            if (BoxBlocked(MaxX, y)) return true;
            x = MaxX;
        }
        if (d == 1) return Any(x, y - 1, 8, 1);
        if (d == 2) return Any(x + 8, y, 1, 8);
        if (d == 3) return Any(x, y + 8, 8, 1);
        return Any(x - 1, y, 1, 8);
    }

  private:
    static constexpr int Width = 320, Height = 200, Width1 = Width + 1;
    std::vector<int> Sum;
};

std::vector<uint8_t> DrawPage(const Level& level, const TilePixels& tiles, bool openBreakables) {
    std::vector<uint8_t> page(320 * 200, 0);
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c) {
            int code = level.Cells[r][c];
            bool drawn = (code >= 17 && code <= 101 && code != CodeGem) &&
                         !(openBreakables && code >= CodeBreakableFirst && code <= CodeBreakableLast);
            if (!drawn) continue;
            for (int i = 0; i < 64; ++i) page[(8 * r + i / 8) * 320 + 8 * c + i % 8] = tiles.Pixels[code][i];
        }
    return page;
}

void Wrap(int& x, int& y) {
    if (x < 0) x = MaxX;
    if (x > MaxX) x = 0;
    if (y < 0) y = MaxY;
    if (y > MaxY) y = 0;
}

// Which steps a figure may take from one position, by how well its position
// across the step is known (see Search): bit d - 1 when exact, bit d + 3
// when known to a pixel and standing or turning, bit d + 7 when known to a
// pixel and already running that way.
constexpr int StepExact = 0, StepStanding = 4, StepRunning = 8;

// Everything the search asks of one drawn level, worked out once per pixel.
struct Moves {
    std::vector<uint16_t> Steps;
    std::vector<int8_t> Teleporter;  // the teleporter under the box (index), or -1
    std::vector<std::pair<int, int>> Teleporters;
};

Moves MovesOf(const Level& level, const TilePixels& tiles, bool openBreakables) {
    WallPixels walls(DrawPage(level, tiles, openBreakables));
    Moves moves;
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c)
            if (level.Cells[r][c] == CodeTeleporter) moves.Teleporters.push_back({c, r});
    std::vector<int8_t> cellTeleporter(LevelRows * LevelColumns + LevelColumns + 1, -1);
    for (size_t i = 0; i < moves.Teleporters.size(); ++i)
        cellTeleporter[moves.Teleporters[i].second * LevelColumns + moves.Teleporters[i].first] =
            static_cast<int8_t>(i);
    std::vector<uint8_t> open(Spots, 0), free(Spots, 0);
    moves.Teleporter.assign(Spots, -1);
    for (int y = 0; y <= MaxY; ++y)
        for (int x = 0; x <= MaxX; ++x) {
            int spot = y * (MaxX + 1) + x;
            free[spot] = !walls.BoxBlocked(x, y);
            for (int d = 1; d <= 4; ++d)
                if (!walls.Blocked(x, y, d)) open[spot] |= static_cast<uint8_t>(1 << (d - 1));
            // The game scans the box row by row for the first teleporter cell.
            for (int dy = 0; dy < 8 && moves.Teleporter[spot] < 0; dy += 7)
                for (int dx = 0; dx < 8 && moves.Teleporter[spot] < 0; dx += 7) {
                    int c = (x + dx) / 8, r = (y + dy) / 8;
                    if (c < LevelColumns && r < LevelRows)
                        moves.Teleporter[spot] = cellTeleporter[r * LevelColumns + c];
                }
        }
    auto fits = [&](int x, int y) { return x >= 0 && y >= 0 && x <= MaxX && y <= MaxY && free[y * (MaxX + 1) + x]; };
    // Could the figure be at (x, y) instead, when it goes on in direction d?
    // Only where it fits, and on a run only if it fitted one step back too.
    auto sideOpen = [&](int x, int y, int d, bool running) {
        if (!fits(x, y) || (running && !fits(x - Dx[d], y - Dy[d]))) return true;
        return ((open[y * (MaxX + 1) + x] >> (d - 1)) & 1) != 0;
    };
    moves.Steps.assign(Spots, 0);
    for (int y = 0; y <= MaxY; ++y)
        for (int x = 0; x <= MaxX; ++x) {
            int spot = y * (MaxX + 1) + x;
            for (int d = 1; d <= 4; ++d) {
                if (!((open[spot] >> (d - 1)) & 1)) continue;
                int sx = Dx[d] ? 0 : 1, sy = Dx[d] ? 1 : 0;  // the neighbours across the step
                bool standing = sideOpen(x - sx, y - sy, d, false) && sideOpen(x + sx, y + sy, d, false);
                bool running = sideOpen(x - sx, y - sy, d, true) && sideOpen(x + sx, y + sy, d, true);
                moves.Steps[spot] |=
                    static_cast<uint16_t>((1 << (StepExact + d - 1)) | (standing << (StepStanding + d - 1)) |
                                          (running << (StepRunning + d - 1)));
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
    // whether x and y are exact; the 40 states of a position are the bits
    // of one word.
    auto state = [](int motion, int lock, int exactX, int exactY) {
        return ((motion * 2 + lock) * 2 + exactX) * 2 + exactY;
    };
    std::vector<uint64_t> seen(Spots, 0);
    std::vector<uint32_t> queue;
    Reach reach;
    reach.At.assign(Spots, 0);
    // Called for every step of every state: inlined, the search is an eighth faster.
    auto arrive = [&](int x, int y, int motion, int lock, int exactX, int exactY) __attribute__((always_inline)) {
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
        uint64_t bit = uint64_t{1} << state(motion, lock, exactX, exactY);
        if (seen[spot] & bit) return;
        seen[spot] |= bit;
        reach.At[spot] = 1;
        queue.push_back(static_cast<uint32_t>(spot * 40 + state(motion, lock, exactX, exactY)));
    };
    arrive(8 * startColumn, 8 * startRow, 0, 0, 1, 1);
    for (size_t next = 0; next < queue.size(); ++next) {
        int k = static_cast<int>(queue[next]);
        int exactY = k % 2, exactX = (k / 2) % 2, lock = (k / 4) % 2, motion = (k / 8) % 5, spot = k / 40;
        int x = spot % (MaxX + 1), y = spot / (MaxX + 1);
        unsigned steps = moves.Steps[spot];
        for (int d = 1; d <= 4; ++d) {
            bool across = Dx[d] ? exactY : exactX;
            int kind = across ? StepExact : d == motion ? StepRunning : StepStanding;
            if (!((steps >> (kind + d - 1)) & 1)) {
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
    // Without breakable walls, shooting opens nothing: one search serves both.
    bool breakables = false;
    for (const auto& row : level.Cells)
        for (uint8_t code : row) breakables = breakables || (code >= CodeBreakableFirst && code <= CodeBreakableLast);
    Moves walking = MovesOf(level, tiles, false), shooting = breakables ? MovesOf(level, tiles, true) : Moves{};
    for (int player = 1; player <= 4; ++player) {
        std::string who = "player " + std::to_string(player);
        Reach walk = Search(walking, starts[player][0], starts[player][1]);
        for (auto [c, r] : gems)
            if (!TouchesCell(walk, c, r))
                problems.push_back(who + " cannot reach the gem place at (" + std::to_string(c + 1) + ", " +
                                   std::to_string(r + 1) + ")");
        // Prizes behind breakable walls count when shooting opens the way.
        Reach blasting = breakables ? Search(shooting, starts[player][0], starts[player][1]) : walk;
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
