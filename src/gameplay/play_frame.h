// The parts of PlayGame: the game start, the level start and one frame.
// PlayGame strings them together; the frame benchmark drives them directly.
#pragma once

// Game start: scores and shields reset, the episode asked for.
void StartGame();
// Level start: players, shots and the clock reset, the level loaded and the
// status panel drawn. True when the level cannot be loaded.
bool StartLevel();
// Frame steps 1..18. True when the next level starts at once (all gems taken,
// or the level-skip key), so the end of the frame is skipped.
bool PlayFrame();
// Frame steps 19 and 20: the episode end and the palette signals. True when
// the game is over.
bool EndFrame();
