// Steps shared by the screens of the shell.
#pragma once
#include <cstdint>

// All 256 DAC entries to black; PaletteBuffer is not changed. Screens call it
// before they build themselves.
void BlackenDac();

// Shows entries first..last of PaletteBuffer with every component capped at
// level (0..63). Used by the logo sequence and the menu's fade.
void ShowPaletteAtLevel(int first, int last, int level);

// Clears the screen (page 0), then page 1, and leaves page 1 active.
void ClearBothPages();

// How a screen starts: the DAC black, the screen and page 1 cleared, the
// picture loaded onto page 1 and copied to the (still black) screen. Leaves
// ActivePage = 1; the caller fades the palette in.
void ShowPictureInBlack(const char* picture);
