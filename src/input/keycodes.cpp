/*
 * Reads keystrokes from the platform keyboard; ReadKeyRaw stores the scan code that ReadKeyCode
 * then combines with the character.
 */
#include "input/keycodes.h"

#include "platform/keyboard.h"

uint8_t LastScanCode = 0;

bool KeyPressed() { return KeyboardHasKey(); }

uint8_t ReadKeyRaw() {
    Keystroke key = KeyboardRead();
    LastScanCode = key.scanCode;
    return key.character;
}

uint8_t ReadKeyCode() {
    uint8_t character = ReadKeyRaw();
    return KeyCodeForKeystroke(character, LastScanCode);
}

void DiscardKeys() {
    while (KeyboardHasKey()) KeyboardRead();
}
