// What the files of the ncurses terminal share among themselves.
#pragma once
#include <cstdint>
#include <string>

// Colours from has_colors(), pairs made as they are first needed.
void StartCursesColours();
bool CursesHasColours();

// Brings the terminal up to date with the cells and the cursor; only what
// changed is sent unless everything must be drawn again.
void ShowCells(const uint8_t* cells, int column, int row, bool cursorVisible);
void RedrawEverything();

// Looks up the terminal's own key codes for the Ctrl cursor keys.
void StartCursesKeys();
// The key name that KeystrokeForName understands for a key from getch();
// empty for keys a PC keyboard does not deliver. Esc is the caller's.
std::string PcKeyNameForCursesKey(int key);
