// Shots, their hits, the blasts and the explosion left where a destructible
// wall is shot away.
#pragma once
#include <cstdint>

#include "gameplay/play_state.h"

constexpr int MaxShots = 50;
constexpr int MaxImpacts = 10;

struct Shot {
    uint8_t active;
    int16_t x, y;  // the head pixel
    Direction direction;
    int16_t speed;
    int16_t owner;
    int16_t kind;          // the owner's weapon when fired, 1..6
    int16_t saveX, saveY;  // top-left of the 3 x 3 area saved when drawn
    uint8_t saved[9];
};
extern Shot ShotTable[MaxShots + 1];  // 1-based

struct Impact {
    int16_t counter;  // 0 free, else 8..1
    int16_t x, y;
};
extern Impact ImpactTable[MaxImpacts + 1];  // 1-based

// What each weapon's shots do, by kind 1..6.
struct WeaponRule {
    int16_t speed;
    const char* fireSample;
    const char* hitSample;
    int16_t damage;
    int16_t scoreIfSurvives;
    int16_t scoreIfKills;
    bool deathSample;  // "M12.AFS" when the direct hit kills
    bool breaksWalls;  // removes destructible walls (codes 99..101)
};
extern const WeaponRule WeaponRules[7];

// Frees every shot slot (level start).
void ClearShots();
// On player k's fire key: a shot of his weapon from the front of his box,
// unless he is stunned or dead, has no ammunition, or every slot is busy.
void FireShot(int k);
// Each frame, after the shots and players are erased: every shot one pixel at
// a time, up to its speed, until it strikes a wall or a player.
void MoveShots();
// A shot of this kind and owner, with its head at (shotX, shotY), has hit the
// victim.
void ShotHitsPlayer(int victim, int kind, int owner, int shotX, int shotY);
// Each frame, before the copy to the screen and after it: shots on page 1
// over a saved background.
void DrawShots();
void EraseShots();

// A disc of radius R blacked out around (x, y) on page 1, damaging every
// unshielded living player inside by D; the owner scores for each.
void Blast(int x, int y, int radius, int damage, int owner);
// The weapon-6 blast: a white flash, "H3.AFS" and a disc of radius 60.
void BigBlast(int x, int y, int owner);

// Frees every impact slot (level start).
void ClearImpacts();
// An explosion animation at the cell; dropped when all slots are busy.
void StartImpact(int column, int row);
// Each frame, before the players are drawn: the next picture of every running
// impact.
void AdvanceImpacts();
