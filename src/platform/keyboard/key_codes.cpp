#include "platform/key_codes.h"

uint8_t KeyCodeForKeystroke(uint8_t character, uint8_t scanCode) {
    return character != 0 ? character : KeyCodeForScanCode(scanCode);
}

uint8_t KeyCodeForScanCode(uint8_t scanCode) {
    // The letter rows of the keyboard from scan code 16 on; Alt+letter gives
    // 196 + the letter's place in the alphabet.
    static constexpr char LetterRows[] = "QWERTYUIOP    ASDFGHJKL     ZXCVBNM";
    // Scan codes 71..83: the cursor block; 74, 76 and 78 (keypad minus,
    // centre and plus) have no code.
    static constexpr uint8_t CursorBlock[] = {128, 129, 130, 0, 131, 0, 132, 0, 133, 134, 135, 136, 137};
    if (scanCode == 15) return 196;  // Shift+Tab
    constexpr int LastLetterScanCode = 16 + int(sizeof LetterRows) - 2;
    if (scanCode >= 16 && scanCode <= LastLetterScanCode) {
        char letter = LetterRows[scanCode - 16];
        return letter == ' ' ? 0 : uint8_t(196 + (letter - 'A' + 1));
    }
    if (scanCode >= 59 && scanCode <= 68) return uint8_t(scanCode + 79);  // F1..F10
    if (scanCode >= 71 && scanCode <= 83) return CursorBlock[scanCode - 71];
    // Shift/Ctrl/Alt+F1..F10, the Ctrl cursor keys and Alt+number row;
    // 114 (Ctrl+Print Screen) has no code.
    if (scanCode >= 84 && scanCode <= 131 && scanCode != 114) return uint8_t(scanCode + 64);
    if (scanCode == 132) return 178;  // Ctrl+Page Up
    return 0;
}

uint8_t PlayKey(uint8_t code) {
    code = UpperCaseKey(code);
    return code < 27 ? uint8_t(code + 64) : code;
}

uint8_t PlayKeyForKeystroke(Keystroke key) { return PlayKey(KeyCodeForKeystroke(key.character, key.scanCode)); }
