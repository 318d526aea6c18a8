#pragma once
// One whole game, from the episode question to the fade after its end; the
// game-over screen is the caller's.
void PlayGame();
