// The settings when KELDORAN.INI says nothing: the game's keys of old, the
// PC's key repeat, and pad tables that take a player from the main menu
// through a whole game and back. data/KELDORAN.INI writes the same out.
#include "platform/settings/settings.h"

#include <iterator>

#include "platform/keyboard/typematic.h"

namespace {

// The play loop's key table of old: W D S A Q, P ' ; L O, the cursor keys and
// Space, 8 6 5 4 7 (number row or keypad with Num Lock on).
constexpr PcKey DefaultPlayKeys[KeyTablePlayers][PlayActionCount] = {
    {KeyW, KeyD, KeyS, KeyA, KeyQ},
    {KeyP, KeyApostrophe, KeySemicolon, KeyL, KeyO},
    {KeyUp, KeyRight, KeyDown, KeyLeft, KeySpace},
    {Key8, Key6, Key5, Key4, Key7},
};

struct DefaultBinding {
    PadButton button;
    PadBinding::Kind kind;
    PcKey key;
    bool shift;
    PlayAction action;
};

constexpr DefaultBinding DefaultInPlay[] = {
    {PadDpUp, PadBinding::PlayerKey, KeyEsc, false, ActionUp},
    {PadDpRight, PadBinding::PlayerKey, KeyEsc, false, ActionRight},
    {PadDpDown, PadBinding::PlayerKey, KeyEsc, false, ActionDown},
    {PadDpLeft, PadBinding::PlayerKey, KeyEsc, false, ActionLeft},
    {PadA, PadBinding::PlayerKey, KeyEsc, false, ActionFire},
    {PadB, PadBinding::PlayerKey, KeyEsc, false, ActionFire},
    {PadX, PadBinding::PlayerKey, KeyEsc, false, ActionFire},
    {PadY, PadBinding::PlayerKey, KeyEsc, false, ActionFire},
    {PadStart, PadBinding::Quit, KeyEsc, false, ActionUp},
    {PadGuide, PadBinding::Key, KeyF10, false, ActionUp},  // the player's menu
};

// Enough to go from the main menu through a game and back.
constexpr DefaultBinding DefaultOutsidePlay[] = {
    {PadStart, PadBinding::Key, KeyS, true, ActionUp},         // start a game
    {PadBack, PadBinding::Key, KeyP, true, ActionUp},          // number of players
    {PadA, PadBinding::PlayerKey, KeyEsc, false, ActionFire},  // "press fire"
    {PadB, PadBinding::Key, KeyEnter, false, ActionUp},        // end of name entry, skip a screen
    {PadY, PadBinding::Key, KeyY, true, ActionUp},             // quit? yes
    {PadX, PadBinding::Key, KeyN, true, ActionUp},             // quit? no
    {PadDpUp, PadBinding::Key, Key1, false, ActionUp},         // episodes 1..4
    {PadDpRight, PadBinding::Key, Key2, false, ActionUp},
    {PadDpDown, PadBinding::Key, Key3, false, ActionUp},
    {PadDpLeft, PadBinding::Key, Key4, false, ActionUp},
    {PadLeftShoulder, PadBinding::Key, KeyEsc, false, ActionUp},  // skip the logo
    {PadGuide, PadBinding::Key, KeyF10, false, ActionUp},         // the player's menu
};

// With the right shoulder held: the rest of the episodes and the menu's
// other choices.
constexpr DefaultBinding DefaultOutsidePlayShifted[] = {
    {PadDpUp, PadBinding::Key, Key5, false, ActionUp},  // episodes 5..9
    {PadDpRight, PadBinding::Key, Key6, false, ActionUp}, {PadDpDown, PadBinding::Key, Key7, false, ActionUp},
    {PadDpLeft, PadBinding::Key, Key8, false, ActionUp},  {PadA, PadBinding::Key, Key9, false, ActionUp},
    {PadX, PadBinding::Key, KeyI, true, ActionUp},     // instructions
    {PadY, PadBinding::Key, KeyA, true, ActionUp},     // about
    {PadBack, PadBinding::Key, KeyX, true, ActionUp},  // quit the game
};

void SetDefaults(PadBinding* table, const DefaultBinding* first, const DefaultBinding* last) {
    for (const DefaultBinding* d = first; d != last; ++d) {
        KeyModifiers modifiers;
        modifiers.shift = d->shift;
        table[d->button] = {d->kind, {d->key, modifiers}, d->action};
    }
}

}  // namespace

Settings DefaultSettings() {
    Settings settings{};
    settings.repeatDelayMilliseconds = DefaultTypematicDelayMilliseconds;
    settings.repeatsPerSecond = DefaultTypematicRate;
    for (int p = 0; p < KeyTablePlayers; ++p)
        for (int a = 0; a < PlayActionCount; ++a) settings.playKeys[p][a] = {DefaultPlayKeys[p][a], KeyModifiers{}};
    settings.quitKey = {KeyEsc, KeyModifiers{}};
    settings.windowScale = 0;
    settings.fullScreen = false;
    settings.scaling = Scaling::Sharp;
    settings.renderer = RendererChoice::Auto;
    settings.verticalSync = false;
    settings.audioBufferFrames = 512;
    settings.musicVolume = 100;
    settings.effectsVolume = 100;
    settings.mute = false;
    settings.everyKeyEachFrame = false;
    settings.stickDeadZone = 0.5;
    SetDefaults(settings.padInPlay, std::begin(DefaultInPlay), std::end(DefaultInPlay));
    SetDefaults(settings.padOutsidePlay, std::begin(DefaultOutsidePlay), std::end(DefaultOutsidePlay));
    SetDefaults(settings.padOutsidePlayShifted, std::begin(DefaultOutsidePlayShifted),
                std::end(DefaultOutsidePlayShifted));
    return settings;
}
