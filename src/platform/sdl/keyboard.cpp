// SDL key events become BIOS keystrokes: the scan code by the key's position
// on a US keyboard, the character as the player's layout types it (the key's
// symbol). The system's repeat events are ignored: the typematic repeat of
// platform/keyboard makes the PC's instead.
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/keyboard/typematic.h"
#include "platform/keyboard.h"
#include "platform/sdl/internal.h"

namespace {

// Turns one SDL key event into a call to the typematic code. ServeSdlKey looks up the event's scan
// code in a fixed table; a release passes on just the key and the time, while a press also gathers
// the modifiers and the character from LayoutCharacter. No state is kept here between events, so
// which keys are held, and when they repeat, is left to the typematic code.
struct ScancodeKey {
    SDL_Scancode scancode;
    PcKey key;
};

// The first matching row wins, so a scan code needs just one. Two scan codes may share a key, as
// SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH do. A key without a row, such as F11 or Shift
// by itself, is dropped; Shift counts only through the modifier bits of other keys' events.
constexpr ScancodeKey Keys[] = {
    {SDL_SCANCODE_ESCAPE, KeyEsc},
    {SDL_SCANCODE_1, Key1},
    {SDL_SCANCODE_2, Key2},
    {SDL_SCANCODE_3, Key3},
    {SDL_SCANCODE_4, Key4},
    {SDL_SCANCODE_5, Key5},
    {SDL_SCANCODE_6, Key6},
    {SDL_SCANCODE_7, Key7},
    {SDL_SCANCODE_8, Key8},
    {SDL_SCANCODE_9, Key9},
    {SDL_SCANCODE_0, Key0},
    {SDL_SCANCODE_MINUS, KeyMinus},
    {SDL_SCANCODE_EQUALS, KeyEquals},
    {SDL_SCANCODE_BACKSPACE, KeyBackspace},
    {SDL_SCANCODE_TAB, KeyTab},
    {SDL_SCANCODE_Q, KeyQ},
    {SDL_SCANCODE_W, KeyW},
    {SDL_SCANCODE_E, KeyE},
    {SDL_SCANCODE_R, KeyR},
    {SDL_SCANCODE_T, KeyT},
    {SDL_SCANCODE_Y, KeyY},
    {SDL_SCANCODE_U, KeyU},
    {SDL_SCANCODE_I, KeyI},
    {SDL_SCANCODE_O, KeyO},
    {SDL_SCANCODE_P, KeyP},
    {SDL_SCANCODE_LEFTBRACKET, KeyLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyRightBracket},
    {SDL_SCANCODE_RETURN, KeyEnter},
    {SDL_SCANCODE_A, KeyA},
    {SDL_SCANCODE_S, KeyS},
    {SDL_SCANCODE_D, KeyD},
    {SDL_SCANCODE_F, KeyF},
    {SDL_SCANCODE_G, KeyG},
    {SDL_SCANCODE_H, KeyH},
    {SDL_SCANCODE_J, KeyJ},
    {SDL_SCANCODE_K, KeyK},
    {SDL_SCANCODE_L, KeyL},
    {SDL_SCANCODE_SEMICOLON, KeySemicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyApostrophe},
    {SDL_SCANCODE_GRAVE, KeyGrave},
    {SDL_SCANCODE_BACKSLASH, KeyBackslash},
    {SDL_SCANCODE_NONUSHASH, KeyBackslash},
    {SDL_SCANCODE_Z, KeyZ},
    {SDL_SCANCODE_X, KeyX},
    {SDL_SCANCODE_C, KeyC},
    {SDL_SCANCODE_V, KeyV},
    {SDL_SCANCODE_B, KeyB},
    {SDL_SCANCODE_N, KeyN},
    {SDL_SCANCODE_M, KeyM},
    {SDL_SCANCODE_COMMA, KeyComma},
    {SDL_SCANCODE_PERIOD, KeyPeriod},
    {SDL_SCANCODE_SLASH, KeySlash},
    {SDL_SCANCODE_SPACE, KeySpace},
    {SDL_SCANCODE_F1, KeyF1},
    {SDL_SCANCODE_F2, KeyF2},
    {SDL_SCANCODE_F3, KeyF3},
    {SDL_SCANCODE_F4, KeyF4},
    {SDL_SCANCODE_F5, KeyF5},
    {SDL_SCANCODE_F6, KeyF6},
    {SDL_SCANCODE_F7, KeyF7},
    {SDL_SCANCODE_F8, KeyF8},
    {SDL_SCANCODE_F9, KeyF9},
    {SDL_SCANCODE_F10, KeyF10},
    {SDL_SCANCODE_HOME, KeyHome},
    {SDL_SCANCODE_UP, KeyUp},
    {SDL_SCANCODE_PAGEUP, KeyPageUp},
    {SDL_SCANCODE_LEFT, KeyLeft},
    {SDL_SCANCODE_RIGHT, KeyRight},
    {SDL_SCANCODE_END, KeyEnd},
    {SDL_SCANCODE_DOWN, KeyDown},
    {SDL_SCANCODE_PAGEDOWN, KeyPageDown},
    {SDL_SCANCODE_INSERT, KeyInsert},
    {SDL_SCANCODE_DELETE, KeyDelete},
    {SDL_SCANCODE_KP_7, KeyPad7},
    {SDL_SCANCODE_KP_8, KeyPad8},
    {SDL_SCANCODE_KP_9, KeyPad9},
    {SDL_SCANCODE_KP_MINUS, KeyPadMinus},
    {SDL_SCANCODE_KP_4, KeyPad4},
    {SDL_SCANCODE_KP_5, KeyPad5},
    {SDL_SCANCODE_KP_6, KeyPad6},
    {SDL_SCANCODE_KP_PLUS, KeyPadPlus},
    {SDL_SCANCODE_KP_1, KeyPad1},
    {SDL_SCANCODE_KP_2, KeyPad2},
    {SDL_SCANCODE_KP_3, KeyPad3},
    {SDL_SCANCODE_KP_0, KeyPad0},
    {SDL_SCANCODE_KP_PERIOD, KeyPadPeriod},
    {SDL_SCANCODE_KP_MULTIPLY, KeyPadStar},
    {SDL_SCANCODE_KP_DIVIDE, KeyPadSlash},
    {SDL_SCANCODE_KP_ENTER, KeyPadEnter},
};

// The symbol is the unshifted character: letters take their case from Shift
// and Caps Lock; other shifted characters are not known, the US one stands.
char32_t LayoutCharacter(SDL_Keycode symbol, const KeyModifiers& modifiers) {
    // Shift and Caps Lock cancel each other: with just one of them 'a' (97) becomes 97 - 32 = 65,
    // 'A'; with both or neither it stays 'a'.
    if (symbol >= 'a' && symbol <= 'z') return modifiers.shift != modifiers.capsLock ? symbol - 32 : symbol;
    // 0 means that no character is known. Shift with '1' gives 0, and so does F1, whose SDL symbol
    // lies far above 127; an unshifted ';' (59) is returned as it is.
    return modifiers.shift || symbol < ' ' || symbol >= 127 ? 0 : static_cast<char32_t>(symbol);
}

}  // namespace

void ServeSdlKey(const SDL_KeyboardEvent& event, uint64_t now) {
    if (event.repeat) return;
    for (const ScancodeKey& entry : Keys) {
        if (entry.scancode != event.keysym.scancode) continue;
        if (event.type == SDL_KEYUP) {
            // Microseconds become the milliseconds that TypematicStep is also given: 1234567
            // becomes 1234.
            TypematicKeyUp(entry.key, now / 1000);
            return;
        }
        // Taken from the event, not from the keyboard's present state, so a press that waited in
        // the queue keeps the Shift it was made with.
        Uint16 mod = event.keysym.mod;
        KeyModifiers modifiers;
        modifiers.shift = mod & KMOD_SHIFT;
        modifiers.ctrl = mod & KMOD_CTRL;
        modifiers.alt = mod & KMOD_ALT;
        modifiers.capsLock = mod & KMOD_CAPS;
        modifiers.numLock = mod & KMOD_NUM;
        // Has to follow the shift and capsLock assignments, which LayoutCharacter reads. Ctrl and
        // Alt do not change the character: Ctrl+C still gives 'c'.
        modifiers.layoutCharacter = LayoutCharacter(event.keysym.sym, modifiers);
        TypematicKeyDown(entry.key, modifiers, now / 1000);
        return;
    }
}
