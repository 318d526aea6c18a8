// The players between two frames: movement and what blocks it, what lies
// under them, drawing them on page 1 and their signal colours.
#pragma once
#include <cstdint>

#include "gameplay/play_state.h"

constexpr int MaxPlayerX = 310, MaxPlayerY = 168;
constexpr int16_t TeleporterCode = 98;

// Each frame, for a living player: up to speed one-pixel steps, the speed
// growing to 3, then the wrap at the edges.
void MovePlayer(int k);
// Whether player k's next one-pixel step in direction d is blocked by a wall
// (page 1 colours, with the look-ahead across the edges) or another player.
bool IsBlocked(int k, Direction d);
// Whether any pixel of the 8 x 8 box at (x, y) on page 1 is a wall.
bool BoxBlocked(int x, int y);

// Each frame, after MovePlayer: the gem, a teleporter and the pick-ups
// under player k's box.
void TakePickups(int k);
// Each frame after the moves: a lock ends once its player has left every
// teleporter cell.
void ReleaseTeleportLocks();

// Each frame, before the copy to the screen and after it: players and their
// death animations on page 1.
void DrawPlayers();
void ErasePlayers();

// Energy 0, dead, death animation from frame 1, stopped. Used by the shots
// and blasts.
void KillPlayer(int k);

// At the end of each frame: palette entry 248 - k shows a stun or a shield
// while it lasts, and its timer runs down.
enum PlayerSignal { StunSignal, ShieldSignal };
void ApplyPlayerPalette(PlayerSignal signal);
