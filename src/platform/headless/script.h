// The input script of a headless run: one command per line, executed on the
// virtual clock from the idle steps.
//
//   wait S            let S seconds pass (decimals allowed)
//   key K             one keystroke: a printable character or a key name,
//                     with optional Shift+, Ctrl+, Alt+ (see platform/common/pc_keys.h)
//   type TEXT         one keystroke for each character of the rest of the line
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

#include "platform/keyboard.h"

enum class ScriptAction : uint8_t { Wait, Key, Mouse, Press, Release, Screenshot };

struct ScriptCommand {
    ScriptAction action = ScriptAction::Wait;
    uint64_t microseconds = 0;  // Wait
    Keystroke key{};            // Key
    uint16_t x = 0, y = 0;      // Mouse
    uint8_t buttons = 0;        // Press, Release: the button bit
    std::string path;           // Screenshot
};

// Parses a whole script, reading it line by line (a line may have 4096
// characters); relative screenshot paths are taken from baseDirectory. False
// with *error = "line N: what is wrong" on the first bad line.
bool ParseScript(std::istream& in, const std::string& baseDirectory, std::vector<ScriptCommand>* commands,
                 std::string* error);
bool ParseScript(const std::string& text, const std::string& baseDirectory,
                 std::vector<ScriptCommand>* commands, std::string* error);

// Runs the commands from the idle steps of the headless backend, starting at
// the current virtual time (installs the idle hook).
void StartScript(const std::vector<ScriptCommand>& commands);
