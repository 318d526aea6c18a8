// Browser key events become BIOS keystrokes: the scan code by the key's
// position (the event's code) on a US keyboard, the character as the player's
// layout types it (the event's key). The browser's own repeats are ignored: the
// PC typematic repeat makes them, at the PC's rate.
#include <cstring>
#include <limits>

#include "platform/keyboard/pc_keys.h"
#include "platform/keyboard/typematic.h"
#include "platform/web/internal.h"

namespace {

// Turns the browser's key codes into PcKey values through one table and passes presses and
// releases to the typematic layer, stamped with the page's clock in whole milliseconds. The same
// table decides which keys the game takes from the page at all. Repeats come from ServeKeyRepeat,
// which the waits must keep calling, and a lost focus releases every key.
struct CodeKey {
    const char* code;
    PcKey key;
};

// A code that is not listed, such as F11, stays with the browser. Backslash and IntlBackslash both
// give KeyBackslash, so a release of either one reports that key up.
constexpr CodeKey Keys[] = {
    {"Escape", KeyEsc},
    {"Digit1", Key1},
    {"Digit2", Key2},
    {"Digit3", Key3},
    {"Digit4", Key4},
    {"Digit5", Key5},
    {"Digit6", Key6},
    {"Digit7", Key7},
    {"Digit8", Key8},
    {"Digit9", Key9},
    {"Digit0", Key0},
    {"Minus", KeyMinus},
    {"Equal", KeyEquals},
    {"Backspace", KeyBackspace},
    {"Tab", KeyTab},
    {"KeyQ", KeyQ},
    {"KeyW", KeyW},
    {"KeyE", KeyE},
    {"KeyR", KeyR},
    {"KeyT", KeyT},
    {"KeyY", KeyY},
    {"KeyU", KeyU},
    {"KeyI", KeyI},
    {"KeyO", KeyO},
    {"KeyP", KeyP},
    {"BracketLeft", KeyLeftBracket},
    {"BracketRight", KeyRightBracket},
    {"Enter", KeyEnter},
    {"KeyA", KeyA},
    {"KeyS", KeyS},
    {"KeyD", KeyD},
    {"KeyF", KeyF},
    {"KeyG", KeyG},
    {"KeyH", KeyH},
    {"KeyJ", KeyJ},
    {"KeyK", KeyK},
    {"KeyL", KeyL},
    {"Semicolon", KeySemicolon},
    {"Quote", KeyApostrophe},
    {"Backquote", KeyGrave},
    {"Backslash", KeyBackslash},
    {"IntlBackslash", KeyBackslash},
    {"KeyZ", KeyZ},
    {"KeyX", KeyX},
    {"KeyC", KeyC},
    {"KeyV", KeyV},
    {"KeyB", KeyB},
    {"KeyN", KeyN},
    {"KeyM", KeyM},
    {"Comma", KeyComma},
    {"Period", KeyPeriod},
    {"Slash", KeySlash},
    {"Space", KeySpace},
    {"F1", KeyF1},
    {"F2", KeyF2},
    {"F3", KeyF3},
    {"F4", KeyF4},
    {"F5", KeyF5},
    {"F6", KeyF6},
    {"F7", KeyF7},
    {"F8", KeyF8},
    {"F9", KeyF9},
    {"F10", KeyF10},
    {"Home", KeyHome},
    {"ArrowUp", KeyUp},
    {"PageUp", KeyPageUp},
    {"ArrowLeft", KeyLeft},
    {"ArrowRight", KeyRight},
    {"End", KeyEnd},
    {"ArrowDown", KeyDown},
    {"PageDown", KeyPageDown},
    {"Insert", KeyInsert},
    {"Delete", KeyDelete},
    {"Numpad7", KeyPad7},
    {"Numpad8", KeyPad8},
    {"Numpad9", KeyPad9},
    {"NumpadSubtract", KeyPadMinus},
    {"Numpad4", KeyPad4},
    {"Numpad5", KeyPad5},
    {"Numpad6", KeyPad6},
    {"NumpadAdd", KeyPadPlus},
    {"Numpad1", KeyPad1},
    {"Numpad2", KeyPad2},
    {"Numpad3", KeyPad3},
    {"Numpad0", KeyPad0},
    {"NumpadDecimal", KeyPadPeriod},
    {"NumpadMultiply", KeyPadStar},
    {"NumpadDivide", KeyPadSlash},
    {"NumpadEnter", KeyPadEnter},
};

// Compares the whole code, case included, and leaves key unset when it returns false, so callers
// must test the result before using it.
bool FindKey(const char* code, PcKey* key) {
    for (const CodeKey& entry : Keys) {
        if (std::strcmp(entry.code, code) != 0) continue;
        *key = entry.key;
        return true;
    }
    return false;
}

// The fraction is cut off, 12.9 becoming 12, just as ServeKeyRepeat cuts its own time, so presses
// and repeat steps count in the same units.
uint64_t Now() { return static_cast<uint64_t>(WebNowMilliseconds()); }

}  // namespace

bool WebIsGameKey(const char* code) {
    PcKey key;
    return FindKey(code, &key);
}

void WebKeyDown(const char* code, const char* typed, bool shift) {
    PcKey key;
    if (!FindKey(code, &key)) return;
    KeyModifiers modifiers;
    modifiers.shift = shift;
    modifiers.layoutCharacter = SingleCharacter(typed);
    TypematicKeyDown(key, modifiers, Now());
}

void WebKeyUp(const char* code) {
    PcKey key;
    if (!FindKey(code, &key)) return;
    TypematicKeyUp(key, Now());
}

// TypematicReset would also bring back the default timing of KELDORAN.INI's.
void WebKeysLost() {
    // No record of held keys is kept here, so each key is reported up whether it was down or not.
    // Without this, a key released while another window has the focus would send no keyup here and
    // stay held.
    for (int key = 0; key < PcKeyCount; ++key) TypematicKeyUp(static_cast<PcKey>(key), Now());
}

double ServeKeyRepeat(double now) {
    // Stepping comes first, so that the due time asked for next already takes this step into
    // account.
    TypematicStep(static_cast<uint64_t>(now));
    uint64_t due = TypematicNextDueMilliseconds();
    // UINT64_MAX means that nothing is due. As infinity it drops out of the std::min in
    // ServeDevices, while a due time of 250 comes back as 250.0 and can end the sleep.
    return due == UINT64_MAX ? std::numeric_limits<double>::infinity() : static_cast<double>(due);
}
