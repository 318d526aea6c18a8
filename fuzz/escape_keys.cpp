// Esc sequences as the set-up program's terminal reader takes them: the
// input is the codes getch() returns (a byte each; 0xFF stands for a curses
// key code above 255), every Esc decoded with as many codes as the reader
// takes after it, the codes it does not use read again as keys.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/keyboard/pc_keys.h"
#include "platform/terminal/escape_keys.h"

namespace {
constexpr int Escape = 27;
constexpr int CursesKeyCode = 0x102;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<int> codes(data, data + size);
    std::replace(codes.begin(), codes.end(), 0xFF, CursesKeyCode);
    for (size_t at = 0; at < codes.size();) {
        if (codes[at++] != Escape) continue;
        std::vector<int> following(codes.begin() + at,
                                   codes.begin() + at + std::min(MaxEscapeCodes, codes.size() - at));
        std::string name;
        size_t used = DecodeEscape(following, &name);
        if (used > following.size()) __builtin_trap();
        Keystroke key;
        std::string error;
        if (!name.empty()) KeystrokeForName(name, &key, &error);
        at += used;
    }
    return 0;
}
