// Blasts: a black disc on page 1 that damages the players inside it.
#include <cmath>
#include "gameplay/level.h"
#include "gameplay/play_area.h"
#include "gameplay/play_state.h"
#include "gameplay/players.h"
#include "gameplay/shots.h"
#include "graphics/pages.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "services/sounds.h"
#include "sound/kit.h"

namespace {

// The pixels left..right of the row; none when right < left (the last two rows).
bool BoxOnLine(const PlayerState& player, int left, int right, int row) {
    return left <= right && player.x <= right && left <= player.x + 7 && row >= player.y && row <= player.y + 7;
}

// Floor, pick-ups and teleporters come back; walls inside the disc stay black
// and so stay open.
void RedrawOpenCells() {
    for (int row = 1; row <= GridRows; ++row)
        for (int column = 1; column <= GridColumns; ++column) {
            int code = Cell(column, row);
            if (code == 0)
                DrawCellImage(column, row, BlankTile);
            else if ((code >= 89 && code <= 96) || code == TeleporterCode)
                DrawCellImage(column, row, TileImage(code));
        }
}

}  // namespace

void Blast(int x, int y, int radius, int damage, int owner) {
    ActivePage = PlayAreaPage;
    bool hit[5] = {};
    for (int i = 1; i <= radius; ++i) {
        int h = int(std::lround(std::sqrt(double(radius * radius - i * i))));
        int top = y - i + 1, bottom = y + i - 1;
        HLine(int16_t(x - h), int16_t(x + h - 1), int16_t(top), 0);
        HLine(int16_t(x - h), int16_t(x + h - 1), int16_t(bottom), 0);
        for (int p = 1; p <= PlayerCount; ++p) {
            PlayerState& player = Players[p];
            if (player.dead || hit[p] || player.shielded) continue;
            if (!BoxOnLine(player, x - h, x + h - 1, top) && !BoxOnLine(player, x - h, x + h - 1, bottom)) continue;
            hit[p] = true;
            player.energy = int16_t(player.energy - damage);
            if (player.energy <= 0) KillPlayer(p);
            Players[owner].score = int16_t(Players[owner].score + (damage == 45 ? 70 : 160));
        }
    }
    RedrawOpenCells();
}

void BigBlast(int x, int y, int owner) {
    SetPaletteEntry(0, 63, 63, 63);
    WhiteFlash = 63;
    PlaySample(1, GameSample("H3.AFS"));
    Blast(x, y, 60, 100, owner);
}
