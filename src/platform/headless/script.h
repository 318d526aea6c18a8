// The input script of a headless run: one command per line, executed on the
// virtual clock from the idle steps.
//
//   wait S            let S seconds pass (decimals allowed)
//   wait-for TEXT     wait until a trace line or a line of ScriptSawLine
//                     made from now on holds TEXT; when the guard passes
//                     first, the run ends with a message and WaitForGuardExitCode
//   wait-limit S      the guard of the wait-for lines after it (default 60 s)
//   key K             one keystroke: a printable character or a key name,
//                     with optional Shift+, Ctrl+, Alt+ (see platform/keyboard/pc_keys.h)
//   keydown K         holds key K (named as for "key") down: one keystroke,
//                     then the typematic repeat of platform/keyboard/typematic.h
//   keyup K           lets go of it
//   type TEXT         one keystroke for each character of the rest of the line
//   pad N connect NAME    pad N (1..8) plugged in (NAME: the rest of the line)
//   pad N disconnect      and unplugged
//   pad N press B, pad N release B    button B by SDL's name (a, start, dpup, ...)
//   pad N axis A V        axis A (leftx, lefty, ...) to V, -1..1
//   mouse X Y         pointer to driver coordinates (0..639, 0..199)
//   press left|right  and  release left|right
//   click X Y [left|right]   move, press, 0.1 s, release
//   screenshot FILE.png
//
// "#" starts a comment: at the start of a line, after the key of "key", and
// anywhere in the other commands except "type", which types it.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/keyboard/pc_keys.h"
#include "platform/keyboard.h"

// A wait-for whose text the trace did not show in time ends the run so.
constexpr int WaitForGuardExitCode = 124;

enum class ScriptAction : uint8_t {
    Wait,
    WaitFor,
    WaitLimit,
    Key,
    KeyDown,
    KeyUp,
    Mouse,
    Press,
    Release,
    Screenshot,
    PadConnect,
    PadDisconnect,
    PadPress,
    PadRelease,
    PadAxis
};

struct ScriptCommand {
    ScriptAction action = ScriptAction::Wait;
    uint64_t microseconds = 0;  // Wait, WaitLimit
    Keystroke key{};            // Key
    PcKey heldKey = KeyEsc;     // KeyDown, KeyUp
    KeyModifiers modifiers;     // KeyDown
    uint16_t x = 0, y = 0;      // Mouse
    uint8_t buttons = 0;        // Press, Release: the button bit
    std::string path;           // Screenshot; PadConnect: the pad's name; WaitFor: the text
    int line = 0;               // WaitFor: its line in the script, for the message
    int pad = 0;                // Pad*: 1..8
    uint8_t padInput = 0;       // PadPress, PadRelease: PadButton; PadAxis: PadAxis
    double value = 0;           // PadAxis
};

// Parses a whole script, reading it line by line (a line may have 4096
// characters); relative screenshot paths are taken from baseDirectory. False
// with *error = "line N: what is wrong" on the first bad line.
bool ParseScript(std::istream& in, const std::string& baseDirectory, std::vector<ScriptCommand>* commands,
                 std::string* error);
bool ParseScript(const std::string& text, const std::string& baseDirectory, std::vector<ScriptCommand>* commands,
                 std::string* error);

// Runs the commands from the idle steps of the headless backend, starting at
// the current virtual time (installs the idle hook and the trace watcher).
void StartScript(const std::vector<ScriptCommand>& commands);
// A line of the run's other than the trace's (the runner's messages of
// network play) that a wait-for may wait for.
void ScriptSawLine(const std::string& line);
