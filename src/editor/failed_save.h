// A level the editor could not save is not lost.
#pragma once
#include <string>

// After slot number of the file name failed to save with error (errno-style):
// writes a copy of the episode with the level into the player's folder, tells
// the console what failed, why and where the copy is, and shows the same on
// the editor's screen until a key is pressed. The level stays in the editor.
void KeepUnsavedLevel(const std::string& name, int number, int error);
