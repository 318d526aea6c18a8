// Terminal keys as the names of PC keys (platform/keyboard/pc_keys.h), so that
// they become the same keystrokes as in the game.
#include <curses.h>
#include <string>

#include "platform/terminal/curses_internal.h"

namespace {

struct NamedKey {
    int code;
    const char* name;
};

constexpr NamedKey CursesKeys[] = {
    {KEY_UP, "Up"},          {KEY_DOWN, "Down"},   {KEY_LEFT, "Left"},
    {KEY_RIGHT, "Right"},    {KEY_HOME, "Home"},   {KEY_END, "End"},
    {KEY_PPAGE, "PgUp"},     {KEY_NPAGE, "PgDn"},  {KEY_IC, "Ins"},
    {KEY_DC, "Del"},         {KEY_A1, "Home"},     {KEY_A3, "PgUp"},
    {KEY_C1, "End"},         {KEY_C3, "PgDn"},     {KEY_FIND, "Home"},
    {KEY_SELECT, "End"},     {KEY_ENTER, "Enter"}, {KEY_BACKSPACE, "Backspace"},
    {KEY_BTAB, "Shift+Tab"},
};

// Keys with Ctrl that terminals send as sequences of their own; the codes
// come from the terminal description (-1 when it has none).
struct ExtendedKey {
    const char* capability;
    const char* name;
    int code;
};

ExtendedKey CtrlCursorKeys[] = {
    {"kLFT5", "Ctrl+Left", -1}, {"kRIT5", "Ctrl+Right", -1}, {"kHOM5", "Ctrl+Home", -1},
    {"kEND5", "Ctrl+End", -1},  {"kPRV5", "Ctrl+PgUp", -1},  {"kNXT5", "Ctrl+PgDn", -1},
};

// Function keys as xterm and its kin number them: 1..12 plain, 13..24 with
// Shift, 25..36 with Ctrl, 49..60 with Alt. A PC keyboard gives F1..F10 only.
std::string FunctionKeyName(int number) {
    static constexpr struct {
        int first;
        const char* prefix;
    } Groups[] = {{1, ""}, {13, "Shift+"}, {25, "Ctrl+"}, {49, "Alt+"}};
    for (const auto& group : Groups)
        if (number >= group.first && number < group.first + 10)
            return std::string(group.prefix) + "F" + std::to_string(number - group.first + 1);
    return std::string();
}

}  // namespace

void StartCursesKeys() {
    for (ExtendedKey& key : CtrlCursorKeys) {
        char* sequence = tigetstr(key.capability);
        key.code = sequence != nullptr && sequence != reinterpret_cast<char*>(-1) ? key_defined(sequence) : -1;
    }
}

std::string PcKeyNameForCursesKey(int key) {
    if (key >= ' ' && key < 127) return std::string(1, char(key));
    if (key == '\r' || key == '\n') return "Enter";
    if (key == '\t') return "Tab";
    if (key == '\b' || key == 127) return "Backspace";
    // Ctrl+letter and Ctrl+@, Ctrl+\, Ctrl+], Ctrl+^, Ctrl+_.
    if (key >= 0 && key < ' ') return std::string("Ctrl+") + char(key + '@');
    for (const NamedKey& named : CursesKeys)
        if (named.code == key) return named.name;
    for (const ExtendedKey& extended : CtrlCursorKeys)
        if (extended.code > 0 && extended.code == key) return extended.name;
    if (key >= KEY_F(1) && key <= KEY_F(60)) return FunctionKeyName(key - KEY_F0);
    return std::string();
}
