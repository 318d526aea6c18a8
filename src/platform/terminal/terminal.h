// The text terminal of the set-up program: the 80 x 25 grid of character
// cells it shows, the cursor, and the keyboard. Implemented by the ncurses
// backend (a real terminal) and the headless backend (memory only, for tests).
// Keystrokes reach the program through platform/keyboard.h as the same
// (character, PC scan code) pairs as in the game.
#pragma once
#include <cstdint>

constexpr int TerminalColumns = 80;
constexpr int TerminalRows = 25;
// Two bytes a cell, row by row: the character, then the attribute (background
// colour 0..7 times 16 plus foreground colour 0..15, the PC text palette).
constexpr int TerminalCellBytes = TerminalColumns * TerminalRows * 2;

enum class TerminalOpenResult { Ok, NotATerminal, TooSmall };

// Called once by the set-up program before its first screen. Ok: the
// terminal now shows the cells on a screen of its own (the user's screen is
// kept aside), keys arrive one by one without echo, and Ctrl+C, SIGTERM and
// SIGHUP give the terminal back before the program ends. On any other result
// the terminal is left as it was.
TerminalOpenResult TerminalOpen();

// Gives the terminal back as it was found, the cursor included. Safe to call
// when the terminal is not open.
void TerminalClose();

// The cells: TerminalCellBytes bytes, valid for the whole run; from
// TerminalOpen on every cell a space in light grey on black. The backend notices changes itself and
// shows them while the program waits for a key.
uint8_t* TerminalCells();

// The cursor: column 1..80, row 1..25, and whether it is shown. At start it
// is shown at (1, 1).
void TerminalSetCursor(int column, int row);
void TerminalSetCursorVisible(bool visible);
bool TerminalCursorVisible();

// False when the terminal can show no colours (the menus then mark the
// selected item with characters).
bool TerminalHasColours();

// The terminal's size in character cells (for the message when it is too small).
void TerminalSize(int* columns, int* rows);
