// Player movement, walls and the players on page 1.
#include "gameplay/players.h"
#include "gameplay/play_area.h"
#include "gameplay/play_state.h"
#include "graphics/pages.h"
#include "services/game_state.h"
#include "services/image_sets.h"

namespace {

void StepOnePixel(Direction d, int& x, int& y) {
    switch (d) {
    case DirectionUp: y--; break;
    case DirectionRight: x++; break;
    case DirectionDown: y++; break;
    case DirectionLeft: x--; break;
    }
}

// A dead player's explosion shows for death frames 1..8.
bool DeathShowing(const PlayerState& player) { return player.dead && player.deathFrame >= 1 && player.deathFrame < 9; }

bool BoxesOverlap(int ax, int ay, int bx, int by) {
    return ax <= bx + 7 && bx <= ax + 7 && ay <= by + 7 && by <= ay + 7;
}

// The row or column of pixels that the box at (x, y) enters by one step in d.
bool LeadingEdgeBlocked(Direction d, int x, int y) {
    for (int n = 0; n < 8; ++n) {
        bool wall = d == DirectionUp      ? IsWallPixel(x + n, y - 1)
                    : d == DirectionRight ? IsWallPixel(x + 8, y + n)
                    : d == DirectionDown  ? IsWallPixel(x + n, y + 8)
                                          : IsWallPixel(x - 1, y + n);
        if (wall) return true;
    }
    return false;
}

}  // namespace

bool BoxBlocked(int x, int y) {
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            if (IsWallPixel(x + j, y + i)) return true;
    return false;
}

bool IsBlocked(int k, Direction d) {
    int ax = Players[k].x, ay = Players[k].y;
    bool blocked = false;
    // At an edge the step leads onto the far side, so the box there counts.
    if (d == DirectionUp && ay <= 0) {
        ay = MaxPlayerY;
        blocked = BoxBlocked(ax, ay);
    } else if (d == DirectionRight && ax >= MaxPlayerX) {
        ax = 0;
        blocked = BoxBlocked(ax, ay);
    } else if (d == DirectionDown && ay >= MaxPlayerY) {
        ay = 0;
        blocked = BoxBlocked(ax, ay);
    } else if (d == DirectionLeft && ax <= 0) {
        ax = MaxPlayerX;
        blocked = BoxBlocked(ax, ay);
    }
    if (LeadingEdgeBlocked(d, ax, ay)) blocked = true;
    StepOnePixel(d, ax, ay);
    for (int p = 1; p <= 4; ++p)
        if (p != k && !Players[p].dead && BoxesOverlap(ax, ay, Players[p].x, Players[p].y)) blocked = true;
    return blocked;
}

void MovePlayer(int k) {
    PlayerState& player = Players[k];
    if (!player.stunned && player.speed != 0) {
        for (int n = player.speed; n > 0; --n) {
            if (IsBlocked(k, player.direction)) {
                player.speed = 0;
                break;
            }
            int x = player.x, y = player.y;
            StepOnePixel(player.direction, x, y);
            player.x = int16_t(x);
            player.y = int16_t(y);
        }
        // A player stopped by a wall has speed 1 again and presses on.
        if (player.speed < 3) player.speed++;
    }
    if (player.x < 0)
        player.x = MaxPlayerX;
    else if (player.x > MaxPlayerX)
        player.x = 0;
    if (player.y < 0)
        player.y = MaxPlayerY;
    else if (player.y > MaxPlayerY)
        player.y = 0;
}

void KillPlayer(int k) {
    PlayerState& player = Players[k];
    player.energy = 0;
    player.dead = 1;
    player.deathFrame = 1;
    player.speed = 0;
}

void ReleaseTeleportLocks() {
    for (int k = 1; k <= PlayerCount; ++k)
        if (Players[k].teleportLock && !BoxTouchesCode(Players[k].x, Players[k].y, TeleporterCode))
            Players[k].teleportLock = 0;
}

void DrawPlayers() {
    ActivePage = PlayAreaPage;
    for (int k = 1; k <= PlayerCount; ++k) {
        const PlayerState& player = Players[k];
        if (!player.dead) {
            int image = 8 * (k - 1) + 2 * (player.direction - 1) + player.animationFrame;
            if (image >= 1 && image <= 32) PutImage(player.x, player.y, 8, 8, PlayerImages[image]);
        } else if (DeathShowing(player)) {
            PutImage(player.x, player.y, 8, 8, ExplosionImages[player.deathFrame]);
            // The red flash of a death gives way to a white flash in progress.
            if (WhiteFlash == 0) SetPaletteEntry(0, uint8_t(64 - 8 * player.deathFrame), 0, 0);
        }
    }
}

void ErasePlayers() {
    ActivePage = PlayAreaPage;
    for (int k = 1; k <= PlayerCount; ++k) {
        PlayerState& player = Players[k];
        if (!player.dead || DeathShowing(player)) PutImage(player.x, player.y, 8, 8, BlankTile);
        if (DeathShowing(player)) player.deathFrame++;
    }
}

void ApplyPlayerPalette(PlayerSignal signal) {
    for (int k = 1; k <= PlayerCount; ++k) {
        PlayerState& player = Players[k];
        uint8_t& on = signal == StunSignal ? player.stunned : player.shielded;
        int16_t& timer = signal == StunSignal ? player.stunTimer : player.shieldTimer;
        if (!on) continue;
        uint8_t entry = uint8_t(248 - k);
        // A light grey: the outline must stand out on the black floor. The
        // instruction pages show both outlines in these colours.
        if (signal == StunSignal)
            SetPaletteEntry(entry, 50, 50, 50);
        else
            SetPaletteEntry(entry, 0, 0, 55);
        if (--timer <= 0) {
            timer = 0;
            on = 0;
            SetPaletteEntry(entry, 0, 0, 0);
        }
    }
}
