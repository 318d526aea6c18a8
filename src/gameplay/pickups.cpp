// What lies under a player: the gem, teleporters and the pick-ups.
#include "gameplay/level.h"
#include "gameplay/play_area.h"
#include "gameplay/play_state.h"
#include "gameplay/players.h"
#include "gameplay/prompts.h"
#include "graphics/pages.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "services/sounds.h"
#include "sound/kit.h"

namespace {

// Scans the 8 x 8 pixels of a player's box, finds the grid cell under each and acts on the current
// gem first, then on the cell's code. A gem ends by its present flag, a pick-up by zeroing its
// cell, and both are blanked on page 1, from which the next frame's screen is copied. A teleporter
// stays in the grid, so a lock on the player keeps it from acting again.
constexpr int16_t EnergyCode = 89, ShieldCode = 90, LastPickupCode = 97;
constexpr int16_t ShieldFrames = 173;

void TakeGem(int k) {
    GemPlace& gem = GemList[CurrentGem];
    PlaySample(1, GameSample("M7.AFS"));
    gem.present = 0;
    DrawCellImage(gem.column, gem.row, BlankTile);
    // Blanked on page 0 too, so the gem leaves the screen before the next frame's copy.
    ActivePage = 0;
    PutImage(int16_t(8 * (gem.column - 1)), int16_t(8 * (gem.row - 1)), 8, 8, BlankTile);
    Players[k].score = int16_t(Players[k].score + 200);
    DrawStatusPanel();
    // With no gem left the loop below would never end; PlayFrame then finishes the level.
    if (!AnyGemPresent()) return;
    do CurrentGem = int16_t(Random(GemCount) + 1);
    while (!GemList[CurrentGem].present);
}

bool CellOccupied(int column, int row) {
    // Cell 3 covers pixels 16..23: a player at x = 9 reaches 16 and overlaps, one at x = 8 ends at
    // 15 and does not.
    int cx = 8 * (column - 1), cy = 8 * (row - 1);
    for (int p = 1; p <= 4; ++p) {
        const PlayerState& player = Players[p];
        if (!player.dead && player.x <= cx + 7 && cx <= player.x + 7 && player.y <= cy + 7 && cy <= player.y + 7)
            return true;
    }
    return false;
}

// The search starts at the top-left every time: the first free teleporter in
// reading order other than the one entered.
void Teleport(int k, int fromColumn, int fromRow) {
    for (int row = 1; row <= GridRows; ++row)
        for (int column = 1; column <= GridColumns; ++column) {
            if (Cell(column, row) != TeleporterCode || (column == fromColumn && row == fromRow) ||
                CellOccupied(column, row))
                continue;
            PlaySample(2, GameSample("M6.AFS"));
            PlayerState& player = Players[k];
            player.x = int16_t(8 * (column - 1));
            player.y = int16_t(8 * (row - 1));
            // Without the lock, pixels still to be scanned would find the new teleporter and send
            // the player on.
            player.teleportLock = 1;
            player.speed = 0;
            return;
        }
}

// Weapon pick-ups by code 91..96: the weapon and its shots (added when it is
// already held; weapon 1 always has 99).
struct WeaponPickup {
    int16_t weapon, shots;
};
constexpr WeaponPickup WeaponPickups[6] = {{1, 99}, {2, 10}, {3, 5}, {6, 1}, {5, 3}, {4, 1}};

void TakePickup(int k, int16_t code) {
    PlayerState& player = Players[k];
    if (code == EnergyCode) {
        if (player.energy < 100) player.energy = int16_t(player.energy + 50 > 100 ? 100 : player.energy + 50);
        PlaySample(1, GameSample("M2.AFS"));
    } else if (code == ShieldCode) {
        PlaySample(1, GameSample("M4.AFS"));
        // A second shield restarts the count, which ApplyPlayerPalette lowers by one each time it
        // runs.
        player.shieldTimer = ShieldFrames;
        player.shielded = 1;
    } else if (code >= 91 && code <= 96) {
        const WeaponPickup& pickup = WeaponPickups[code - 91];
        // Code 92 is weapon 2: a holder with 4 shots left gets 14, anyone else swaps weapon and
        // starts with 10.
        if (pickup.weapon != 1 && player.weapon == pickup.weapon) {
            player.ammo = int16_t(player.ammo + pickup.shots);
        } else {
            player.weapon = pickup.weapon;
            player.ammo = pickup.shots;
        }
    }
    DrawStatusPanel();
}

}  // namespace

void TakePickups(int k) {
    ActivePage = PlayAreaPage;
    for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx) {
            // A teleport moves the player: the pixels left use the new position.
            int column, row;
            if (!CellUnderPixel(Players[k].x + dx, Players[k].y + dy, column, row)) continue;
            if (CurrentGem >= 1 && CurrentGem <= MaxGems && GemList[CurrentGem].present &&
                GemList[CurrentGem].column == column && GemList[CurrentGem].row == row)
                TakeGem(k);
            int16_t code = Cell(column, row);
            if (code == TeleporterCode && !Players[k].teleportLock) Teleport(k, column, row);
            if (code >= EnergyCode && code <= LastPickupCode) {
                // Cleared at the first touch, since more pixels of the box may lie on this cell
                // and would take it again.
                Cell(column, row) = 0;
                DrawCellImage(column, row, BlankTile);
                TakePickup(k, code);
            }
        }
}
