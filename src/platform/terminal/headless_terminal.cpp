// The terminal in memory: nothing is shown, keys come from a script.
#include "platform/terminal/headless_terminal.h"

#include <deque>

#include "platform/terminal/terminal_internal.h"
#include "platform/trace.h"

namespace {
// Script and ScreensAtKeys are the two ends of a test: keystrokes pushed beforehand are taken from
// the front by KeyboardRead, which first keeps a copy of the cells the program had drawn. Opening
// the terminal runs the full reset, so keys and the colour setting must be given after
// TerminalOpen.
bool Colours = true;
std::deque<Keystroke> Script;
int MissingKeys = 0;
std::vector<std::vector<uint8_t>> ScreensAtKeys;
}  // namespace

void HeadlessTerminalReset() {
    ResetCells();
    Colours = true;
    Script.clear();
    MissingKeys = 0;
    ScreensAtKeys.clear();
}

void HeadlessTerminalSetColours(bool colours) { Colours = colours; }
void HeadlessTerminalPushKey(Keystroke key) { Script.push_back(key); }
int HeadlessTerminalMissingKeys() { return MissingKeys; }
const std::vector<std::vector<uint8_t>>& HeadlessTerminalScreensAtKeys() { return ScreensAtKeys; }

void HeadlessTerminalCursor(int* column, int* row) {
    *column = CursorColumnSet;
    *row = CursorRowSet;
}

TerminalOpenResult TerminalOpen() {
    HeadlessTerminalReset();
    return TerminalOpenResult::Ok;
}

void TerminalClose() {}

bool TerminalHasColours() { return Colours; }

void TerminalSize(int* columns, int* rows) {
    *columns = TerminalColumns;
    *rows = TerminalRows;
}

bool KeyboardHasKey() { return !Script.empty(); }

Keystroke KeyboardRead() {
    // Copied before the script is checked, so a read that finds no key left keeps its screen too:
    // two keys and three reads give three screens and one missing key.
    ScreensAtKeys.emplace_back(CellMemory, CellMemory + TerminalCellBytes);
    if (Script.empty()) {
        ++MissingKeys;
        return Keystroke{27, 1};
    }
    Keystroke key = Script.front();
    Script.pop_front();
    return key;
}

void TraceEvent(const char*, const std::string&) {}
