/*
 * Checks how keystrokes turn into single key codes, by pushing keys into the headless platform and
 * reading them back. A hand-written table holds the expected code of the keys without a character;
 * one test compares it with the direct lookup and with a queued read over all 256 scan codes,
 * another checks the table itself for gaps. Parameterised cases add keys that carry a character,
 * and the last tests cover raw reads, polling and discarding. LastScanCode is shared state that a
 * read overwrites, so the tests look at it before they read again.
 */
#include "input/keycodes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/headless/headless.h"

namespace {

// Every scan code that has a key code when the character byte is 0, written
// out from the keyboard's point of view; every other scan code gives 0.
const std::map<int, int>& ExtendedKeyTable() {
    static const std::map<int, int> table = [] {
        std::map<int, int> t;
        t[15] = 196;                                                              // Shift+Tab
        // The codes follow the alphabet but the scan codes follow the keyboard, so each letter row
        // has to be spelled out: Q, the 17th letter, has scan code 16 and code 213, while its
        // neighbour W, the 23rd, has 17 and 219.
        const int altTop[] = {213, 219, 201, 214, 216, 221, 217, 205, 211, 212};  // Q..P
        for (int i = 0; i < 10; ++i) t[16 + i] = altTop[i];
        const int altMiddle[] = {197, 215, 200, 202, 203, 204, 206, 207, 208};  // A..L
        for (int i = 0; i < 9; ++i) t[30 + i] = altMiddle[i];
        const int altBottom[] = {222, 220, 199, 218, 198, 210, 209};  // Z..M
        for (int i = 0; i < 7; ++i) t[44 + i] = altBottom[i];
        for (int i = 0; i < 10; ++i) t[59 + i] = 138 + i;  // F1..F10
        // Scan codes 74, 76 and 78 are left out on these two lines, so the tests expect 0 for
        // them.
        t[71] = 128, t[72] = 129, t[73] = 130, t[75] = 131, t[77] = 132;
        t[79] = 133, t[80] = 134, t[81] = 135, t[82] = 136, t[83] = 137;
        for (int i = 0; i < 10; ++i) t[84 + i] = 148 + i;   // Shift+F1..F10
        for (int i = 0; i < 10; ++i) t[94 + i] = 158 + i;   // Ctrl+F1..F10
        for (int i = 0; i < 10; ++i) t[104 + i] = 168 + i;  // Alt+F1..F10
        t[115] = 179, t[116] = 180, t[117] = 181, t[118] = 182, t[119] = 183;
        for (int i = 0; i < 12; ++i) t[120 + i] = 184 + i;  // Alt+1..Alt+=
        t[132] = 178;
        return t;
    }();
    return table;
}

class KeyCodesTest : public ::testing::Test {
  protected:
    void SetUp() override { HeadlessReset(); }
};

TEST_F(KeyCodesTest, EveryScanCodeOfAKeyWithoutCharacter) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int scanCode = 0; scanCode < 256; ++scanCode) {
        auto found = ExtendedKeyTable().find(scanCode);
        int expected = found != ExtendedKeyTable().end() ? found->second : 0;
        EXPECT_EQ(KeyCodeForScanCode(uint8_t(scanCode)), expected) << "scan code " << scanCode;
        HeadlessPushKey({0, uint8_t(scanCode)});
        EXPECT_EQ(ReadKeyCode(), expected) << "scan code " << scanCode;
        // Holds for keys with code 0 too, so a caller can still tell which key without a code was
        // pressed.
        EXPECT_EQ(LastScanCode, scanCode);
    }
}

TEST_F(KeyCodesTest, TheCodesFormACompactSpace) {
    std::map<int, int> seen;
    for (const auto& [scanCode, code] : ExtendedKeyTable()) ++seen[code];
    EXPECT_EQ(seen.begin()->first, 128);
    EXPECT_EQ(seen.rbegin()->first, 222);
    // The lowest and highest code leave room for 222 - 128 + 1 = 95 values, so 95 distinct ones
    // mean there is no gap.
    EXPECT_EQ(seen.size(), 95u) << "every code 128..222 is used once";
    // Alt+letter = 196 + the letter's place in the alphabet.
    EXPECT_EQ(KeyCodeForScanCode(30), 196 + 1);   // Alt+A
    EXPECT_EQ(KeyCodeForScanCode(44), 196 + 26);  // Alt+Z
}

struct KeystrokeCase {
    const char* name;
    Keystroke key;
    int code;
};

class ReadKeyCodeTest : public KeyCodesTest, public ::testing::WithParamInterface<KeystrokeCase> {};

TEST_P(ReadKeyCodeTest, CharactersStayAsTyped) {
    const KeystrokeCase& c = GetParam();
    HeadlessPushKey(c.key);
    EXPECT_EQ(ReadKeyCode(), c.code);
    EXPECT_EQ(LastScanCode, c.key.scanCode);
}

// A nonzero character wins over the scan code: scan code 30 gives 'a', 'A' or 1 with a character,
// and 197 without. Typed character 200 has the same code as Alt+D (scan code 32), so only
// LastScanCode, 0 against 32, tells them apart. Ctrl+2 and Alt+Backspace have neither a character
// nor a table entry and give 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadKeyCodeTest,
    ::testing::Values(KeystrokeCase{"enter", {13, 28}, 13}, KeystrokeCase{"esc", {27, 1}, 27},
                      KeystrokeCase{"backspace", {8, 14}, 8}, KeystrokeCase{"lower_a", {'a', 30}, 'a'},
                      KeystrokeCase{"upper_a", {'A', 30}, 'A'}, KeystrokeCase{"alt_a", {0, 30}, 197},
                      KeystrokeCase{"keypad_5_numlock", {'5', 76}, '5'},
                      KeystrokeCase{"keypad_8_no_numlock", {0, 72}, 129},
                      KeystrokeCase{"keypad_0_no_numlock", {0, 82}, 136}, KeystrokeCase{"ctrl_2", {0, 3}, 0},
                      KeystrokeCase{"ctrl_a", {1, 30}, 1}, KeystrokeCase{"alt_keypad_200", {200, 0}, 200},
                      KeystrokeCase{"f1", {0, 59}, 138}, KeystrokeCase{"f10", {0, 68}, 147},
                      KeystrokeCase{"alt_f10", {0, 113}, 177}, KeystrokeCase{"ctrl_page_up", {0, 132}, 178},
                      KeystrokeCase{"alt_backspace", {0, 14}, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KeyCodesTest, ReadKeyRawGivesTheCharacterAndKeepsTheScanCode) {
    HeadlessPushKey({'x', 45});
    HeadlessPushKey({0, 72});
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKeyRaw(), 'x');
    EXPECT_EQ(LastScanCode, 45);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(LastScanCode, 45) << "asking does not read";
    // The raw read does not translate: ReadKeyCode would give 129 for this key, here the caller
    // gets 0 and must look at LastScanCode.
    EXPECT_EQ(ReadKeyRaw(), 0);
    EXPECT_EQ(LastScanCode, 72);
    EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyCodesTest, DiscardKeysEmptiesTheQueue) {
    for (uint8_t i = 0; i < 5; ++i) HeadlessPushKey({uint8_t('a' + i), uint8_t(30 + i)});
    DiscardKeys();
    EXPECT_FALSE(KeyPressed());
    DiscardKeys();  // and with nothing waiting it returns at once
    EXPECT_FALSE(KeyPressed());
}

}  // namespace
