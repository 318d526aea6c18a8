// Where the game runs: the folder that holds its data files.
#pragma once

// Called at start-up before any file is read. The current folder when it
// holds any of the game's data files (pictures, palettes, samples, music); otherwise the program's own folder,
// when that holds them, becomes the current folder. When neither does, tells
// which file it looked for and where, and ends the program (ENOENT).
void FindGameFolder();
