// The settings that change play in the journal: the keys of play, the quit
// key and whether a frame takes every waiting key. The header holds them as
// the session starts and a record each change the player's menu makes, so
// that a replay plays with the recorded ones whatever this machine's are.
#include <array>

#include "platform/journal/journal_io.h"
#include "platform/settings/settings.h"

namespace {

// Modifier bits of a key of play.
enum : uint8_t { ShiftBit = 1, CtrlBit = 2, AltBit = 4, CapsBit = 8, NumBit = 16 };

constexpr size_t PlayKeyBytes = 2 * (KeyTablePlayers * PlayActionCount + 1);
using PlayKeyBytesArray = std::array<uint8_t, PlayKeyBytes>;

// Each player's keys in the order of the actions, then the quit key: a key
// number and its modifier bits each.
PlayKeyBytesArray PlayKeysOf(const Settings& settings) {
    PlayKeyBytesArray keys{};
    size_t at = 0;
    auto put = [&](const HeldKey& key) {
        const KeyModifiers& m = key.modifiers;
        keys[at++] = uint8_t(key.key);
        keys[at++] = uint8_t((m.shift ? ShiftBit : 0) | (m.ctrl ? CtrlBit : 0) | (m.alt ? AltBit : 0) |
                             (m.capsLock ? CapsBit : 0) | (m.numLock ? NumBit : 0));
    };
    for (const auto& player : settings.playKeys)
        for (const HeldKey& key : player) put(key);
    put(settings.quitKey);
    return keys;
}

uint8_t PlayFlagsOf(const Settings& settings) { return settings.everyKeyEachFrame ? PlayEveryKeyEachFrame : 0; }

// What the recording holds last, to see a change.
PlayKeyBytesArray RecordedKeys{};
uint8_t RecordedFlags = 0;

}  // namespace

void JournalStartPlaySettings(JournalHeader* header) {
    RecordedKeys = PlayKeysOf(CurrentSettings());
    RecordedFlags = PlayFlagsOf(CurrentSettings());
    header->playKeys.assign(RecordedKeys.begin(), RecordedKeys.end());
    header->playFlags = RecordedFlags;
}

void JournalNotePlaySettings() {
    PlayKeyBytesArray keys = PlayKeysOf(CurrentSettings());
    uint8_t flags = PlayFlagsOf(CurrentSettings());
    if (keys == RecordedKeys && flags == RecordedFlags) return;
    RecordedKeys = keys;
    RecordedFlags = flags;
    JournalRecord record;
    record.kind = JournalKind::PlaySettings;
    record.contents.assign(keys.begin(), keys.end());
    record.value = flags;
    JournalWrite(record);
}

bool UsePlaySettings(const std::vector<uint8_t>& keys, int flags) {
    if (keys.size() != PlayKeyBytes) return false;
    Settings settings = CurrentSettings();
    size_t at = 0;
    auto take = [&](HeldKey* key) {
        uint8_t code = keys[at++], bits = keys[at++];
        key->key = PcKey(code);
        key->modifiers = {bool(bits & ShiftBit), bool(bits & CtrlBit), bool(bits & AltBit), bool(bits & CapsBit),
                          bool(bits & NumBit)};
        return code < PcKeyCount && bits < 2 * NumBit;
    };
    bool valid = true;
    for (auto& player : settings.playKeys)
        for (HeldKey& key : player) valid = take(&key) && valid;
    valid = take(&settings.quitKey) && valid;
    if (flags >= 0) settings.everyKeyEachFrame = flags & PlayEveryKeyEachFrame;
    if (valid) UseSettings(settings);
    return valid;
}
