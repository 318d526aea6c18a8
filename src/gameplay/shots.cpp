// Firing, moving and hitting with shots.
#include "gameplay/shots.h"
#include "gameplay/level.h"
#include "gameplay/play_area.h"
#include "gameplay/play_state.h"
#include "gameplay/players.h"
#include "gameplay/prompts.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "services/sounds.h"
#include "sound/kit.h"

Shot ShotTable[MaxShots + 1];

namespace {

constexpr int MaxShotX = 319, MaxShotY = 178;

bool ValidKind(int kind) { return kind >= 1 && kind <= 6; }

// Moves the head one pixel and wraps at the edges of the play area. FireShot may leave a head just
// outside: a player at y 0 firing up gives y -1, the next step makes it -2, and the wrap puts it
// on 178 before MoveShots tests any pixel.
void StepShot(Shot& shot) {
    switch (shot.direction) {
    case DirectionUp:
        if (--shot.y < 0) shot.y = MaxShotY;
        break;
    case DirectionRight:
        if (++shot.x > MaxShotX) shot.x = 0;
        break;
    case DirectionDown:
        if (++shot.y > MaxShotY) shot.y = 0;
        break;
    case DirectionLeft:
        if (--shot.x < 0) shot.x = MaxShotX;
        break;
    }
}

// Expects a head resting on a wall pixel and a valid kind, since the kind indexes WeaponRules.
// Kinds 5 and 6 explode against any wall, but only a cell with code 99..101 is removed.
void StrikeWall(const Shot& shot) {
    if (shot.kind == 5) {
        Blast(shot.x, shot.y, 20, 45, shot.owner);
        PlaySample(2, GameSample("H2.AFS"));
        DrawStatusPanel();
        YellowFlash = 9;
    } else if (shot.kind == 6) {
        BigBlast(shot.x, shot.y, shot.owner);
        DrawStatusPanel();
    }
    int column, row;
    // CellUnderPixel must succeed before column and row are used, as they start uninitialised.
    if (!WeaponRules[shot.kind].breaksWalls || !CellUnderPixel(shot.x, shot.y, column, row)) return;
    int16_t& code = Cell(column, row);
    if (code < 99 || code > 101) return;
    DrawCellImage(column, row, BlankTile);
    code = 0;
    StartImpact(column, row);
}

// The lowest-numbered living player whose box holds the pixel; 0 for none.
int PlayerAt(int x, int y) {
    for (int p = 1; p <= PlayerCount; ++p) {
        const PlayerState& player = Players[p];
        // The box is 8 x 8 with both ends included: x 40 covers pixels 40..47. The shot's owner is
        // not excluded.
        if (!player.dead && x >= player.x && y >= player.y && x <= player.x + 7 && y <= player.y + 7) return p;
    }
    return 0;
}

}  // namespace

void ClearShots() {
    for (int s = 1; s <= MaxShots; ++s) ShotTable[s] = Shot{0, 0, 0, DirectionUp, 0, 0, 0, 0, 0, {}};
}

void FireShot(int k) {
    int s = 1;
    while (s <= MaxShots && ShotTable[s].active) ++s;
    const PlayerState& player = Players[k];
    // A full table leaves s at MaxShots + 1, so this test must come before ShotTable[s] is
    // touched. ValidKind likewise guards the WeaponRules lookup below.
    if (player.stunned || s > MaxShots || player.ammo <= 0 || player.dead || !ValidKind(player.weapon)) return;
    const WeaponRule& rule = WeaponRules[player.weapon];
    PlaySample(3, GameSample(rule.fireSample));
    Shot& shot = ShotTable[s];
    shot.active = 1;
    shot.direction = player.direction;
    shot.kind = player.weapon;
    shot.owner = int16_t(k);
    shot.speed = rule.speed;
    // The head starts on the pixel just outside the middle of the box's front.
    switch (player.direction) {
    case DirectionUp:
        shot.x = int16_t(player.x + 3);
        shot.y = int16_t(player.y - 1);
        break;
    case DirectionRight:
        shot.x = int16_t(player.x + 8);
        shot.y = int16_t(player.y + 3);
        break;
    case DirectionDown:
        shot.x = int16_t(player.x + 3);
        shot.y = int16_t(player.y + 8);
        break;
    default:
        shot.x = int16_t(player.x - 1);
        shot.y = int16_t(player.y + 3);
        break;
    }
}

void MoveShots() {
    for (int s = 1; s <= MaxShots; ++s) {
        Shot& shot = ShotTable[s];
        if (!shot.active) continue;
        // Testing after each single pixel keeps a shot of speed 8 from jumping over a thin wall or
        // the edge of a box.
        for (int n = 0; n < shot.speed; ++n) {
            StepShot(shot);
            if (IsWallPixel(shot.x, shot.y)) {
                shot.active = 0;
                StrikeWall(shot);
                break;
            }
            if (int victim = PlayerAt(shot.x, shot.y)) {
                shot.active = 0;
                ShotHitsPlayer(victim, shot.kind, shot.owner, shot.x, shot.y);
                break;
            }
        }
    }
}

void ShotHitsPlayer(int victim, int kind, int owner, int shotX, int shotY) {
    PlayerState& player = Players[victim];
    // MoveShots has already freed the slot, so a shield swallows the shot with no sound, score or
    // blast.
    if (player.shielded || !ValidKind(kind)) return;
    const WeaponRule& rule = WeaponRules[kind];
    PlaySample(2, GameSample(rule.hitSample));
    // Energy stops at 0: 25 less 20 leaves 5, while 20 less 20 gives 0 and counts as a kill.
    player.energy = int16_t(player.energy > rule.damage ? player.energy - rule.damage : 0);
    bool killed = player.energy == 0;
    if (killed) {
        KillPlayer(victim);
        if (rule.deathSample) PlaySample(2, GameSample("M12.AFS"));
    }
    // The two scores replace each other: kind 1 earns 10 if the victim survives and nothing if it
    // kills.
    Players[owner].score = int16_t(Players[owner].score + (killed ? rule.scoreIfKills : rule.scoreIfSurvives));
    if (kind == 4) {
        player.stunned = 1;
        player.stunTimer = 80;
        player.speed = 0;
    } else if (kind == 5) {
        Blast(player.x, player.y, 20, 45, owner);
        YellowFlash = 9;
    } else if (kind == 6) {
        BigBlast(shotX, shotY, owner);
    }
    // Drawn last so that the panel includes score and energy changes made by a blast.
    DrawStatusPanel();
}
