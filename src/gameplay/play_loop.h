#pragma once
// One whole game, from the episode question to the game-over screen.
void PlayGame();
