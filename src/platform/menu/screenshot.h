// The player's screenshots: PNG files of the picture at 4:3, as the window
// shows it, in the player's pictures folder.
#pragma once
#include <cstdint>
#include <string>

// $XDG_PICTURES_DIR/Keldoran when that variable names a folder, else
// $HOME/Pictures/Keldoran; "" when neither can be told.
std::string ScreenshotFolder();

// Writes a composed 320 x 200 picture (0x00RRGGBB words) as a 1600 x 1200
// PNG, each pixel 5 x 6 so that every one is the same size at 4:3, named
// keldoran-NNNN.png with the next free number, into the folder (made when
// missing). 0 and *path, or an errno-style number.
int SaveScreenshot(const uint32_t* picture, const std::string& folder, std::string* path);
