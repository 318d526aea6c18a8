// The set-up program's text screen: the terminal's cells used as the video
// memory of the 80 x 25 text mode, the current attribute, the console's
// cursor writes, and the screen operations that the menus are built from.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/terminal/terminal.h"

constexpr int ScreenBytes = TerminalCellBytes;

// The PC text palette; backgrounds use 0..7.
enum TextColourCode : uint8_t {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    LightGrey,
    DarkGrey,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White
};

extern uint8_t TextAttribute;  // background * 16 + foreground, used by every write
extern int CursorColumn;       // where the next cursor write goes, from 1
extern int CursorRow;
extern bool MonoDisplay;  // the terminal shows no colours

// Called once by the set-up program after the terminal is open: MonoDisplay,
// light grey on black, cursor at (1, 1).
void StartTextScreen();

void SetForeground(uint8_t colour);
void SetBackground(uint8_t colour);

// Fills the screen with spaces in the current attribute; cursor to (1, 1).
void ClearScreen();
void GotoXY(int column, int row);
// Writes at the cursor in the current attribute; the cursor moves right and
// from column 80 on to the next row. Below row 25 nothing is written (the
// screen never scrolls).
void WriteText(std::string_view text);

// Writes one cell in the current attribute without moving the cursor; cells
// outside 1..80, 1..25 are left alone.
void PutCell(int column, int row, char character);

// Spaces on background colour over columns x1..x2 of rows y1..y2, and a black
// shadow one column to the right (from row y1 + 1) and one row below (from
// column x1 + 1). The background stays colour; the foreground is unchanged.
void DrawBox(int x1, int y1, int x2, int y2, uint8_t colour);

// Row 25 in light cyan on blue with text centred; each "@" switches the
// highlight (yellow) on or off and is not shown.
void StatusLine(std::string_view text);

void SaveScreen(uint8_t buffer[ScreenBytes]);
void RestoreScreen(const uint8_t buffer[ScreenBytes]);

// HideCursor remembers whether the cursor was shown and hides it; ShowCursor
// brings back what HideCursor remembered.
void HideCursor();
void ShowCursor();
