// The cells and the cursor of the terminal, the same in both backends.
#include "platform/terminal/terminal_internal.h"

uint8_t CellMemory[TerminalCellBytes];
int CursorColumnSet = 1;
int CursorRowSet = 1;
bool CursorShown = true;

void ResetCells() {
    for (int i = 0; i < TerminalCellBytes; i += 2) {
        CellMemory[i] = ' ';
        CellMemory[i + 1] = 0x07;
    }
    CursorColumnSet = CursorRowSet = 1;
    CursorShown = true;
}

uint8_t* TerminalCells() { return CellMemory; }

void TerminalSetCursor(int column, int row) {
    CursorColumnSet = column;
    CursorRowSet = row;
}

void TerminalSetCursorVisible(bool visible) { CursorShown = visible; }
bool TerminalCursorVisible() { return CursorShown; }
