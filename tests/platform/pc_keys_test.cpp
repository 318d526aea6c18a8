// The keystrokes of key names and of keys with modifiers, as the BIOS gives them.
#include <gtest/gtest.h>

#include "platform/keyboard/pc_keys.h"

namespace {

struct NameCase {
    const char* name;
    uint8_t character;
    uint8_t scanCode;
};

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
        ASSERT_TRUE(KeystrokeForName(c.name, &key, &error)) << c.name << ": " << error;
        EXPECT_EQ(key.character, c.character) << c.name;
        EXPECT_EQ(key.scanCode, c.scanCode) << c.name;
    }
}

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
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << " -> " << error;
    }
}

TEST(KeystrokeForKey, FollowsTheLockKeys) {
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
    KeyModifiers numLockOff;
    numLockOff.numLock = false;
    Keystroke key{};
    EXPECT_FALSE(KeystrokeForKey(KeyPad5, numLockOff, &key));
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
        EXPECT_EQ(ctrl.character, letter - 'a' + 1);
        EXPECT_EQ(alt.character, 0);
        EXPECT_EQ(ctrl.scanCode, plain.scanCode) << letter;
        EXPECT_EQ(alt.scanCode, plain.scanCode) << letter;
    }
}

}  // namespace
