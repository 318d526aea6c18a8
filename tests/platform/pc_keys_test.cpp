// The keystrokes of key names and of keys with modifiers, as the BIOS gives them.
#include <gtest/gtest.h>

#include "platform/keyboard/pc_keys.h"

namespace {

// Checks the step from a key to the pair of character and scan code that the program reads.
// KeystrokeForName starts from a written name such as Ctrl+G, KeystrokeForKey from a key position
// with its modifiers, lock keys and the layout's character; both return false when there is no
// keystroke. UsKeystroke works on a finished pair and puts the US character back in, and
// SingleCharacter turns UTF-8 text into one code point. The tests share no changing state, and
// nearly all walk a table whose rows name themselves when they fail.
struct NameCase {
    const char* name;
    uint8_t character;
    uint8_t scanCode;
};

// A character of 0 means that the scan code alone tells the key. That code is not always the key's
// own: Alt moves the digit row up by 118, so 1 goes from 2 to 120 and 0 from 11 to 129, and F1
// goes from 59 to 84 with Shift and 94 with Ctrl. Names of keypad digits are read with Num Lock
// on, so KP8 is '8' with 72, and Shift turns it back into the cursor key, 0 with 72.
const NameCase NameCases[] = {
    {"a", 'a', 30},       {"A", 'A', 30},        {"Shift+a", 'A', 30},   {"7", '7', 8},
    {"&", '&', 8},        {";", ';', 39},        {":", ':', 39},         {"'", '\'', 40},
    {"\"", '"', 40},      {"+", '+', 13},        {"#", '#', 4},          {" ", ' ', 57},
    {"Space", ' ', 57},   {"\\", '\\', 43},      {"?", '?', 53},         {"Enter", 13, 28},
    {"esc", 27, 1},       {"Backspace", 8, 14},  {"Tab", 9, 15},         {"Shift+Tab", 0, 15},
    {"Ctrl+G", 7, 34},    {"Ctrl+g", 7, 34},     {"Ctrl+A", 1, 30},      {"Ctrl+Z", 26, 44},
    {"Ctrl+2", 0, 3},     {"Ctrl+6", 30, 7},     {"Ctrl+Enter", 10, 28}, {"Ctrl+Backspace", 127, 14},
    {"Alt+A", 0, 30},     {"Alt+m", 0, 50},      {"Alt+1", 0, 120},      {"Alt+0", 0, 129},
    {"Alt+-", 0, 130},    {"Alt+=", 0, 131},     {"Alt+Ctrl+X", 0, 45},  {"F1", 0, 59},
    {"F10", 0, 68},       {"Shift+F1", 0, 84},   {"Ctrl+F1", 0, 94},     {"Alt+F10", 0, 113},
    {"Home", 0, 71},      {"Up", 0, 72},         {"PgUp", 0, 73},        {"Left", 0, 75},
    {"Right", 0, 77},     {"End", 0, 79},        {"Down", 0, 80},        {"PgDn", 0, 81},
    {"Ins", 0, 82},       {"Del", 0, 83},        {"Ctrl+Left", 0, 115},  {"Ctrl+Right", 0, 116},
    {"Ctrl+End", 0, 117}, {"Ctrl+PgDn", 0, 118}, {"Ctrl+Home", 0, 119},  {"Ctrl+PgUp", 0, 132},
    {"KP0", '0', 82},     {"KP5", '5', 76},      {"KP8", '8', 72},       {"Shift+KP8", 0, 72},
    {"Ctrl+KP7", 0, 119}, {"KP+", '+', 78},      {"KPEnter", 13, 28},
};

TEST(KeystrokeForName, GivesTheBiosPair) {
    for (const NameCase& c : NameCases) {
        Keystroke key{};
        std::string error;
        // A name that is not understood ends the test here, since there would be no pair to
        // compare. The two checks below let the test go on, so one run shows every wrong pair.
        ASSERT_TRUE(KeystrokeForName(c.name, &key, &error)) << c.name << ": " << error;
        EXPECT_EQ(key.character, c.character) << c.name;
        EXPECT_EQ(key.scanCode, c.scanCode) << c.name;
    }
}

// Two kinds of failure are kept apart: a name that stands for no key, and a known key whose
// combination the BIOS has no keystroke for. "Ctrl++" belongs to the second kind, as its last plus
// is the key itself, while "Shift+" has no key left after the modifier and belongs to the first.
TEST(KeystrokeForName, NamesWhatIsWrong) {
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"", "unknown key ''"},
        {"Enterr", "unknown key 'Enterr'"},
        {"F11", "unknown key 'F11'"},
        {"Shift+", "unknown key 'Shift+'"},
        {"\xe9", "unknown key"},
        {"Ctrl+Up", "'Ctrl+Up' gives no keystroke"},
        {"Alt+Enter", "'Alt+Enter' gives no keystroke"},
        {"Ctrl+1", "'Ctrl+1' gives no keystroke"},
        {"Ctrl++", "'Ctrl++' gives no keystroke"},
    };
    for (const auto& c : cases) {
        Keystroke key{};
        std::string error;
        EXPECT_FALSE(KeystrokeForName(c.name, &key, &error)) << c.name;
        // Looks for the text anywhere in the message, so wording around it may change without
        // breaking the test.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << " -> " << error;
    }
}

TEST(KeystrokeForKey, FollowsTheLockKeys) {
    // Each lock is undone by Shift, but only on its own keys: Caps Lock acts on letters, Num Lock
    // on the keypad. Keypad 8 gives the digit when exactly one of Shift and Num Lock is on, and 0
    // with the same scan code 72 otherwise.
    const struct {
        PcKey key;
        bool shift, capsLock, numLock;
        uint8_t character, scanCode;
    } cases[] = {
        {KeyA, false, true, true, 'A', 30},  // Caps Lock
        {KeyA, true, true, true, 'a', 30},   // Shift undoes Caps Lock
        {Key1, false, true, true, '1', 2},   // Caps Lock leaves the digits alone
        {KeySemicolon, false, true, true, ';', 39},
        {KeyPad8, false, false, false, 0, 72},  // Num Lock off: cursor up
        {KeyPad0, false, false, false, 0, 82},
        {KeyPad8, true, false, false, '8', 72},  // Shift with Num Lock off gives the digit
        {KeyPad8, true, false, true, 0, 72},
        {KeyPadPeriod, false, false, true, '.', 83},
        {KeyPadPeriod, false, false, false, 0, 83},
    };
    for (const auto& c : cases) {
        KeyModifiers modifiers;
        modifiers.shift = c.shift;
        modifiers.capsLock = c.capsLock;
        modifiers.numLock = c.numLock;
        Keystroke key{};
        ASSERT_TRUE(KeystrokeForKey(c.key, modifiers, &key)) << int(c.key);
        EXPECT_EQ(key.character, c.character) << int(c.key);
        EXPECT_EQ(key.scanCode, c.scanCode) << int(c.key);
    }
    // Num Lock has to be turned off by hand, because a fresh KeyModifiers has it on. Without it
    // the 5 in the middle of the keypad has no cursor movement to fall back on, so it gives no
    // keystroke at all.
    KeyModifiers numLockOff;
    numLockOff.numLock = false;
    Keystroke key{};
    EXPECT_FALSE(KeystrokeForKey(KeyPad5, numLockOff, &key));
    // The count is one past the last key and must be refused, not looked up.
    EXPECT_FALSE(KeystrokeForKey(PcKeyCount, KeyModifiers{}, &key));
}

// Every letter: lower, upper, Ctrl (1..26) and Alt share the letter's scan code.
TEST(KeystrokeForKey, LettersKeepTheirScanCode) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        Keystroke plain{}, ctrl{}, alt{};
        std::string error;
        ASSERT_TRUE(KeystrokeForName(std::string(1, letter), &plain, &error));
        ASSERT_TRUE(KeystrokeForName(std::string("Ctrl+") + letter, &ctrl, &error));
        ASSERT_TRUE(KeystrokeForName(std::string("Alt+") + letter, &alt, &error));
        EXPECT_EQ(plain.character, letter);
        // For g this is 103 - 97 + 1 = 7.
        EXPECT_EQ(ctrl.character, letter - 'a' + 1);
        EXPECT_EQ(alt.character, 0);
        // Scan codes follow the rows of the keyboard, not the alphabet (a is 30, m 50, z 44), so
        // the plain key serves as the reference in place of a formula.
        EXPECT_EQ(ctrl.scanCode, plain.scanCode) << letter;
        EXPECT_EQ(alt.scanCode, plain.scanCode) << letter;
    }
}

// A keyboard of another layout: the scan code stays the key's position, the
// character is what the layout types, where a US keyboard types a printable one.
TEST(KeystrokeForKey, TypesTheLayoutsCharacterAtTheKeysPosition) {
    // The layout's character is used as it comes, with Shift already in it: 'Z' stays 'Z' and is
    // not shifted again. It is passed over for the US one when it is 0, when it is not ASCII, when
    // Ctrl or Alt is held, and on keys such as Enter or the keypad. So the Z position with 'y'
    // gives 'y', but with Ctrl it gives 26, the code for Z.
    const struct {
        const char* what;
        PcKey key;
        bool shift, ctrl, alt;
        char32_t layout;
        uint8_t character, scanCode;
    } cases[] = {
        {"German Y (US Z position)", KeyZ, false, false, false, U'y', 'y', 44},
        {"German Z (US Y position)", KeyY, true, false, false, U'Z', 'Z', 21},
        {"AZERTY A (US Q position)", KeyQ, false, false, false, U'a', 'a', 16},
        {"AZERTY & on the digit row", Key1, false, false, false, U'&', '&', 2},
        {"German Shift+7 is a slash", Key7, true, false, false, U'/', '/', 8},
        {"layout not known: US", KeyZ, false, false, false, 0, 'z', 44},
        {"not ASCII (German o umlaut): US", KeySemicolon, false, false, false, U'\u00f6', ';', 39},
        {"Ctrl keeps the position's control code", KeyZ, false, true, false, U'y', 26, 44},
        {"Alt keeps the position's result", KeyZ, false, false, true, U'y', 0, 44},
        {"Enter stays Enter", KeyEnter, false, false, false, U'x', 13, 28},
        {"the keypad is no layout's", KeyPad7, false, false, false, U'x', '7', 71},
    };
    for (const auto& c : cases) {
        KeyModifiers modifiers;
        modifiers.shift = c.shift;
        modifiers.ctrl = c.ctrl;
        modifiers.alt = c.alt;
        modifiers.layoutCharacter = c.layout;
        Keystroke key{};
        ASSERT_TRUE(KeystrokeForKey(c.key, modifiers, &key)) << c.what;
        EXPECT_EQ(key.character, c.character) << c.what;
        EXPECT_EQ(key.scanCode, c.scanCode) << c.what;
    }
}

// The play keys are read by position: what a US keyboard gives at that key.
TEST(UsKeystroke, GivesThePositionsUsCharacter) {
    // A keystroke does not say whether Shift was held, so that has to be read from the character.
    // '&' at scan code 8 is already what a US keyboard types there with Shift and stays; at scan
    // code 2 it is foreign and becomes '1'. '/' at 8 becomes the unshifted '7', though Shift was
    // held to type it. Pairs without a printable character, from the keypad or with an unknown
    // scan code come back unchanged.
    const struct {
        const char* what;
        Keystroke typed, us;
    } cases[] = {
        {"German y at the US Z position", {'y', 44}, {'z', 44}},
        {"German Z (Shift) at the US Y position", {'Z', 21}, {'Y', 21}},
        {"AZERTY a at the US Q position", {'a', 16}, {'q', 16}},
        {"AZERTY & at the US 1 position", {'&', 2}, {'1', 2}},
        {"German / (Shift+7)", {'/', 8}, {'7', 8}},
        {"US shifted stays shifted", {'&', 8}, {'&', 8}},
        {"no character (cursor key)", {0, 72}, {0, 72}},
        {"control code (Ctrl+Z)", {26, 44}, {26, 44}},
        {"keypad digit", {'7', 71}, {'7', 71}},
        {"Enter", {13, 28}, {13, 28}},
        {"keypad slash shares the slash's scan code", {'/', 53}, {'/', 53}},
        {"unknown scan code", {'x', 200}, {'x', 200}},
    };
    for (const auto& c : cases) {
        Keystroke us = UsKeystroke(c.typed);
        EXPECT_EQ(us.character, c.us.character) << c.what;
        EXPECT_EQ(us.scanCode, c.us.scanCode) << c.what;
    }
}

TEST(SingleCharacter, OneCharacterOfUtf8OrNone) {
    // Sequences of one to four bytes are decoded: C3 B6 gives 3 * 64 + 54 = 246, which is U+00F6.
    // The result is 0 for empty text, for more than one character, as in key names like "ArrowUp",
    // and for broken UTF-8: a lead byte with nothing after it, a continuation byte alone, or a
    // lead byte followed by 28, which continues nothing. KeystrokeForKey takes the same 0 as a
    // layout that is not known.
    const struct {
        const char* text;
        char32_t character;
    } cases[] = {
        {"z", U'z'},
        {"\xc3\xb6", U'\u00f6'},
        {"\xe2\x82\xac", U'\u20ac'},
        {"\xf0\x9f\x98\x80", U'\U0001F600'},
        {"", 0},
        {"Dead", 0},
        {"ArrowUp", 0},
        {"\xc3", 0},
        {"\xb6", 0},
        {"\xc3\x28", 0},
        {"zz", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SingleCharacter(c.text), c.character) << c.text;
}

}  // namespace
