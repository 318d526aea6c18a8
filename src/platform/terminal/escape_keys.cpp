// Escape sequences after ECMA-48: CSI (Esc [) takes parameter and
// intermediate bytes up to one final byte, SS3 (Esc O) one byte; the Linux
// console sends F1..F5 as Esc [ [ and a letter.
#include "platform/terminal/escape_keys.h"

namespace {

constexpr int Escape = 27;

bool IsFinalByte(int code) { return code >= 0x40 && code <= 0x7E; }
bool IsParameterOrIntermediate(int code) { return code >= 0x20 && code <= 0x3F; }
bool IsPrintable(int code) { return code >= 0x20 && code <= 0x7E; }

// Codes used by a control sequence whose "[" is at following[0]. One that
// stops early (the Esc [ of Alt+[) ends before the first code that cannot
// belong to it.
size_t ControlSequenceLength(const std::vector<int>& following) {
    if (following.size() >= 3 && following[1] == '[' && IsPrintable(following[2])) return 3;
    size_t i = 1;
    while (i < following.size() && IsParameterOrIntermediate(following[i])) ++i;
    if (i < following.size() && IsFinalByte(following[i])) ++i;
    return i;
}

}  // namespace

size_t DecodeEscape(const std::vector<int>& following, std::string* name) {
    name->clear();
    if (following.empty()) {
        *name = "Esc";
        return 0;
    }
    int next = following[0];
    if (next == '[') return ControlSequenceLength(following);
    if (next == 'O' && following.size() >= 2 && IsFinalByte(following[1])) return 2;
    if (next == Escape) {
        // Alt with a key that is itself a sequence: nothing a PC key means.
        std::string inner;
        return 1 + DecodeEscape(std::vector<int>(following.begin() + 1, following.end()), &inner);
    }
    if (IsPrintable(next)) *name = std::string("Alt+") + char(next);
    return 1;
}
