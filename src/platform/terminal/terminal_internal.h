// What both terminal backends keep alike: the cells and the cursor.
#pragma once
#include <cstdint>

#include "platform/terminal/terminal.h"

extern uint8_t CellMemory[TerminalCellBytes];
extern int CursorColumnSet;  // as TerminalSetCursor left it
extern int CursorRowSet;
extern bool CursorShown;

// Every cell a space in light grey on black; the cursor shown at (1, 1).
void ResetCells();
