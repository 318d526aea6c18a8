// Script parsing and execution.
#include "platform/headless/script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <strings.h>

#include "platform/pads/pad_input.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/pointer/pointer.h"
#include "platform/keyboard/typematic.h"
#include "platform/headless/headless.h"
#include "platform/lifecycle.h"

namespace {

// Turns script text into a flat list of commands and plays it on the script's clock. ParseScript
// reads line by line and lets ParseLine append the commands of each; StartScript copies the
// finished list and installs RunDueCommands as the idle hook and ScriptSawLine as the trace
// watcher. From then on each idle step runs, in order, what has fallen due, until a wait moves
// NextDueAt past the present or a wait-for holds the script back. HeadlessReset removes both
// hooks, so StartScript must come after it.
constexpr double MaxWaitSeconds = 1e7;
constexpr uint64_t ClickMicroseconds = 100000;
constexpr size_t MaxScriptLineBytes = 4096;
// Far more than any test types; a script cannot make the runner hold more.
constexpr size_t MaxScriptCommands = 1000000;
constexpr uint64_t DefaultWaitLimit = 60'000'000;

// The script's own copy. Awaited points into it, so the list must not change while a wait-for is
// under way.
std::vector<ScriptCommand> Commands;
size_t NextCommand = 0;
// Waits add to the previous due time, not to the step that ran them, so rounding to steps does not
// pile up. With steps of 1 ms from 0, two waits of 0.0005 s make 500 and then 1000, and the
// command after them runs in the step at 1000.
uint64_t NextDueAt = 0;

// The wait-for under way: its command, whether a trace line held its text,
// and when its guard runs out.
const ScriptCommand* Awaited = nullptr;
bool AwaitedSeen = false;
uint64_t AwaitedUntil = 0;
uint64_t WaitLimit = DefaultWaitLimit;

bool ParseSeconds(const std::string& text, uint64_t* microseconds) {
    char* end = nullptr;
    double seconds = std::strtod(text.c_str(), &end);
    // strtod also accepts "nan"; the range is tested in the positive and then negated because
    // every comparison with NaN is false, which refuses it. The upper bound keeps the product at
    // 1e13 or less, well inside what llround can return.
    if (text.empty() || *end != '\0' || !(seconds >= 0 && seconds <= MaxWaitSeconds)) return false;
    *microseconds = static_cast<uint64_t>(std::llround(seconds * 1e6));
    return true;
}

// The limit itself is allowed and must fit 16 bits. A number too long for strtol comes back as the
// largest or smallest long and fails the range test.
bool ParseCoordinate(const std::string& text, int limit, uint16_t* value) {
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < 0 || number > limit) return false;
    *value = static_cast<uint16_t>(number);
    return true;
}

// The results are bits, not button numbers: Execute merges them into the pointer's button state
// with OR and takes them out with AND NOT.
bool ParseButton(const std::string& text, uint8_t* button) {
    if (strcasecmp(text.c_str(), "left") == 0)
        *button = 1;
    else if (strcasecmp(text.c_str(), "right") == 0)
        *button = 2;
    else
        return false;
    return true;
}

ScriptCommand Command(ScriptAction action, uint8_t buttons = 0) {
    ScriptCommand command;
    command.action = action;
    command.buttons = buttons;
    return command;
}

std::vector<std::string> Words(const std::string& text) {
    // Without a '#', find gives npos and substr keeps the whole text.
    std::istringstream stream(text.substr(0, text.find('#')));
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// The one key name after a key command; returns the error text. The key
// itself may be "#"; a comment can follow it.
std::string KeyName(const std::string& command, const std::string& rest, std::string* name) {
    std::istringstream stream(rest);
    std::string comment;
    // The second word is read only to tell a comment from a surplus key. For "key # # hash" the
    // name is "#" and the next word starts a comment; with a single word, comment stays empty.
    stream >> *name >> comment;
    if (name->empty()) return command + " needs a key name";
    if (!comment.empty() && comment[0] != '#') return command + " takes one key; use type for text";
    return "";
}

std::string ParsePad(const std::string& rest, std::vector<ScriptCommand>* out) {
    const std::string usage =
        "pad needs N (1..8) and connect NAME, disconnect, press BUTTON, release BUTTON or axis AXIS VALUE";
    std::istringstream stream(rest);
    std::string number, verb;
    stream >> number >> verb;
    ScriptCommand command;
    char* end = nullptr;
    long pad = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || pad < 1 || pad > 8) return usage;
    command.pad = static_cast<int>(pad);
    // When the verb ends the text, the stream is at its end and tellg would give -1 instead of a
    // position, so that case is handled as no further words.
    std::vector<std::string> words = Words(stream.eof() ? "" : rest.substr(static_cast<size_t>(stream.tellg())));
    if (strcasecmp(verb.c_str(), "connect") == 0) {
        command.action = ScriptAction::PadConnect;
        std::string name;
        // Words are joined by single spaces, so a run of spaces in the name shrinks to one.
        for (const std::string& word : words) name += (name.empty() ? "" : " ") + word;
        if (name.empty()) return "pad connect needs the pad's name";
        command.path = name;
    } else if (strcasecmp(verb.c_str(), "disconnect") == 0 && words.empty()) {
        command.action = ScriptAction::PadDisconnect;
    } else if ((strcasecmp(verb.c_str(), "press") == 0 || strcasecmp(verb.c_str(), "release") == 0) &&
               words.size() == 1) {
        command.action = strcasecmp(verb.c_str(), "press") == 0 ? ScriptAction::PadPress : ScriptAction::PadRelease;
        PadButton button;
        if (!PadButtonForName(words[0], &button)) return "unknown pad button '" + words[0] + "'";
        command.padInput = button;
    } else if (strcasecmp(verb.c_str(), "axis") == 0 && words.size() == 2) {
        command.action = ScriptAction::PadAxis;
        PadAxis axis;
        if (!PadAxisForName(words[0], &axis)) return "unknown pad axis '" + words[0] + "'";
        command.padInput = axis;
        command.value = std::strtod(words[1].c_str(), &end);
        // The positive form of the range test refuses NaN here too. The word cannot be empty,
        // since Words yields none that are.
        if (*end != '\0' || !(command.value >= -1 && command.value <= 1)) return "pad axis wants a value from -1 to 1";
    } else {
        return usage;
    }
    out->push_back(command);
    return "";
}

// Parses one line (without its line end) into commands; returns the error text.
std::string ParseLine(const std::string& line, const std::string& baseDirectory, std::vector<ScriptCommand>* out) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return "";
    size_t wordEnd = line.find_first_of(" \t", start);
    std::string command = line.substr(start, wordEnd - start);
    // Just one separator is dropped, so with two spaces after "type" the second one is typed.
    std::string rest = wordEnd == std::string::npos ? "" : line.substr(wordEnd + 1);

    // Handled before the line is split into words, because here '#' and spaces are text: "type
    // a#b" gives three keys.
    if (strcasecmp(command.c_str(), "type") == 0) {
        if (rest.empty()) return "type needs the text to type";
        for (char character : rest) {
            ScriptCommand key = Command(ScriptAction::Key);
            std::string error;
            if (!KeystrokeForName(std::string(1, character), &key.key, &error)) return "type: " + error;
            out->push_back(key);
        }
        return "";
    }
    std::vector<std::string> words = Words(rest);
    if (strcasecmp(command.c_str(), "key") == 0) {
        ScriptCommand key = Command(ScriptAction::Key);
        std::string name, error = KeyName(command, rest, &name);
        // A failed KeyName skips the lookup and its message is returned; otherwise
        // KeystrokeForName fills in the error.
        if (!error.empty() || !KeystrokeForName(name, &key.key, &error)) return error;
        out->push_back(key);
    } else if (strcasecmp(command.c_str(), "keydown") == 0 || strcasecmp(command.c_str(), "keyup") == 0) {
        bool down = strcasecmp(command.c_str(), "keydown") == 0;
        ScriptCommand change = Command(down ? ScriptAction::KeyDown : ScriptAction::KeyUp);
        std::string name, error = KeyName(command, rest, &name);
        if (!error.empty() || !PcKeyForName(name, &change.heldKey, &change.modifiers, &error)) return error;
        out->push_back(change);
    } else if (strcasecmp(command.c_str(), "wait") == 0) {
        ScriptCommand wait = Command(ScriptAction::Wait);
        if (words.size() != 1 || !ParseSeconds(words[0], &wait.microseconds))
            return "wait needs a number of seconds (0 or more)";
        out->push_back(wait);
    } else if (strcasecmp(command.c_str(), "wait-for") == 0) {
        // The text as written (inner spaces kept), up to a comment.
        std::string text = rest.substr(0, rest.find('#'));
        size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
        if (first == std::string::npos) return "wait-for needs the text of a trace line";
        ScriptCommand wait = Command(ScriptAction::WaitFor);
        wait.path = text.substr(first, last - first + 1);
        out->push_back(wait);
    } else if (strcasecmp(command.c_str(), "wait-limit") == 0) {
        ScriptCommand limit = Command(ScriptAction::WaitLimit);
        // The rounded value is tested, so 0.0000001 s, which becomes 0 microseconds, is refused as
        // well. A limit of 0 would end the run in the very step that starts a wait-for, before any
        // line could be seen.
        if (words.size() != 1 || !ParseSeconds(words[0], &limit.microseconds) || limit.microseconds == 0)
            return "wait-limit needs a number of seconds above 0";
        out->push_back(limit);
    } else if (strcasecmp(command.c_str(), "mouse") == 0 || strcasecmp(command.c_str(), "click") == 0) {
        bool click = strcasecmp(command.c_str(), "click") == 0;
        ScriptCommand move = Command(ScriptAction::Mouse);
        uint8_t button = 1;
        // The word count is tested first, so that the indexing after it stays in range.
        if (words.size() < 2 || words.size() > (click ? 3u : 2u) || !ParseCoordinate(words[0], 639, &move.x) ||
            !ParseCoordinate(words[1], 199, &move.y) || (words.size() == 3 && !ParseButton(words[2], &button)))
            return click ? "click needs X (0..639), Y (0..199) and optionally left or right"
                         : "mouse needs X (0..639) and Y (0..199)";
        out->push_back(move);
        if (click) {
            out->push_back(Command(ScriptAction::Press, button));
            // Without this wait the press and the release would run in the same idle step, and the
            // button would be up again before the program could read it down.
            out->push_back(Command(ScriptAction::Wait));
            out->back().microseconds = ClickMicroseconds;
            out->push_back(Command(ScriptAction::Release, button));
        }
    } else if (strcasecmp(command.c_str(), "press") == 0 || strcasecmp(command.c_str(), "release") == 0) {
        ScriptCommand change =
            Command(strcasecmp(command.c_str(), "press") == 0 ? ScriptAction::Press : ScriptAction::Release);
        if (words.size() != 1 || !ParseButton(words[0], &change.buttons)) return command + " needs left or right";
        out->push_back(change);
    } else if (strcasecmp(command.c_str(), "pad") == 0) {
        return ParsePad(rest, out);
    } else if (strcasecmp(command.c_str(), "screenshot") == 0) {
        if (words.size() != 1) return "screenshot needs one file name";
        ScriptCommand shot = Command(ScriptAction::Screenshot);
        // An absolute path is kept; otherwise "shot.png" with base directory "tests" becomes
        // "tests/shot.png".
        shot.path = words[0][0] == '/' || baseDirectory.empty() ? words[0] : baseDirectory + "/" + words[0];
        out->push_back(shot);
    } else {
        return "unknown command '" + command + "'";
    }
    return "";
}

// One line without its line end (\n or \r\n); reading stops soon after the
// longest line allowed, so that a file without line ends
// (/dev/zero) costs no memory. False at the end of the input.
bool ReadLine(std::istream& in, std::string* line) {
    line->clear();
    std::streambuf* buffer = in.rdbuf();
    int c;
    while ((c = buffer->sbumpc()) != EOF && c != '\n') {
        line->push_back(char(c));
        // A line of 4096 characters plus a \r reaches 4097 and still passes; at 4098 reading
        // stops, and ParseScript refuses the line by its size.
        if (line->size() > MaxScriptLineBytes + 1) return true;  // refused by the caller (+1: a \r)
    }
    // A last line without a line end still counts; only an end of input with nothing read ends the
    // loop.
    if (c == EOF && line->empty()) return false;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

// No command runs while a wait-for is pending, so WaitLimit still holds the value its guard was
// set with.
[[noreturn]] void FailWaitFor(const ScriptCommand& command) {
    std::fprintf(stderr, "keldoran-headless: script line %d: no trace line held \"%s\" within %g s\n", command.line,
                 command.path.c_str(), double(WaitLimit) / 1e6);
    PlatformExit(WaitForGuardExitCode);
}

// scriptNow: the script's clock (the time the player's menu held the game included).
void Execute(const ScriptCommand& command, uint64_t scriptNow) {
    // The device's own state: the game's readings are journaled, the script's are not.
    uint8_t buttons = DevicePointer.position.buttons;
    // Milliseconds of the game's clock, the same unit and clock that VirtualStep passes to
    // TypematicStep. Time held by the menu is left out, unlike in scriptNow.
    uint64_t now = HeadlessNowMicroseconds() / 1000;
    switch (command.action) {
    case ScriptAction::Wait: NextDueAt += command.microseconds; break;
    case ScriptAction::WaitFor:
        // Only lines made after this point count: ScriptSawLine ignores everything while Awaited
        // is null, and a match left from an earlier wait-for is cleared here.
        Awaited = &command;
        AwaitedSeen = false;
        AwaitedUntil = scriptNow + WaitLimit;
        break;
    case ScriptAction::WaitLimit: WaitLimit = command.microseconds; break;
    case ScriptAction::Key: HeadlessPushKey(command.key); break;
    case ScriptAction::KeyDown: TypematicKeyDown(command.heldKey, command.modifiers, now); break;
    case ScriptAction::KeyUp: TypematicKeyUp(command.heldKey, now); break;
    // Headless pads of one name are identical pads.
    case ScriptAction::PadConnect: PadConnected(command.pad, command.path, "headless:" + command.path); break;
    case ScriptAction::PadDisconnect: PadDisconnected(command.pad, now); break;
    case ScriptAction::PadPress:
    case ScriptAction::PadRelease:
        PadButtonChanged(command.pad, PadButton(command.padInput), command.action == ScriptAction::PadPress, now);
        break;
    case ScriptAction::PadAxis: PadAxisMoved(command.pad, PadAxis(command.padInput), command.value, now); break;
    case ScriptAction::Mouse: HeadlessSetMouse(command.x, command.y); break;
    // Other buttons stay as they are: with right (2) held, pressing left gives 3, and releasing
    // left gives 2 again.
    case ScriptAction::Press: HeadlessSetButtons(buttons | command.buttons); break;
    case ScriptAction::Release: HeadlessSetButtons(buttons & ~command.buttons); break;
    case ScriptAction::Screenshot:
        if (!HeadlessWriteScreenshot(command.path.c_str()))
            std::fprintf(stderr, "keldoran-headless: cannot write screenshot %s\n", command.path.c_str());
        break;
    }
}

void RunDueCommands(uint64_t now) {
    for (;;) {
        if (Awaited != nullptr) {
            // The seen flag is looked at before the guard, so a line that arrived since the last
            // step counts even if the limit has run out by now.
            if (!AwaitedSeen) {
                if (now >= AwaitedUntil) FailWaitFor(*Awaited);
                return;
            }
            // What follows counts from the step that saw the line.
            Awaited = nullptr;
            NextDueAt = now;
        }
        // A command due exactly now still runs, so commands with no wait between them all run in
        // one step.
        if (NextCommand >= Commands.size() || NextDueAt > now) return;
        Execute(Commands[NextCommand++], now);
    }
}

}  // namespace

// Appends to the caller's list and stops at the first bad line. On false the list may already hold
// commands of earlier lines, and even part of the bad one, so it should not be run.
bool ParseScript(std::istream& in, const std::string& baseDirectory, std::vector<ScriptCommand>* commands,
                 std::string* error) {
    int number = 0;
    for (std::string line; ReadLine(in, &line);) {
        ++number;
        size_t first = commands->size();
        // The tests run in this order, and ParseLine sees only a line that passed them. The number
        // of commands is checked before each line, so the line that crosses the limit may still
        // add all of its own.
        std::string problem =
            line.size() > MaxScriptLineBytes       ? "longer than " + std::to_string(MaxScriptLineBytes) + " characters"
            : line.find('\0') != std::string::npos ? "a NUL byte in the line"
            : commands->size() >= MaxScriptCommands ? "more than " + std::to_string(MaxScriptCommands) + " commands"
                                                    : ParseLine(line, baseDirectory, commands);
        // One line can give several commands, four for a click, and each gets the line number that
        // FailWaitFor reports.
        for (size_t i = first; i < commands->size(); ++i) (*commands)[i].line = number;
        if (!problem.empty()) {
            *error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    return true;
}

bool ParseScript(const std::string& text, const std::string& baseDirectory, std::vector<ScriptCommand>* commands,
                 std::string* error) {
    std::istringstream stream(text);
    return ParseScript(stream, baseDirectory, commands, error);
}

void ScriptSawLine(const std::string& line) {
    // The match is a plain, case-sensitive search anywhere in the line. Only a flag is set, since
    // trace lines can arise in the middle of a step; the script goes on in the next call of
    // RunDueCommands.
    if (Awaited != nullptr && line.find(Awaited->path) != std::string::npos) AwaitedSeen = true;
}

// Nothing runs yet: the first commands are due at once but wait for the next idle step. A script
// started earlier is dropped, together with its pending wait-for and its wait-limit.
void StartScript(const std::vector<ScriptCommand>& commands) {
    Commands = commands;
    NextCommand = 0;
    NextDueAt = HeadlessNowMicroseconds();
    Awaited = nullptr;
    WaitLimit = DefaultWaitLimit;
    HeadlessSetIdleHook(RunDueCommands);
    HeadlessSetTraceWatcher(ScriptSawLine);
}
