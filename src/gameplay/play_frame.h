// The parts of PlayGame: the game start, the level start and one frame.
// PlayGame strings them together; the frame benchmark drives them directly.
#pragma once

// Game start: scores and shields reset, the episode asked for.
void StartGame();
// Level start: players, shots and the clock reset, the level loaded and the
// status panel drawn. True when the level cannot be loaded.
bool StartLevel();
// One frame up to the level-complete check: the wait, the drawing, the clock,
// the key, the players and shots. True when the next level starts at once
// (all gems taken, or the level-skip key), so EndFrame is skipped.
bool PlayFrame();
// The rest of a frame: the episode end, everyone dead, the palette signals.
// True when the game is over.
bool EndFrame();
