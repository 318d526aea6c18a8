// KELDORAN.INI, the player's settings: the keys of play, the key repeat,
// the pads, the display and the sound. Read once at start from the game
// folder; a missing file, a line that cannot be read or a value out of range
// means the default for it, with a message "FILE line N: ..." on the console,
// in line order. The player's menu writes the settings it changes back into
// the file. data/KELDORAN.INI lists every setting with its default.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pads/pad_names.h"
#include "platform/settings/settings_file.h"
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
    int musicVolume;    // per cent, 0..100
    int effectsVolume;  // per cent, 0..100
    bool mute;
    bool everyKeyEachFrame;                // the play loop takes every waiting key in a frame, not one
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

// Uses these settings (the key repeat timing and the sound's gains at once).
void UseSettings(const Settings& settings);

// The defaults, and no messages of a file (HeadlessReset).
void ResetSettings();

// The messages of the last LoadSettingsFile, in line order.
const std::vector<std::string>& SettingsFileMessages();

// Why key cannot become player's action key (player 0: the quit key) in
// settings: the same refusals as the file's; "" when it can.
std::string KeyOfPlayRefusal(const Settings& settings, int player, int action, const HeldKey& key);

// Writes the edits into KELDORAN.INI in the current folder through the safe
// save, keeping every other line; 0 or an errno-style number.
int SaveSettingsEdits(const std::vector<SettingsEdit>& edits);

// The names the file uses, for writing settings back.
const char* PlayActionName(int action);
