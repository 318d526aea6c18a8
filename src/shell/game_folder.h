// Where the game runs: the folder that holds its data files.
#pragma once

// Called at start-up before any file is read. The current folder when it
// holds any of the game's data files (pictures, palettes, samples, music);
// otherwise the program's own folder or an installed copy's shared data, when
// that holds them, becomes the current folder (EnterGameDataFolder). When
// none does, tells which file it looked for and where, and ends the program
// (ENOENT).
void FindGameFolder();
