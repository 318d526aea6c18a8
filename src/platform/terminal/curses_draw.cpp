// The cells on the terminal: PC text colours as terminal colours, characters
// as they are (printable ASCII; other bytes as blanks).
#include <cstring>
#include <curses.h>

#include "platform/terminal/curses_internal.h"
#include "platform/terminal/terminal.h"

namespace {

bool Colours = false;
short PairFor[16 * 8];  // foreground * 8 + background; 0 until made
short NextPair = 1;

uint8_t Shown[TerminalCellBytes];
bool ShownValid = false;

// The PC numbers its colours blue = 1, green = 2, red = 4; curses red = 1,
// green = 2, blue = 4.
short CursesColour(int pcColour) { return short((pcColour & 1) << 2 | (pcColour & 2) | (pcColour & 4) >> 2); }

chtype AttributesFor(uint8_t attribute) {
    int foreground = attribute & 0x0F;
    int background = attribute >> 4 & 0x07;
    bool bright = foreground >= 8;
    if (!Colours) return bright ? A_BOLD : A_NORMAL;
    // Terminals with 16 colours have the bright ones at 8..15; with 8 the
    // bright foregrounds are the bold ones.
    short& pair = PairFor[foreground * 8 + background];
    if (pair == 0 && NextPair < COLOR_PAIRS) {
        short cursesForeground = CursesColour(foreground & 7);
        if (bright && COLORS >= 16) cursesForeground = short(cursesForeground + 8);
        init_pair(NextPair, cursesForeground, CursesColour(background));
        pair = NextPair++;
    }
    return COLOR_PAIR(pair) | (bright && COLORS < 16 ? A_BOLD : A_NORMAL);
}

}  // namespace

void StartCursesColours() {
    Colours = has_colors() && start_color() == OK;
    memset(PairFor, 0, sizeof PairFor);
    NextPair = 1;
    ShownValid = false;
}

bool CursesHasColours() { return Colours; }

void RedrawEverything() {
    clear();
    ShownValid = false;
}

void ShowCells(const uint8_t* cells, int column, int row, bool cursorVisible) {
    for (int i = 0; i < TerminalCellBytes; i += 2) {
        if (ShownValid && cells[i] == Shown[i] && cells[i + 1] == Shown[i + 1]) continue;
        chtype character = cells[i] >= 32 && cells[i] < 127 ? cells[i] : ' ';
        int cell = i / 2;
        mvaddch(cell / TerminalColumns, cell % TerminalColumns, character | AttributesFor(cells[i + 1]));
    }
    memcpy(Shown, cells, TerminalCellBytes);
    ShownValid = true;
    curs_set(cursorVisible ? 1 : 0);
    move(row - 1, column - 1);
    refresh();
}
