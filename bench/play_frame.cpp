// The cost of one play frame on the headless backend: four players steering
// and firing on a busy level (walls, destructible walls, pick-ups,
// teleporters, unreachable gems), one key a frame, no pacing wait. Prints the
// median and the 99th percentile in microseconds per frame.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "gameplay/level.h"
#include "gameplay/play_frame.h"
#include "gameplay/play_state.h"
#include "gameplay/shots.h"
#include "graphics/pages.h"
#include "platform/headless/headless.h"
#include "services/game_state.h"
#include "services/image_sets.h"

namespace {

constexpr int Frames = 20000;
constexpr int FramesPerLevel = 500;  // a fresh level before everyone is dead

// Walls in colour 200 and more, as the real sheet has them; the rest below.
void FillImageSets() {
    for (int i = 1; i <= 32; ++i) std::memset(PlayerImages[i], 60 + i, 64);
    for (int code = 17; code <= 101; ++code)
        std::memset(TileImages[code - 16], code <= 88 ? 200 : code <= 98 ? 150 : 210, 64);
    std::memset(BlankTile, 0, 64);
    for (int i = 1; i <= 8; ++i) std::memset(ExplosionImages[i], 90 + i, 64);
}

// A border, broken rows of walls, destructible walls, pick-ups of every kind,
// teleporters, ten gems walled in, and the four start cells.
void WriteBusyLevel() {
    for (int row = 1; row <= GridRows; ++row)
        for (int column = 1; column <= GridColumns; ++column) {
            int16_t code = 0;
            if (row == 1 || row == GridRows || column == 1 || column == GridColumns)
                code = 17;
            else if (row % 4 == 0 && column % 7 != 3)
                code = int16_t(column % 5 == 0 ? 99 : 17 + column % 40);
            else if (row % 4 == 2 && column % 6 == 1)
                code = int16_t(89 + (column / 6) % 8);
            else if (row % 4 == 2 && column % 11 == 5)
                code = 98;
            Cell(column, row) = code;
        }
    for (int gem = 0; gem < 10; ++gem) {
        int column = 3 + 3 * gem, row = 20;
        Cell(column, row) = 97;
        Cell(column - 1, row) = Cell(column + 1, row) = Cell(column, row - 1) = 17;
    }
    Cell(3, 3) = 2;
    Cell(38, 3) = 8;
    Cell(3, 18) = 9;
    Cell(38, 18) = 16;
    TimeLimit = 200;
    WriteLevelFile("level1.dat", 1);
}

// Each player steers now and then and fires often; one key a frame.
const Keystroke KeyCycle[] = {
    {'q', 16}, {'o', 24}, {' ', 57}, {'7', 8}, {'d', 32}, {';', 39},  {0, 72}, {'8', 72},
    {'q', 16}, {'o', 24}, {' ', 57}, {'7', 8}, {'s', 31}, {'l', 38},  {0, 77}, {'4', 75},
    {'q', 16}, {'o', 24}, {' ', 57}, {'7', 8}, {'a', 30}, {'p', 25},  {0, 80}, {'6', 77},
    {'q', 16}, {'o', 24}, {' ', 57}, {'7', 8}, {'w', 17}, {'\'', 40}, {0, 75}, {'5', 76},
};

}  // namespace

int main() {
    char folderTemplate[] = "/tmp/play_frame_XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (!folder) return 1;
    std::filesystem::current_path(folder);
    HeadlessReset();
    if (!InitGraphics(2)) return 1;
    FillImageSets();
    WriteBusyLevel();
    SeedRandom(12345);
    PlayerCount = 4;
    SlowdownMode = true;  // with SlowdownDelay 0: no pacing wait
    SlowdownDelay = 0;
    EpisodeNumber = 1;

    std::vector<double> micros;
    micros.reserve(Frames);
    long shotsInFlight = 0, playersAlive = 0;
    for (int frame = 0; frame < Frames; ++frame) {
        if (frame % FramesPerLevel == 0) {
            LevelNumber = 1;
            GameOverFlag = false;
            if (StartLevel()) return 1;
        }
        HeadlessPushKey(KeyCycle[frame % (sizeof KeyCycle / sizeof KeyCycle[0])]);
        auto start = std::chrono::steady_clock::now();
        PlayFrame();
        EndFrame();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        for (int s = 1; s <= MaxShots; ++s) shotsInFlight += ShotTable[s].active;
        for (int k = 1; k <= 4; ++k) playersAlive += !Players[k].dead;
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);

    std::sort(micros.begin(), micros.end());
    std::printf(
        "play frame, 4 players moving and firing, %d frames (on average %.1f players alive, %.1f shots "
        "in flight)\n",
        Frames, double(playersAlive) / Frames, double(shotsInFlight) / Frames);
    std::printf("median: %.1f us per frame (goal: at most 50)\n", micros[micros.size() / 2]);
    std::printf("99th percentile: %.1f us per frame\n", micros[micros.size() * 99 / 100]);
    return 0;
}
