// The state of one game.
#include "gameplay/play_state.h"

PlayerState Players[5];
int16_t LevelNumber, EpisodeNumber;
int16_t FrameCounter, SecondsElapsed;
bool GameOverFlag, EpisodeDoneFlag;
int16_t WhiteFlash, YellowFlash;
int16_t CurrentGem;
