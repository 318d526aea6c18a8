// The keys of a US PC keyboard and the (character, scan code) pairs that the
// BIOS keyboard service delivers for them. The SDL backend translates its key
// events through this table and the scripted runner its key names, so both
// produce the same keystrokes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/keyboard.h"

enum PcKey : uint8_t {
    KeyEsc,
    Key1,
    Key2,
    Key3,
    Key4,
    Key5,
    Key6,
    Key7,
    Key8,
    Key9,
    Key0,
    KeyMinus,
    KeyEquals,
    KeyBackspace,
    KeyTab,
    KeyQ,
    KeyW,
    KeyE,
    KeyR,
    KeyT,
    KeyY,
    KeyU,
    KeyI,
    KeyO,
    KeyP,
    KeyLeftBracket,
    KeyRightBracket,
    KeyEnter,
    KeyA,
    KeyS,
    KeyD,
    KeyF,
    KeyG,
    KeyH,
    KeyJ,
    KeyK,
    KeyL,
    KeySemicolon,
    KeyApostrophe,
    KeyGrave,
    KeyBackslash,
    KeyZ,
    KeyX,
    KeyC,
    KeyV,
    KeyB,
    KeyN,
    KeyM,
    KeyComma,
    KeyPeriod,
    KeySlash,
    KeySpace,
    KeyF1,
    KeyF2,
    KeyF3,
    KeyF4,
    KeyF5,
    KeyF6,
    KeyF7,
    KeyF8,
    KeyF9,
    KeyF10,
    KeyHome,
    KeyUp,
    KeyPageUp,
    KeyLeft,
    KeyRight,
    KeyEnd,
    KeyDown,
    KeyPageDown,
    KeyInsert,
    KeyDelete,
    KeyPad7,
    KeyPad8,
    KeyPad9,
    KeyPadMinus,
    KeyPad4,
    KeyPad5,
    KeyPad6,
    KeyPadPlus,
    KeyPad1,
    KeyPad2,
    KeyPad3,
    KeyPad0,
    KeyPadPeriod,
    KeyPadStar,
    KeyPadSlash,
    KeyPadEnter,
    PcKeyCount
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool capsLock = false;
    bool numLock = true;
    // What the player's keyboard layout types with the key (0: not known).
    // It stands for the US character where that is printable; the scan code
    // always tells the key's position, as a DOS keyboard driver did it.
    char32_t layoutCharacter = 0;
};

// The keystroke the BIOS queues for key pressed with the modifiers; false for
// combinations it does not deliver (Ctrl+Up, Alt+Enter, F11, ...).
bool KeystrokeForKey(PcKey key, const KeyModifiers& modifiers, Keystroke* out);

// The character of text (UTF-8) when it is exactly one, else 0: a browser's
// KeyboardEvent.key ("z", "Z", "ArrowUp", "Dead").
char32_t SingleCharacter(const char* text);

// A script key: one printable character as typed ("a", "A", ";", " ") or a
// name (Enter, Esc, Backspace, Tab, Space, Up, Down, Left, Right, Home, End,
// PgUp, PgDn, Ins, Del, F1..F10, KP0..KP9, KP., KP-, KP+, KP*, KP/, KPEnter;
// case does not matter), after optional Shift+, Ctrl+ and Alt+ prefixes.
// Num Lock is on and Caps Lock off. On failure *error says why.
bool KeystrokeForName(const std::string& text, Keystroke* out, std::string* error);

// The same names as the key pressed with its modifiers, for holding a key
// (typematic repeat, pads); false when the combination gives no keystroke.
bool PcKeyForName(const std::string& text, PcKey* key, KeyModifiers* modifiers, std::string* error);

// text for a message about a file the player wrote: at most 80 characters of
// it ("..." when there are more), control and non-ASCII bytes as \xNN, so that
// a damaged file cannot flood or garble the terminal. Quoted: in single quotes.
std::string EscapedForMessage(const std::string& text);
std::string QuotedForMessage(const std::string& text);

// The name of a key as PcKeyForName reads it ("q", ";", "Up", "KP8").
const char* PcKeyName(PcKey key);

// The key and modifiers that type keystroke (letters without Shift); false
// for a keystroke no single key of the table types.
bool PcKeyForKeystroke(Keystroke keystroke, PcKey* key, KeyModifiers* modifiers);
