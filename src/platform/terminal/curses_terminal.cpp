// The terminal through ncurses: the cells on the terminal's alternate screen,
// keys from its key sequences, and the terminal given back on every way out.
#include "platform/terminal/terminal.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <curses.h>
#include <iterator>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/idle.h"
#include "platform/keyboard.h"
#include "platform/terminal/curses_internal.h"
#include "platform/terminal/escape_keys.h"
#include "platform/terminal/terminal_internal.h"

namespace {

constexpr int InputWaitMilliseconds = 50;
// Short, so that Esc is felt at once; key sequences arrive within it.
constexpr int EscapeDelayMilliseconds = 25;
constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

SCREEN* Screen = nullptr;
int Columns = 0;
int Rows = 0;
bool TooSmallNow = false;  // the terminal shrank below 80 x 25 while open

volatile sig_atomic_t PendingSignal = 0;
struct sigaction PreviousActions[std::size(HandledSignals)];

void OnSignal(int signal) { PendingSignal = signal; }

// Without SA_RESTART, so that a signal ends the wait for input at once. A
// signal ignored when the program started (nohup) stays ignored.
void CatchSignals() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(HandledSignals); ++i) {
        sigaction(HandledSignals[i], nullptr, &PreviousActions[i]);
        if (PreviousActions[i].sa_handler != SIG_IGN) sigaction(HandledSignals[i], &action, nullptr);
    }
}

void ReleaseSignals() {
    for (size_t i = 0; i < std::size(HandledSignals); ++i) sigaction(HandledSignals[i], &PreviousActions[i], nullptr);
}

// The terminal back as found, then the signal's own way out (so the shell
// sees how the program ended).
void EndOnPendingSignal() {
    int signal = PendingSignal;
    if (signal == 0) return;
    TerminalClose();
    std::signal(signal, SIG_DFL);
    raise(signal);
    _exit(128 + signal);
}

void OnResize() {
    getmaxyx(stdscr, Rows, Columns);
    TooSmallNow = Columns < TerminalColumns || Rows < TerminalRows;
    RedrawEverything();
    if (TooSmallNow) {
        mvprintw(0, 0, "setup needs %d x %d characters; this terminal has %d x %d.", TerminalColumns, TerminalRows,
                 Columns, Rows);
        mvprintw(1, 0, "Make the window larger to go on.");
        refresh();
    }
}

bool HasCapability(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

bool QueueNamedKey(const std::string& name) {
    Keystroke key;
    std::string error;
    if (name.empty() || !KeystrokeForName(name, &key, &error)) return false;
    KeyQueuePush(key);
    return true;
}

// The codes that arrived with the Esc tell a lone Esc from Alt with a
// character and from a sequence this terminal's description does not know;
// codes that are not part of the key go back to be read as keys.
void OnEscape() {
    std::vector<int> following;
    nodelay(stdscr, TRUE);
    for (int code; following.size() < MaxEscapeCodes && (code = getch()) != ERR;) following.push_back(code);
    timeout(InputWaitMilliseconds);
    std::string name;
    size_t used = DecodeEscape(following, &name);
    for (size_t i = following.size(); i > used; --i) ungetch(following[i - 1]);
    QueueNamedKey(name);
}

// Waits up to InputWaitMilliseconds for one key from the terminal.
void ReadTerminalKey() {
    int key = getch();
    if (key == ERR) return;
    if (key == KEY_RESIZE) {
        OnResize();
        return;
    }
    // Keys typed while the screen cannot be seen are dropped.
    if (TooSmallNow) return;
    if (key == 27)
        OnEscape();
    else
        QueueNamedKey(PcKeyNameForCursesKey(key));
}

}  // namespace

TerminalOpenResult TerminalOpen() {
    if (Screen != nullptr) return TerminalOpenResult::Ok;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return TerminalOpenResult::NotATerminal;
    // Measured before ncurses sends anything, so the user's screen stays as it is.
    struct winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        Columns = size.ws_col;
        Rows = size.ws_row;
        if (Columns < TerminalColumns || Rows < TerminalRows) return TerminalOpenResult::TooSmall;
    }
    // Before ncurses starts, or it puts handlers of its own in place.
    CatchSignals();
    Screen = newterm(nullptr, stdout, stdin);
    // A terminal that cannot place the cursor cannot show the screen.
    if (Screen != nullptr && !HasCapability("cup")) {
        endwin();
        delscreen(Screen);
        Screen = nullptr;
    }
    if (Screen == nullptr) {
        ReleaseSignals();
        return TerminalOpenResult::NotATerminal;
    }
    static bool closesAtExit = false;
    if (!closesAtExit) closesAtExit = atexit(TerminalClose) == 0;
    set_escdelay(EscapeDelayMilliseconds);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    timeout(InputWaitMilliseconds);
    StartCursesColours();
    StartCursesKeys();
    ResetCells();
    KeyQueueClear();
    // From here on a terminal that is (or becomes) too small shows a message
    // until it is large enough.
    OnResize();
    return TerminalOpenResult::Ok;
}

void TerminalClose() {
    if (Screen == nullptr) return;
    // Without a screen of its own to leave, what was drawn is cleared.
    if (!HasCapability("smcup")) {
        clear();
        refresh();
    }
    curs_set(1);
    endwin();
    delscreen(Screen);
    Screen = nullptr;
    ReleaseSignals();
}

bool TerminalHasColours() { return CursesHasColours(); }

void TerminalSize(int* columns, int* rows) {
    *columns = Columns;
    *rows = Rows;
}

// The set-up program's idle step: a signal ends the program, the screen is
// brought up to date, and one key is waited for.
void PlatformIdle() {
    EndOnPendingSignal();
    if (Screen == nullptr) {
        usleep(InputWaitMilliseconds * 1000);
        return;
    }
    if (!TooSmallNow) ShowCells(CellMemory, CursorColumnSet, CursorRowSet, CursorShown);
    ReadTerminalKey();
    EndOnPendingSignal();
}
