/*
 * Text goes straight into the terminal's cells, two bytes each: the character, then its attribute.
 * PutCell does the bounds check and stamps TextAttribute, and WriteText, DrawBox and StatusLine
 * build on it. The colour setters change only that shared attribute, so it stays in force for
 * later writes until it is set again.
 */
#include "setup/text_screen.h"

#include <cstring>

uint8_t TextAttribute = LightGrey;
int CursorColumn = 1;
int CursorRow = 1;
bool MonoDisplay = false;

namespace {
bool CursorWasVisible = true;

// The position is kept even off the screen, where the terminal's own cursor stays put: text that
// fills the last cell of row 25 leaves CursorRow at 26, and later writes there are dropped by
// PutCell.
void MoveCursor(int column, int row) {
    CursorColumn = column;
    CursorRow = row;
    if (column >= 1 && column <= TerminalColumns && row >= 1 && row <= TerminalRows) TerminalSetCursor(column, row);
}
}  // namespace

void StartTextScreen() {
    MonoDisplay = !TerminalHasColours();
    TextAttribute = Black << 4 | LightGrey;
    MoveCursor(1, 1);
}

// Each setter keeps the other's bits: from 0x07, background Blue gives 0x17, then foreground
// Yellow gives 0x1E.
void SetForeground(uint8_t colour) { TextAttribute = uint8_t((TextAttribute & 0x70) | (colour & 0x0F)); }
void SetBackground(uint8_t colour) { TextAttribute = uint8_t((colour & 0x07) << 4 | (TextAttribute & 0x0F)); }

void ClearScreen() {
    uint8_t* cells = TerminalCells();
    for (int i = 0; i < ScreenBytes; i += 2) {
        cells[i] = ' ';
        cells[i + 1] = TextAttribute;
    }
    MoveCursor(1, 1);
}

void GotoXY(int column, int row) { MoveCursor(column, row); }

void WriteText(std::string_view text) {
    int column = CursorColumn, row = CursorRow;
    for (char character : text) {
        PutCell(column, row, character);
        if (++column > TerminalColumns) {
            column = 1;
            ++row;
        }
    }
    MoveCursor(column, row);
}

void PutCell(int column, int row, char character) {
    if (column < 1 || column > TerminalColumns || row < 1 || row > TerminalRows) return;
    // Column 3 of row 2 is at byte (80 + 2) * 2 = 164.
    uint8_t* cell = TerminalCells() + ((row - 1) * TerminalColumns + (column - 1)) * 2;
    cell[0] = uint8_t(character);
    cell[1] = TextAttribute;
}

void DrawBox(int x1, int y1, int x2, int y2, uint8_t colour) {
    SetBackground(colour);
    for (int row = y1; row <= y2; ++row) {
        for (int column = x1; column <= x2; ++column) PutCell(column, row, ' ');
        if (row > y1) {
            SetBackground(Black);
            PutCell(x2 + 1, row, ' ');
            SetBackground(colour);
        }
    }
    SetBackground(Black);
    for (int column = x1 + 1; column <= x2 + 1; ++column) PutCell(column, y2 + 1, ' ');
    SetBackground(colour);
}

// The length without "@" is needed before anything is drawn: "@F1@ Help" shows 7 characters and
// starts at 40 - 3 = 37. The cursor and the status colours are left as they are after the last
// character.
void StatusLine(std::string_view text) {
    int shown = 0;
    for (char character : text) shown += character != '@';
    SetBackground(Blue);
    SetForeground(LightCyan);
    for (int column = 1; column <= TerminalColumns; ++column) PutCell(column, TerminalRows, ' ');
    GotoXY(40 - shown / 2, TerminalRows);
    bool highlight = false;
    for (char character : text) {
        if (character == '@') {
            highlight = !highlight;
            SetForeground(highlight ? Yellow : LightCyan);
        } else {
            WriteText(std::string_view(&character, 1));
        }
    }
}

void SaveScreen(uint8_t buffer[ScreenBytes]) { memcpy(buffer, TerminalCells(), ScreenBytes); }
void RestoreScreen(const uint8_t buffer[ScreenBytes]) { memcpy(TerminalCells(), buffer, ScreenBytes); }

// There is one remembered state, so a second HideCursor before ShowCursor would record "hidden"
// and lose the first.
void HideCursor() {
    CursorWasVisible = TerminalCursorVisible();
    TerminalSetCursorVisible(false);
}

void ShowCursor() { TerminalSetCursorVisible(CursorWasVisible); }
