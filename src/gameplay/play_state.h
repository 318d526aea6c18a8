// The state of one game: players, level progress, flashes.
#pragma once
#include <cstdint>

// The game's four directions, numbered so everywhere: players, shots, start
// cells, the rows of the player images.
enum Direction : int16_t { DirectionUp = 1, DirectionRight, DirectionDown, DirectionLeft };

struct PlayerState {
    int16_t energy;
    int16_t weapon;
    int16_t ammo;
    int16_t score;
    Direction direction;
    int16_t speed;
    int16_t animationFrame;  // 1..2
    int16_t x, y;
    uint8_t dead;
    int16_t deathFrame;
    uint8_t stunned;
    int16_t stunTimer;
    uint8_t shielded;
    int16_t shieldTimer;
    uint8_t teleportLock;
};

extern PlayerState Players[5];  // 1-based
extern int16_t LevelNumber, EpisodeNumber;
extern int16_t FrameCounter, SecondsElapsed;
extern bool GameOverFlag, EpisodeDoneFlag;
extern int16_t WhiteFlash, YellowFlash;
extern int16_t CurrentGem;
