// KELDORAN.INI, the player's settings: the keys of play, the key repeat,
// the pads, the display and the sound buffer. Read once at start from the
// game folder and never written by the game; a missing file, a line that
// cannot be read or a value out of range means the default for it, with a
// message "FILE line N: ..." on the console. data/KELDORAN.INI lists every
// setting with its default.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pads/pad_names.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/key_table.h"

struct HeldKey {
    PcKey key;
    KeyModifiers modifiers;
};

enum class RendererChoice : uint8_t { Auto, Software, Accelerated };

// How the 320 x 200 screen fills the window: Sharp scales by the largest
// whole factor with nearest neighbour, then smoothly to the 4:3 area; Whole
// shows whole multiples only; Fill stretches with nearest neighbour.
enum class Scaling : uint8_t { Sharp, Whole, Fill };

// What a pad button gives: nothing, a key, one of its player's keys of play,
// or the quit key.
struct PadBinding {
    enum Kind : uint8_t { None, Key, PlayerKey, Quit } kind = None;
    HeldKey key{};                 // Key
    PlayAction action = ActionUp;  // PlayerKey
};

struct Settings {
    uint32_t repeatDelayMilliseconds;
    double repeatsPerSecond;
    HeldKey playKeys[KeyTablePlayers][PlayActionCount];
    HeldKey quitKey;
    int windowScale;  // 1..8 times 320 x 240; 0: the largest of 1 and 2 that fits the desktop
    bool fullScreen;
    Scaling scaling;
    RendererChoice renderer;
    bool verticalSync;
    int audioBufferFrames;
    double stickDeadZone;                  // share of the stick's range, 0..1
    std::string padPins[KeyTablePlayers];  // pad name or GUID pinned to player 1..4; "" none
    PadBinding padInPlay[PadButtonCount];
    PadBinding padOutsidePlay[PadButtonCount];
    PadBinding padOutsidePlayShifted[PadButtonCount];  // while the right shoulder is held
};

Settings DefaultSettings();

// The settings that text gives; messages name fileName.
Settings ReadSettings(const std::string& text, const std::string& fileName, std::vector<std::string>* messages);

// The settings in use (the defaults until one of the calls below).
const Settings& CurrentSettings();

// Reads KELDORAN.INI in the current folder, if there is one, writes its
// messages to the console and uses it. The program's start calls it once.
void LoadSettingsFile();

// Uses these settings (the key repeat timing at once).
void UseSettings(const Settings& settings);
