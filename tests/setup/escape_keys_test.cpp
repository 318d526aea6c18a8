// Esc and what came with it: only a lone Esc is Esc.
#include "platform/terminal/escape_keys.h"

#include <gtest/gtest.h>

namespace {

constexpr int CursesKeyUp = 0403;  // curses gives codes above 255 for keys it knows

std::vector<int> Codes(const std::string& bytes) { return std::vector<int>(bytes.begin(), bytes.end()); }

TEST(DecodeEscape, OnlyALoneEscIsEsc) {
    const struct Case {
        const char* key;
        std::vector<int> following;  // what came after the Esc
        const char* name;
        size_t used;
    } cases[] = {
        {"Esc", {}, "Esc", 0},
        {"Alt+x", Codes("x"), "Alt+x", 1},
        {"Alt+O", Codes("O"), "Alt+O", 1},
        // Sequences that screen's and the Linux console's descriptions lack.
        {"Ctrl+Up", Codes("[1;5A"), "", 5},
        {"Shift+Up", Codes("[1;2A"), "", 5},
        {"Alt+Up", Codes("[1;3A"), "", 5},
        {"Alt+Up sent as Esc and Up", Codes("\x1b[A"), "", 3},
        {"Alt+Up with Up known to curses", {27, CursesKeyUp}, "", 2},
        {"Ctrl+Right", Codes("[1;5C"), "", 5},
        {"Shift+F1", Codes("[1;2P"), "", 5},
        {"Shift+F1 of rxvt", Codes("[23~"), "", 4},
        {"F1 of the Linux console", Codes("[[A"), "", 3},
        {"application cursor key", Codes("OA"), "", 2},
        {"Alt+Enter", Codes("\r"), "", 1},
        {"Alt+Backspace", Codes("\x7f"), "", 1},
        {"Alt+[", Codes("["), "", 1},
        {"Alt+Esc", Codes("\x1b"), "", 1},
        // Keys that came in the same read stay keys of their own.
        {"Alt+[ then Enter", Codes("[\r"), "", 1},
        {"Ctrl+Up then x", Codes("[1;5Ax"), "", 5},
        {"Alt+x then Esc", Codes("x\x1b"), "Alt+x", 1},
    };
    for (const Case& c : cases) {
        std::string name = "unchanged";
        EXPECT_EQ(DecodeEscape(c.following, &name), c.used) << c.key;
        EXPECT_EQ(name, c.name) << c.key;
    }
}

}  // namespace
