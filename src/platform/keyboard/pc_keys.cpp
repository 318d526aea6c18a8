// The BIOS keyboard translation (the standard service, which leaves out the
// keys and combinations that only extended keyboards report).
#include "platform/keyboard/pc_keys.h"

#include <strings.h>

namespace {

constexpr uint16_t None = 0xFFFF;

enum KeyKind : uint8_t { KindPlain, KindLetter, KindKeypad };

constexpr uint16_t Pair(uint8_t scan, uint8_t character) { return static_cast<uint16_t>(scan << 8 | character); }

// normal and shifted are the plain and Shift results; for keypad keys they are
// the Num Lock on (digit) and Num Lock off (cursor) results instead.
struct KeyRow {
    const char* name;
    KeyKind kind;
    uint16_t normal, shifted, ctrl, alt;
};

constexpr KeyRow LetterKey(const char* name, uint8_t scan, uint8_t alphabetIndex) {
    return {name,
            KindLetter,
            Pair(scan, static_cast<uint8_t>('a' + alphabetIndex)),
            Pair(scan, static_cast<uint8_t>('A' + alphabetIndex)),
            Pair(scan, static_cast<uint8_t>(alphabetIndex + 1)),
            Pair(scan, 0)};
}

constexpr KeyRow Digit(const char* name, uint8_t scan, char shifted, uint16_t ctrl) {
    return {name,
            KindPlain,
            Pair(scan, static_cast<uint8_t>(name[0])),
            Pair(scan, static_cast<uint8_t>(shifted)),
            ctrl,
            Pair(static_cast<uint8_t>(scan + 118), 0)};
}

constexpr KeyRow Symbol(const char* name, uint8_t scan, char shifted, uint16_t ctrl = None) {
    return {name, KindPlain, Pair(scan, static_cast<uint8_t>(name[0])), Pair(scan, static_cast<uint8_t>(shifted)),
            ctrl, None};
}

constexpr KeyRow Function(const char* name, uint8_t n) {
    return {name,
            KindPlain,
            Pair(static_cast<uint8_t>(58 + n), 0),
            Pair(static_cast<uint8_t>(83 + n), 0),
            Pair(static_cast<uint8_t>(93 + n), 0),
            Pair(static_cast<uint8_t>(103 + n), 0)};
}

constexpr KeyRow Cursor(const char* name, uint8_t scan, uint16_t ctrl) {
    return {name, KindPlain, Pair(scan, 0), Pair(scan, 0), ctrl, None};
}

constexpr KeyRow Pad(const char* name, uint8_t scan, char digit, uint16_t ctrl) {
    return {name, KindKeypad, Pair(scan, static_cast<uint8_t>(digit)), Pair(scan, 0), ctrl, None};
}

constexpr KeyRow Same(const char* name, uint16_t pair, uint16_t ctrl = None) {
    return {name, KindPlain, pair, pair, ctrl, None};
}

// In PcKey order.
constexpr KeyRow Rows[PcKeyCount] = {
    Same("Esc", Pair(1, 27), Pair(1, 27)),
    Digit("1", 2, '!', None),
    Digit("2", 3, '@', Pair(3, 0)),
    Digit("3", 4, '#', None),
    Digit("4", 5, '$', None),
    Digit("5", 6, '%', None),
    Digit("6", 7, '^', Pair(7, 30)),
    Digit("7", 8, '&', None),
    Digit("8", 9, '*', None),
    Digit("9", 10, '(', None),
    Digit("0", 11, ')', None),
    Digit("-", 12, '_', Pair(12, 31)),
    Digit("=", 13, '+', None),
    Same("Backspace", Pair(14, 8), Pair(14, 127)),
    {"Tab", KindPlain, Pair(15, 9), Pair(15, 0), None, None},
    LetterKey("q", 16, 16),
    LetterKey("w", 17, 22),
    LetterKey("e", 18, 4),
    LetterKey("r", 19, 17),
    LetterKey("t", 20, 19),
    LetterKey("y", 21, 24),
    LetterKey("u", 22, 20),
    LetterKey("i", 23, 8),
    LetterKey("o", 24, 14),
    LetterKey("p", 25, 15),
    Symbol("[", 26, '{', Pair(26, 27)),
    Symbol("]", 27, '}', Pair(27, 29)),
    Same("Enter", Pair(28, 13), Pair(28, 10)),
    LetterKey("a", 30, 0),
    LetterKey("s", 31, 18),
    LetterKey("d", 32, 3),
    LetterKey("f", 33, 5),
    LetterKey("g", 34, 6),
    LetterKey("h", 35, 7),
    LetterKey("j", 36, 9),
    LetterKey("k", 37, 10),
    LetterKey("l", 38, 11),
    Symbol(";", 39, ':'),
    Symbol("'", 40, '"'),
    Symbol("`", 41, '~'),
    Symbol("\\", 43, '|', Pair(43, 28)),
    LetterKey("z", 44, 25),
    LetterKey("x", 45, 23),
    LetterKey("c", 46, 2),
    LetterKey("v", 47, 21),
    LetterKey("b", 48, 1),
    LetterKey("n", 49, 13),
    LetterKey("m", 50, 12),
    Symbol(",", 51, '<'),
    Symbol(".", 52, '>'),
    Symbol("/", 53, '?'),
    {"Space", KindPlain, Pair(57, ' '), Pair(57, ' '), Pair(57, ' '), Pair(57, ' ')},
    Function("F1", 1),
    Function("F2", 2),
    Function("F3", 3),
    Function("F4", 4),
    Function("F5", 5),
    Function("F6", 6),
    Function("F7", 7),
    Function("F8", 8),
    Function("F9", 9),
    Function("F10", 10),
    Cursor("Home", 71, Pair(119, 0)),
    Cursor("Up", 72, None),
    Cursor("PgUp", 73, Pair(132, 0)),
    Cursor("Left", 75, Pair(115, 0)),
    Cursor("Right", 77, Pair(116, 0)),
    Cursor("End", 79, Pair(117, 0)),
    Cursor("Down", 80, None),
    Cursor("PgDn", 81, Pair(118, 0)),
    Cursor("Ins", 82, None),
    Cursor("Del", 83, None),
    Pad("KP7", 71, '7', Pair(119, 0)),
    Pad("KP8", 72, '8', None),
    Pad("KP9", 73, '9', Pair(132, 0)),
    Same("KP-", Pair(74, '-')),
    Pad("KP4", 75, '4', Pair(115, 0)),
    {"KP5", KindKeypad, Pair(76, '5'), None, None, None},
    Pad("KP6", 77, '6', Pair(116, 0)),
    Same("KP+", Pair(78, '+')),
    Pad("KP1", 79, '1', Pair(117, 0)),
    Pad("KP2", 80, '2', None),
    Pad("KP3", 81, '3', Pair(118, 0)),
    Pad("KP0", 82, '0', None),
    Pad("KP.", 83, '.', None),
    Same("KP*", Pair(55, '*')),
    Same("KP/", Pair(53, '/')),
    Same("KPEnter", Pair(28, 13), Pair(28, 10)),
};

bool TakePrefix(std::string* text, const char* prefix) {
    size_t length = std::char_traits<char>::length(prefix);
    if (text->size() <= length || strncasecmp(text->c_str(), prefix, length) != 0) return false;
    text->erase(0, length);
    return true;
}

// The main-block key that types character, and whether it needs Shift.
bool KeyForCharacter(char character, PcKey* key, bool* shift) {
    for (int k = 0; k < KeyPad7; ++k) {
        for (bool shifted : {false, true}) {
            uint16_t pair = shifted ? Rows[k].shifted : Rows[k].normal;
            if (static_cast<uint8_t>(pair) == static_cast<uint8_t>(character) && character != 0) {
                *key = static_cast<PcKey>(k);
                *shift = shifted;
                return true;
            }
        }
    }
    return false;
}

bool KeyForName(const std::string& name, PcKey* key) {
    for (int k = 0; k < PcKeyCount; ++k) {
        if (strcasecmp(Rows[k].name, name.c_str()) == 0) {
            *key = static_cast<PcKey>(k);
            return true;
        }
    }
    return false;
}

}  // namespace

bool KeystrokeForKey(PcKey key, const KeyModifiers& modifiers, Keystroke* out) {
    if (key >= PcKeyCount) return false;
    const KeyRow& row = Rows[key];
    uint16_t pair;
    // The BIOS looks at Alt first, then Ctrl, then Shift and the locks.
    if (modifiers.alt) {
        pair = row.alt;
    } else if (modifiers.ctrl) {
        pair = row.ctrl;
    } else if (row.kind == KindLetter) {
        pair = modifiers.shift != modifiers.capsLock ? row.shifted : row.normal;
    } else if (row.kind == KindKeypad) {
        pair = modifiers.shift != modifiers.numLock ? row.normal : row.shifted;
    } else {
        pair = modifiers.shift ? row.shifted : row.normal;
    }
    if (pair == None) return false;
    *out = {static_cast<uint8_t>(pair), static_cast<uint8_t>(pair >> 8)};
    return true;
}

bool PcKeyForName(const std::string& text, PcKey* key, KeyModifiers* modifiers, std::string* error) {
    std::string rest = text;
    KeyModifiers found;
    for (bool more = true; more;) {
        more = false;
        if (TakePrefix(&rest, "Shift+")) more = found.shift = true;
        if (TakePrefix(&rest, "Ctrl+")) more = found.ctrl = true;
        if (TakePrefix(&rest, "Alt+")) more = found.alt = true;
    }
    bool shift = false;
    if (!(rest.size() == 1 ? KeyForCharacter(rest[0], key, &shift) : KeyForName(rest, key))) {
        *error = "unknown key '" + rest + "'";
        return false;
    }
    found.shift = found.shift || shift;
    Keystroke unused;
    if (!KeystrokeForKey(*key, found, &unused)) {
        *error = "'" + text + "' gives no keystroke on a PC keyboard";
        return false;
    }
    *modifiers = found;
    return true;
}

bool KeystrokeForName(const std::string& text, Keystroke* out, std::string* error) {
    PcKey key;
    KeyModifiers modifiers;
    return PcKeyForName(text, &key, &modifiers, error) && KeystrokeForKey(key, modifiers, out);
}

const char* PcKeyName(PcKey key) { return key < PcKeyCount ? Rows[key].name : ""; }

bool PcKeyForKeystroke(Keystroke keystroke, PcKey* key, KeyModifiers* modifiers) {
    for (int k = 0; k < PcKeyCount; ++k) {
        for (bool shift : {false, true}) {
            KeyModifiers tried;
            tried.shift = shift;
            Keystroke typed;
            if (KeystrokeForKey(static_cast<PcKey>(k), tried, &typed) && typed.character == keystroke.character &&
                typed.scanCode == keystroke.scanCode) {
                *key = static_cast<PcKey>(k);
                *modifiers = tried;
                return true;
            }
        }
    }
    return false;
}
