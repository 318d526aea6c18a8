// The BIOS keyboard translation (the standard service, which leaves out the
// keys and combinations that only extended keyboards report).
#include "platform/keyboard/pc_keys.h"

#include <cstdio>

#include <strings.h>

namespace {

// Marks a combination that delivers nothing. It cannot clash with a real pair, as the scan codes
// in Rows stay far below 255.
constexpr uint16_t None = 0xFFFF;

enum KeyKind : uint8_t { KindPlain, KindLetter, KindKeypad };

// The scan code is the high byte and the character the low one: Pair(30, 'a') is 0x1E61. Readers
// split it again with >> 8 and a cast to uint8_t.
constexpr uint16_t Pair(uint8_t scan, uint8_t character) { return static_cast<uint16_t>(scan << 8 | character); }

// normal and shifted are the plain and Shift results; for keypad keys they are
// the Num Lock on (digit) and Num Lock off (cursor) results instead.
struct KeyRow {
    // Serves as the name in scripts and messages; Digit and Symbol also take its first character
    // as the unshifted result.
    const char* name;
    KeyKind kind;
    uint16_t normal, shifted, ctrl, alt;
};

// Ctrl gives the letter's place in the alphabet counted from 1: "q" has index 16, so 'q', 'Q' and
// Ctrl 17. Alt keeps the scan code with character 0.
constexpr KeyRow LetterKey(const char* name, uint8_t scan, uint8_t alphabetIndex) {
    return {name,
            KindLetter,
            Pair(scan, static_cast<uint8_t>('a' + alphabetIndex)),
            Pair(scan, static_cast<uint8_t>('A' + alphabetIndex)),
            Pair(scan, static_cast<uint8_t>(alphabetIndex + 1)),
            Pair(scan, 0)};
}

// Alt moves the number row to scan codes of its own, 118 higher: "1" (2) gives 120 and "=" (13)
// gives 131, both without a character.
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

// Each modifier has its own run of ten scan codes: F1 gives 59, with Shift 84, Ctrl 94 and Alt
// 104; F10 gives 68, 93, 103 and 113.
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

// Shares its scan codes with the cursor block, so KP7 with the cursor result is the same pair as
// Home; only the digit tells them apart.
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

// Moves *at past prefix when text holds it there and more follows. Only the
// position moves: erasing from the front would make a long chain of
// modifiers take quadratic time.
bool TakePrefix(const std::string& text, size_t* at, const char* prefix) {
    size_t length = std::char_traits<char>::length(prefix);
    // At least one character must remain after the prefix, so "Shift+" alone is not consumed and
    // ends up reported as an unknown key.
    if (text.size() - *at <= length || strncasecmp(text.c_str() + *at, prefix, length) != 0) return false;
    *at += length;
    return true;
}

// The main-block key that types character, and whether it needs Shift.
bool KeyForCharacter(char character, PcKey* key, bool* shift) {
    // Stopping before KeyPad7 keeps to the main block: '+' becomes Shift with "=", not KP+. Trying
    // the unshifted result first gives a space without Shift.
    for (int k = 0; k < KeyPad7; ++k) {
        for (bool shifted : {false, true}) {
            uint16_t pair = shifted ? Rows[k].shifted : Rows[k].normal;
            // Character 0 means a key without a character; without the last test a null byte would
            // match Shift+Tab.
            if (static_cast<uint8_t>(pair) == static_cast<uint8_t>(character) && character != 0) {
                *key = static_cast<PcKey>(k);
                *shift = shifted;
                return true;
            }
        }
    }
    return false;
}

// Takes the full char32_t, so a layout character such as U+0141 is refused here instead of being
// cut down to 'A'.
bool Printable(char32_t character) { return character >= ' ' && character < 127; }

// The main-block key at scanCode that types a printable character.
bool MainBlockKey(uint8_t scanCode, const KeyRow** found) {
    for (int k = 0; k < KeyPad7; ++k) {
        const KeyRow& row = Rows[k];
        // The character test passes over keys such as Enter, Tab and the cursor block, whose
        // keystrokes do not depend on the layout. Keypad digits share the cursor block's scan
        // codes and so find no row either.
        if (row.normal >> 8 != scanCode || !Printable(row.normal & 0xFF)) continue;
        *found = &row;
        return true;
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

// Picks one of the row's four pairs by the modifiers, then puts in the layout's character where
// that applies. *out is written only on success.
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
        // The != works as an exclusive or: Shift with Caps Lock on gives the small letter again.
        pair = modifiers.shift != modifiers.capsLock ? row.shifted : row.normal;
    } else if (row.kind == KindKeypad) {
        // normal is the digit here. With Num Lock on, KP7 alone gives '7' and Shift+KP7 the cursor
        // result; with Num Lock off it is the other way round.
        pair = modifiers.shift != modifiers.numLock ? row.normal : row.shifted;
    } else {
        pair = modifiers.shift ? row.shifted : row.normal;
    }
    if (pair == None) return false;
    uint8_t character = static_cast<uint8_t>(pair);
    // Alt and Ctrl combinations keep the US result: the game reads them by position.
    bool typesLayout = !modifiers.alt && !modifiers.ctrl && row.kind != KindKeypad;
    // Both characters must be printable: Enter keeps 13, and an unknown (0) or non-ASCII layout
    // character leaves the US one. If the Y key types 'z', the result is 'z' with scan code 21.
    if (typesLayout && Printable(character) && Printable(modifiers.layoutCharacter))
        character = static_cast<uint8_t>(modifiers.layoutCharacter);
    *out = {character, static_cast<uint8_t>(pair >> 8)};
    return true;
}

Keystroke UsKeystroke(Keystroke typed) {
    const KeyRow* row;
    // row is set only when MainBlockKey succeeds, so this return must come before its first use.
    if (!Printable(typed.character) || !MainBlockKey(typed.scanCode, &row)) return typed;
    uint8_t normal = static_cast<uint8_t>(row->normal), shifted = static_cast<uint8_t>(row->shifted);
    // A character that either US result already gives stays as it is, so Shift+1 remains '!'.
    // Otherwise 'Z' at scan code 21 becomes 'Y', and '"' at scan code 3 becomes '2'.
    if (typed.character == normal || typed.character == shifted) return typed;
    // A letter keeps its case (Shift or Caps Lock); any other character of the
    // layout stands for the unshifted key.
    bool upper = row->kind == KindLetter && typed.character >= 'A' && typed.character <= 'Z';
    return {upper ? shifted : normal, typed.scanCode};
}

// The lead byte gives the length and the first bits, and each following byte adds six. C3 A4 has
// length 2: 0xC3 & 0x1F is 3, and 3 << 6 | 0x24 is 0xE4.
char32_t SingleCharacter(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int length = bytes[0] < 0x80 ? 1 : bytes[0] >> 5 == 6 ? 2 : bytes[0] >> 4 == 14 ? 3 : bytes[0] >> 3 == 30 ? 4 : 0;
    if (bytes[0] == 0 || length == 0) return 0;
    char32_t character = length == 1 ? bytes[0] : bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // The terminating null fails this test too, so a sequence cut short ends the loop before
        // anything past the end of text is read.
        if (bytes[i] >> 6 != 2) return 0;
        character = character << 6 | (bytes[i] & 0x3F);
    }
    // Further bytes mean more than one character: "ArrowUp" starts with a plain 'A' but gives 0.
    return bytes[length] == 0 ? character : 0;
}

bool PcKeyForName(const std::string& text, PcKey* key, KeyModifiers* modifiers, std::string* error) {
    size_t at = 0;
    KeyModifiers found;
    // Goes round until a pass takes no prefix, so the modifiers may come in any order:
    // "Alt+Shift+F1" takes Alt in the first pass and Shift in the second.
    for (bool more = true; more;) {
        more = false;
        if (TakePrefix(text, &at, "Shift+")) more = found.shift = true;
        if (TakePrefix(text, &at, "Ctrl+")) more = found.ctrl = true;
        if (TakePrefix(text, &at, "Alt+")) more = found.alt = true;
    }
    const std::string rest = text.substr(at);
    bool shift = false;
    // A rest of one byte is looked up as a character, anything else, even an empty rest, as a
    // name. Only the character lookup can ask for Shift: "A" sets it, "a" does not.
    if (!(rest.size() == 1 ? KeyForCharacter(rest[0], key, &shift) : KeyForName(rest, key))) {
        *error = "unknown key " + QuotedForMessage(rest);
        return false;
    }
    found.shift = found.shift || shift;
    Keystroke unused;
    // Tried only to refuse combinations without a keystroke, such as Ctrl+Up. By now *key is
    // already written, while *modifiers is still untouched, so callers must not use *key after
    // false.
    if (!KeystrokeForKey(*key, found, &unused)) {
        *error = QuotedForMessage(text) + " gives no keystroke on a PC keyboard";
        return false;
    }
    *modifiers = found;
    return true;
}

bool KeystrokeForName(const std::string& text, Keystroke* out, std::string* error) {
    PcKey key;
    KeyModifiers modifiers;
    // The && keeps key from being read when the name was refused.
    return PcKeyForName(text, &key, &modifiers, error) && KeystrokeForKey(key, modifiers, out);
}

std::string EscapedForMessage(const std::string& text) {
    constexpr size_t MaxQuoted = 80;
    std::string quoted;
    // The limit counts bytes of text, not of the result: 80 control bytes become 320 characters,
    // as each is written as four.
    for (size_t i = 0; i < text.size() && i < MaxQuoted; ++i) {
        // Without the unsigned type a byte such as 0xE9 could reach %X as a negative int and print
        // as more than two digits.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= ' ' && c < 0x7F) {
            quoted += char(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            quoted += escaped;
        }
    }
    return text.size() > MaxQuoted ? quoted + "..." : quoted;
}

std::string QuotedForMessage(const std::string& text) { return "'" + EscapedForMessage(text) + "'"; }

const char* PcKeyName(PcKey key) { return key < PcKeyCount ? Rows[key].name : ""; }

// Searches by running KeystrokeForKey on each key without and with Shift, Num Lock on. The first
// match in PcKey order wins, so a pair shared by Home and Shift+KP7 gives Home. Ctrl and Alt are
// not tried: (127, 14), which is Ctrl+Backspace, gives false.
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
