// Console text while graphics mode is on: drawn onto the screen with an 8 x 8
// font of our own, as the display adapter's text font would draw it.
#pragma once

// Writes text at text row and column (1-based, 8 x 8 cells) onto page 0.
void ConsoleTextAt(int row, int column, const char* text, unsigned char colour);
