// The terminal as a Windows console: the cells on a screen buffer of their own
// (the user's stays as it was), PC text attributes as they are (the console
// has the same sixteen colours and bits), keys from the console's key events.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>

#include "platform/idle.h"
#include "platform/keyboard.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_internal.h"

namespace {

constexpr DWORD InputWaitMilliseconds = 50;
constexpr int CtrlCExitCode = 128 + 2;  // as a shell reports SIGINT

HANDLE Input = INVALID_HANDLE_VALUE;
HANDLE UserScreen = INVALID_HANDLE_VALUE;
// Also tells whether the terminal is open: INVALID_HANDLE_VALUE means closed.
HANDLE Screen = INVALID_HANDLE_VALUE;
DWORD UserInputMode = 0;
int Columns = 0;
int Rows = 0;
volatile LONG BreakPending = 0;

// Windows calls this on a thread of its own, so it only sets a flag for EndOnBreak to find on the
// program's thread. TRUE keeps the default handler from ending the process on Ctrl+C before the
// console is restored.
BOOL WINAPI OnBreak(DWORD) {
    InterlockedExchange(&BreakPending, 1);
    return TRUE;
}

void EndOnBreak() {
    // Exchanging 0 for 0 changes nothing; it is an atomic read of the flag.
    if (InterlockedCompareExchange(&BreakPending, 0, 0) == 0) return;
    TerminalClose();
    ExitProcess(CtrlCExitCode);
}

struct NamedKey {
    WORD key;
    const char* name;
};

constexpr NamedKey VirtualKeys[] = {
    {VK_UP, "Up"},        {VK_DOWN, "Down"},  {VK_LEFT, "Left"},      {VK_RIGHT, "Right"}, {VK_HOME, "Home"},
    {VK_END, "End"},      {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},      {VK_INSERT, "Ins"},  {VK_DELETE, "Del"},
    {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},
};

// The name KeystrokeForName understands for a key event; empty for keys a PC
// keyboard does not deliver (or that only change the shift state).
std::string PcKeyName(const KEY_EVENT_RECORD& event) {
    DWORD state = event.dwControlKeyState;
    bool shift = state & SHIFT_PRESSED, ctrl = state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
    bool alt = state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
    std::string prefix = std::string(ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "");
    // Named keys go before the character tests, which would drop a plain Enter because its
    // character is 13. Prefixes come in the order Ctrl, Alt, Shift, as in "Ctrl+Shift+Left".
    for (const NamedKey& named : VirtualKeys)
        if (named.key == event.wVirtualKeyCode) return prefix + (shift ? "Shift+" : "") + named.name;
    if (event.wVirtualKeyCode >= VK_F1 && event.wVirtualKeyCode <= VK_F10)
        return prefix + (shift ? "Shift+" : "") + "F" + std::to_string(event.wVirtualKeyCode - VK_F1 + 1);
    wchar_t character = event.uChar.UnicodeChar;
    // Ctrl with a letter arrives as 1 to 26: Ctrl+S is 19, and '@' (64) + 19 is 'S' (83).
    if (ctrl && character >= 1 && character <= 26) return "Ctrl+" + std::string(1, char('@' + character));
    // Shift gets no prefix, as the character already shows it. Windows reports AltGr as Ctrl with
    // Alt, so a character typed that way is passed on without a prefix.
    if (character >= ' ' && character < 127) return (alt && !ctrl ? "Alt+" : "") + std::string(1, char(character));
    return std::string();
}

void QueueKey(const KEY_EVENT_RECORD& event) {
    std::string name = PcKeyName(event);
    Keystroke key;
    std::string error;
    // One event can stand for several repeats of a held key, and each is queued. A name that
    // KeystrokeForName refuses is dropped without a message.
    for (WORD i = 0; !name.empty() && i < event.wRepeatCount; ++i)
        if (KeystrokeForName(name, &key, &error)) KeyQueuePush(key);
}

void ShowCells() {
    CHAR_INFO shown[TerminalRows * TerminalColumns];
    // Each cell is two bytes, character then attribute: cell 5 is at bytes 10 and 11. All cells
    // are written each time, with no comparison to the last picture.
    for (int cell = 0; cell < TerminalRows * TerminalColumns; ++cell) {
        uint8_t character = CellMemory[cell * 2];
        shown[cell].Char.UnicodeChar = character >= 32 && character < 127 ? wchar_t(character) : L' ';
        shown[cell].Attributes = CellMemory[cell * 2 + 1];
    }
    SMALL_RECT area = {0, 0, TerminalColumns - 1, TerminalRows - 1};
    WriteConsoleOutputW(Screen, shown, COORD{TerminalColumns, TerminalRows}, COORD{0, 0}, &area);
    CONSOLE_CURSOR_INFO cursor = {25, CursorShown ? TRUE : FALSE};
    SetConsoleCursorInfo(Screen, &cursor);
    // The cursor position is kept counting from 1, the console counts from 0. COORD takes the
    // column first.
    SetConsoleCursorPosition(Screen, COORD{SHORT(CursorColumnSet - 1), SHORT(CursorRowSet - 1)});
}

// Waits up to InputWaitMilliseconds for the console's input events.
void ReadConsoleKeys() {
    // Without this wait ReadConsoleInputW would block until an event came, and the screen would
    // not be refreshed meanwhile.
    if (WaitForSingleObject(Input, InputWaitMilliseconds) != WAIT_OBJECT_0) return;
    INPUT_RECORD events[32];
    DWORD count = 0;
    if (!ReadConsoleInputW(Input, events, DWORD(std::size(events)), &count)) return;
    // Key releases and events other than keys are taken from the console's buffer and ignored.
    for (DWORD i = 0; i < count; ++i)
        if (events[i].EventType == KEY_EVENT && events[i].Event.KeyEvent.bKeyDown) QueueKey(events[i].Event.KeyEvent);
}

}  // namespace

TerminalOpenResult TerminalOpen() {
    if (Screen != INVALID_HANDLE_VALUE) return TerminalOpenResult::Ok;
    Input = GetStdHandle(STD_INPUT_HANDLE);
    UserScreen = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    // Both calls fail on handles that are not a console, such as redirected input or output.
    // Nothing has been changed yet, so the early returns have nothing to undo.
    if (!GetConsoleMode(Input, &UserInputMode) || !GetConsoleScreenBufferInfo(UserScreen, &info))
        return TerminalOpenResult::NotATerminal;
    // The window's edges are inclusive, hence the + 1: columns 0 to 79 make 80.
    Columns = info.srWindow.Right - info.srWindow.Left + 1;
    Rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (Columns < TerminalColumns || Rows < TerminalRows) return TerminalOpenResult::TooSmall;
    Screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (Screen == INVALID_HANDLE_VALUE) return TerminalOpenResult::NotATerminal;
    SetConsoleActiveScreenBuffer(Screen);
    // This mode alone turns off line input and echo, while Ctrl+C goes to OnBreak instead of
    // arriving as a key.
    SetConsoleMode(Input, ENABLE_PROCESSED_INPUT);
    SetConsoleCtrlHandler(OnBreak, TRUE);
    static bool closesAtExit = false;
    // Registered once however often the terminal is opened; if atexit fails, the next open tries
    // again.
    if (!closesAtExit) closesAtExit = std::atexit(TerminalClose) == 0;
    ResetCells();
    KeyQueueClear();
    return TerminalOpenResult::Ok;
}

void TerminalClose() {
    // Makes a second call harmless, as when the atexit call follows an explicit close.
    if (Screen == INVALID_HANDLE_VALUE) return;
    SetConsoleActiveScreenBuffer(UserScreen);
    SetConsoleMode(Input, UserInputMode);
    SetConsoleCtrlHandler(OnBreak, FALSE);
    CloseHandle(Screen);
    Screen = INVALID_HANDLE_VALUE;
}

bool TerminalHasColours() { return true; }

// Gives the window size measured by TerminalOpen, also after it returned TooSmall; later resizing
// is not noticed.
void TerminalSize(int* columns, int* rows) {
    *columns = Columns;
    *rows = Rows;
}

// The set-up program's idle step: Ctrl+C ends the program, the screen is
// brought up to date, and one key is waited for.
void PlatformIdle() {
    EndOnBreak();
    // With no screen open the sleep keeps a caller's waiting loop from using the whole processor.
    if (Screen == INVALID_HANDLE_VALUE) {
        Sleep(InputWaitMilliseconds);
        return;
    }
    ShowCells();
    ReadConsoleKeys();
    // Catches a Ctrl+C that came during the wait before control returns to the caller.
    EndOnBreak();
}
