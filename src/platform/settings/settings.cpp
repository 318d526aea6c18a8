// Reading KELDORAN.INI into the settings record, setting by setting.
#include "platform/settings/settings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>

#include "platform/settings/settings_file.h"
#include "platform/keyboard/typematic.h"
#include "platform/audio.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/key_codes.h"

namespace {

constexpr const char* SettingsFileName = "KELDORAN.INI";
// The order is that of PlayAction, because an index found here is used as the action. Fire stands
// last, so the indexes below ActionFire are the four moves.
constexpr const char* ActionNames[PlayActionCount] = {"up", "right", "down", "left", "fire"};

Settings Current = DefaultSettings();
std::vector<std::string> FileMessages;
// Read by the mixer on the audio thread.
std::atomic<int> MusicGain{PlayerGainUnity}, EffectsGain{PlayerGainUnity};

// Changes only the ASCII letters A to Z, whatever the locale; all other bytes pass as they are.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// Takes the whole text as one number or nothing: "12ms" stops strtod before the end and is
// refused. *value is written only on success, so the caller keeps what it had.
bool ParseNumber(const std::string& text, double low, double high, double* value) {
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    // The range test is negated so that a NaN, which strtod reads from "nan" and which fails both
    // comparisons, is refused too.
    if (text.empty() || *end != '\0' || !(number >= low && number <= high)) return false;
    *value = number;
    return true;
}

bool ParseYesNo(const std::string& text, bool* value) {
    std::string word = Lower(text);
    if (word == "yes" || word == "on" || word == "true")
        *value = true;
    else if (word == "no" || word == "off" || word == "false")
        *value = false;
    else
        return false;
    return true;
}

// A key of play: one key, without Shift, Ctrl or Alt (letters in either case).
bool ParsePlayKey(const std::string& text, HeldKey* key, std::string* error) {
    PcKey found;
    KeyModifiers modifiers;
    if (!PcKeyForName(text, &found, &modifiers, error)) return false;
    Keystroke plain;
    // Shift is let through only for a key that gives a to z without it, so q and Q name the same
    // key, while Shift with a digit is refused. The stored key carries no modifiers either way.
    bool letter = KeystrokeForKey(found, KeyModifiers{}, &plain) && plain.character >= 'a' && plain.character <= 'z';
    if ((modifiers.shift && !letter) || modifiers.ctrl || modifiers.alt) {
        *error = "a key of play is one key without Shift, Ctrl or Alt, not " + QuotedForMessage(text);
        return false;
    }
    *key = {found, KeyModifiers{}};
    return true;
}

// Tries the fixed words first and hands everything else to PcKeyForName as the name of a key. The
// result is built apart and copied at the end, so a refused text leaves the table's binding as it
// was.
bool ParseBinding(const std::string& text, PadBinding* binding, std::string* error) {
    std::string word = Lower(text);
    PadBinding result;
    if (word == "none") {
        result.kind = PadBinding::None;
    } else if (word == "quit") {
        result.kind = PadBinding::Quit;
    } else if (word == "fire") {
        result.kind = PadBinding::PlayerKey;
        result.action = ActionFire;
    } else if (word.rfind("move ", 0) == 0) {
        result.kind = PadBinding::PlayerKey;
        // The search stops short of fire: "move left" ends at index 3, while "move fire" runs on
        // to ActionFire and is refused.
        int a = 0;
        while (a < ActionFire && word.substr(5) != ActionNames[a]) ++a;
        if (a == ActionFire) {
            *error = QuotedForMessage(text) + " is not move up, move right, move down or move left";
            return false;
        }
        result.action = static_cast<PlayAction>(a);
    } else {
        result.kind = PadBinding::Key;
        // Unlike a key of play, the key a pad button gives may carry Shift, Ctrl or Alt, so the
        // modifiers are kept.
        if (!PcKeyForName(text, &result.key.key, &result.key.modifiers, error)) return false;
    }
    *binding = result;
    return true;
}

// The key as the play loop reads it (PlayKeyForKeystroke): letters in upper
// case, Ctrl+letter codes (Enter, Tab, Backspace) as the letter.
uint8_t PlayCode(const HeldKey& key) {
    // Different keys can end in the same code here, which is why clashes are looked for by this
    // code and not by PcKey.
    Keystroke stroke{};
    KeystrokeForKey(key.key, key.modifiers, &stroke);
    return PlayKeyForKeystroke(stroke);
}

// Player 0 stands for the quit key, and its action is not looked at. Player 2 with action 4 gives
// "player 2's fire key".
std::string KeyRole(int player, int action) {
    return player == 0 ? std::string("the quit key")
                       : "player " + std::to_string(player) + "'s " + ActionNames[action] + " key";
}

// What reading one file collects: the settings so far, and the line of every
// key of play that the file gave (0: the default), to name in a refusal.
struct Reading {
    SettingsMessages messages;
    Settings settings;
    // Index 0 is player 1. CheckPlayKeys uses these numbers to tell a key written in the file from
    // a default when it decides which line to blame.
    int keyLines[KeyTablePlayers][PlayActionCount];
    int quitLine;
};

void Complain(Reading& r, int line, const std::string& what) { r.messages.Add(line, what); }

// A refused value costs only a message: *value stays as it was, which Whole relies on.
void Number(Reading& r, const SettingsLine& line, double low, double high, double* value) {
    if (!ParseNumber(line.value, low, high, value)) {
        char range[64];
        std::snprintf(range, sizeof range, "a number from %g to %g", low, high);
        Complain(r, line.line,
                 line.key + " wants " + range + ", not " + QuotedForMessage(line.value) + "; the default is used");
    }
}

// Starts from the present value, so after a refusal by Number the old whole number passes the
// floor test and is stored back, and only one message appears. With the range 0 to 8, "9" is
// refused by Number, while "2.5" passes it and is refused here. It is a template because the
// repeat delay is unsigned and the other settings are int.
template <typename Integer>
void Whole(Reading& r, const SettingsLine& line, int low, int high, Integer* value) {
    double number = static_cast<double>(*value);
    Number(r, line, low, high, &number);
    if (number == std::floor(number))
        *value = static_cast<Integer>(number);
    else
        Complain(r, line.line,
                 line.key + " wants a whole number, not " + QuotedForMessage(line.value) + "; the default is used");
}

void YesNo(Reading& r, const SettingsLine& line, bool* value) {
    if (!ParseYesNo(line.value, value))
        Complain(r, line.line,
                 line.key + " wants yes or no, not " + QuotedForMessage(line.value) + "; the default is used");
}

void Unknown(Reading& r, const SettingsLine& line) {
    Complain(r, line.line,
             "no setting " + QuotedForMessage(line.key) + " in [" + EscapedForMessage(line.section) + "]");
}

// The line is noted only when the key is accepted, so a refused line is not blamed for a clash
// later on.
void TakeKeyOfPlay(Reading& r, const SettingsLine& line, HeldKey* key, int* keyLine) {
    std::string error;
    if (!ParsePlayKey(line.value, key, &error)) {
        Complain(r, line.line, error + "; the default is used");
        return;
    }
    *keyLine = line.line;
}

// The player counts from 1, as in the section's name, while both tables count from 0.
void TakePlayKey(Reading& r, const SettingsLine& line, int player) {
    for (int a = 0; a < PlayActionCount; ++a) {
        if (line.key == ActionNames[a]) {
            TakeKeyOfPlay(r, line, &r.settings.playKeys[player - 1][a], &r.keyLines[player - 1][a]);
            return;
        }
    }
    Unknown(r, line);
}

void TakeDisplay(Reading& r, const SettingsLine& line) {
    // Only the words of scaling and renderer are compared in this copy; the messages quote the
    // value as it was written.
    const std::string value = Lower(line.value);
    if (line.key == "scale") {
        Whole(r, line, 0, 8, &r.settings.windowScale);
    } else if (line.key == "full screen") {
        YesNo(r, line, &r.settings.fullScreen);
    } else if (line.key == "vsync") {
        YesNo(r, line, &r.settings.verticalSync);
    } else if (line.key == "scaling") {
        if (value == "sharp")
            r.settings.scaling = Scaling::Sharp;
        else if (value == "whole")
            r.settings.scaling = Scaling::Whole;
        else if (value == "fill")
            r.settings.scaling = Scaling::Fill;
        else
            Complain(r, line.line,
                     "scaling is sharp, whole or fill, not " + QuotedForMessage(line.value) + "; the default is used");
    } else if (line.key == "renderer") {
        if (value == "auto")
            r.settings.renderer = RendererChoice::Auto;
        else if (value == "software")
            r.settings.renderer = RendererChoice::Software;
        else if (value == "accelerated")
            r.settings.renderer = RendererChoice::Accelerated;
        else
            Complain(r, line.line,
                     "renderer is auto, software or accelerated, not " + QuotedForMessage(line.value) +
                         "; the default is used");
    } else {
        Unknown(r, line);
    }
}

void TakeBuffer(Reading& r, const SettingsLine& line) {
    // Works on a copy, so that a number within the range but not a power of two never reaches the
    // settings. After a refusal by Whole the copy still holds the old size, which passes the next
    // test without a second message.
    int frames = r.settings.audioBufferFrames;
    Whole(r, line, 128, 4096, &frames);
    // A power of two has a single bit set, and taking one away clears it: 512 & 511 is 0, but 600
    // & 599 is 592.
    if ((frames & (frames - 1)) != 0)
        Complain(r, line.line,
                 "buffer wants a power of two (128, 256, ... 4096), not " + QuotedForMessage(line.value) +
                     "; the default is used");
    else
        r.settings.audioBufferFrames = frames;
}

void TakePads(Reading& r, const SettingsLine& line) {
    if (line.key == "dead zone") {
        Number(r, line, 0.05, 0.95, &r.settings.stickDeadZone);
    } else if (line.key.rfind("player ", 0) == 0 && line.key.size() == 8 && line.key[7] >= '1' && line.key[7] <= '4') {
        // The text is kept as written and not checked here. The condition above wants exactly
        // eight characters, so "player 10" is an unknown setting.
        r.settings.padPins[line.key[7] - '1'] = line.value;
    } else {
        Unknown(r, line);
    }
}

void TakeBinding(Reading& r, const SettingsLine& line, PadBinding* table) {
    PadButton button;
    // The button comes first because it is the index into the table. A line with a wrong button
    // and a wrong value gets only this message.
    if (!PadButtonForName(line.key, &button)) {
        Complain(r, line.line,
                 QuotedForMessage(line.key) + " is not a pad button (a, b, x, y, back, start, dpup, ...)");
        return;
    }
    std::string error;
    if (!ParseBinding(line.value, &table[button], &error)) Complain(r, line.line, error + "; the default is used");
}

// Sends one line to the reader for its section. The display, pads and pad table readers get every
// line of their sections and report what they don't know themselves; a section tested together
// with its key falls through to Unknown.
void Take(Reading& r, const SettingsLine& line) {
    const std::string& s = line.section;
    const std::string& k = line.key;
    if (s == "keyboard" && k == "repeat delay") {
        Whole(r, line, 100, 2000, &r.settings.repeatDelayMilliseconds);
    } else if (s == "keyboard" && k == "repeat rate") {
        Number(r, line, 1, 50, &r.settings.repeatsPerSecond);
    } else if (s.rfind("player ", 0) == 0 && s.size() == 8 && s[7] >= '1' && s[7] <= '4') {
        // Index 7 is the digit after "player ", already known to be 1 to 4, so it is a valid
        // player number.
        TakePlayKey(r, line, s[7] - '0');
    } else if (s == "play" && k == "quit") {
        TakeKeyOfPlay(r, line, &r.settings.quitKey, &r.quitLine);
    } else if (s == "display") {
        TakeDisplay(r, line);
    } else if (s == "sound" && k == "buffer") {
        TakeBuffer(r, line);
    } else if (s == "sound" && (k == "music volume" || k == "effects volume")) {
        Whole(r, line, 0, 100, k == "music volume" ? &r.settings.musicVolume : &r.settings.effectsVolume);
    } else if (s == "sound" && k == "mute") {
        YesNo(r, line, &r.settings.mute);
    } else if (s == "play" && k == "every key each frame") {
        YesNo(r, line, &r.settings.everyKeyEachFrame);
    } else if (s == "pads") {
        TakePads(r, line);
    } else if (s == "pad in play") {
        TakeBinding(r, line, r.settings.padInPlay);
    } else if (s == "pad outside play") {
        TakeBinding(r, line, r.settings.padOutsidePlay);
    } else if (s == "pad outside play, right shoulder held") {
        TakeBinding(r, line, r.settings.padOutsidePlayShifted);
    } else {
        Unknown(r, line);
    }
}

// F1 skips a level in cheat mode, and the player's menu takes F10 before
// the game sees it: "" for the other keys.
std::string ReservedKeyProblem(const HeldKey& key) {
    // Compares play codes and not keys, so any other key that gives the code of F1 or F10 is
    // refused as well.
    int code = PlayCode(key);
    if (code == F1Key) return "F1 skips a level in play";
    if (code == PlayCode({KeyF10, KeyModifiers{}})) return "F10 opens the player's menu";
    return "";
}

// Two keys that the play loop cannot tell apart, or a reserved key, refuse
// the whole table for its defaults.
void CheckPlayKeys(Reading& r) {
    // One key of play with the line that gave it (0 for a default); player 0 is the quit key, as
    // KeyRole expects.
    struct Entry {
        HeldKey key;
        int line, player, action;
    };
    std::vector<Entry> entries;
    for (int p = 0; p < KeyTablePlayers; ++p)
        for (int a = 0; a < PlayActionCount; ++a)
            entries.push_back({r.settings.playKeys[p][a], r.keyLines[p][a], p + 1, a});
    // The quit key goes in last, so a clash with it is found when the loop reaches it and j points
    // at the player's key.
    entries.push_back({r.settings.quitKey, r.quitLine, 0, 0});
    for (size_t i = 0; i < entries.size(); ++i) {
        // The search below ends at the first earlier entry with the same code, or at i itself when
        // there is none.
        size_t j = 0;
        while (j < i && PlayCode(entries[j].key) != PlayCode(entries[i].key)) ++j;
        std::string reserved = ReservedKeyProblem(entries[i].key);
        if (j == i && reserved.empty()) continue;
        // Two defaults never clash, so one of the two was written in the file.
        const Entry& blamed = entries[i].line != 0 || !reserved.empty() ? entries[i] : entries[j];
        const Entry& other = &blamed == &entries[i] ? entries[j] : entries[i];
        std::string problem = !reserved.empty() ? reserved : "the key is also " + KeyRole(other.player, other.action);
        Complain(r, blamed.line,
                 KeyRole(blamed.player, blamed.action) + ": " + problem + "; the default keys of play are used");
        // All the keys go back together, because putting back one default could clash with another
        // key from the file. The first problem ends the check, so one message is given even when
        // there are more.
        Settings defaults = DefaultSettings();
        std::copy(&defaults.playKeys[0][0], &defaults.playKeys[0][0] + KeyTablePlayers * PlayActionCount,
                  &r.settings.playKeys[0][0]);
        r.settings.quitKey = defaults.quitKey;
        return;
    }
}

// The whole file into *text; 0 or an errno-style number (EFBIG past
// MaxSettingsBytes: no settings file is that long).
int ReadSettingsText(const std::string& name, std::string* text) {
    constexpr size_t MaxSettingsBytes = 1 << 20;
    std::vector<uint8_t> bytes;
    // The text is filled whatever the result, so a caller has to look at the number before using
    // it.
    int error = ReadWholeFile(name, MaxSettingsBytes, &bytes);
    text->assign(bytes.begin(), bytes.end());
    return error;
}

// The text of KELDORAN.INI for the menu's edits, outside any journal: the
// player's settings are no part of a recorded game. Empty when there is none.
std::string SettingsTextToEdit() {
    std::string text;
    std::FILE* file = OpenFileUnjournaled(SettingsFileName);
    if (file == nullptr) return text;
    char buffer[4096];
    // Takes up to 4096 bytes at a time, appending just the count that fread gives, until it gives
    // none.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

}  // namespace

// Starts from the defaults and lets each line replace its own setting, so a refused line does not
// stop the rest. It touches neither the settings in use nor the console; LoadSettingsFile does
// that with the result.
Settings ReadSettings(const std::string& text, const std::string& fileName, std::vector<std::string>* messages) {
    // The empty braces set every key line to 0, which marks all keys of play as defaults until a
    // line gives one.
    Reading reading{SettingsMessages(fileName), DefaultSettings(), {}, 0};
    for (const SettingsLine& line : ReadSettingsLines(text, &reading.messages)) Take(reading, line);
    // Checked only after the last line, since keys may clash for a moment on the way. To swap the
    // up keys of players 1 and 2, the file first gives P to player 1 while player 2 still has it,
    // and the next line gives W to player 2.
    CheckPlayKeys(reading);
    *messages = reading.messages.Lines();
    return reading.settings;
}

// Tests one new key against the settings passed in, without changing them. A modifier is refused
// first, then a reserved key, then a clash, and the first reason found is returned.
std::string KeyOfPlayRefusal(const Settings& settings, int player, int action, const HeldKey& key) {
    Keystroke plain;
    bool letter = KeystrokeForKey(key.key, KeyModifiers{}, &plain) && plain.character >= 'a' && plain.character <= 'z';
    if ((key.modifiers.shift && !letter) || key.modifiers.ctrl || key.modifiers.alt)
        return "a key of play is one key without Shift, Ctrl or Alt";
    // The Shift allowed for a letter is dropped before comparing, as ParsePlayKey drops it before
    // storing.
    HeldKey bare{key.key, KeyModifiers{}};
    std::string reserved = ReservedKeyProblem(bare);
    if (!reserved.empty()) return reserved;
    // Here 0 is the quit key with a single slot, and the players from 1 up have one slot for each
    // action.
    for (int p = 0; p <= KeyTablePlayers; ++p) {
        for (int a = 0; a < (p == 0 ? 1 : PlayActionCount); ++a) {
            // The slot being changed is left out, so giving a key the value it already has is no
            // clash.
            if (p == player && (p == 0 || a == action)) continue;
            const HeldKey& other = p == 0 ? settings.quitKey : settings.playKeys[p - 1][a];
            if (PlayCode(other) == PlayCode(bare)) return "the key is also " + KeyRole(p, a);
        }
    }
    return "";
}

const char* PlayActionName(int action) { return action >= 0 && action < PlayActionCount ? ActionNames[action] : ""; }

// The reference stays tied to the settings in use, so what it shows changes with the next
// UseSettings.
const Settings& CurrentSettings() { return Current; }

// The one place that replaces the settings in use. The key repeat and the gains are copies held
// elsewhere, so they must be set again here; a change to Current alone would not reach them.
void UseSettings(const Settings& settings) {
    Current = settings;
    TypematicSetTiming(settings.repeatDelayMilliseconds, settings.repeatsPerSecond);
    // Multiplies before dividing, because 50 / 100 would be 0 in whole numbers; a volume of 50
    // gives half of PlayerGainUnity. Mute gives 0 but leaves the volumes in the settings, so they
    // are there when it is lifted.
    auto gain = [&](int volume) { return settings.mute ? 0 : volume * PlayerGainUnity / 100; };
    MusicGain = gain(settings.musicVolume);
    EffectsGain = gain(settings.effectsVolume);
}

int PlayerMusicGain() { return MusicGain; }
int PlayerEffectsGain() { return EffectsGain; }

const std::vector<std::string>& SettingsFileMessages() { return FileMessages; }

// Goes through UseSettings so that the key repeat and the gains return to their defaults as well.
void ResetSettings() {
    FileMessages.clear();
    UseSettings(DefaultSettings());
}

// Reads the file afresh for each save, so the edits go into its present text. The settings in use
// do not change here; that takes a call of UseSettings.
int SaveSettingsEdits(const std::vector<SettingsEdit>& edits) {
    std::string edited = EditSettingsText(SettingsTextToEdit(), edits);
    return SaveFileOutsideJournal(SettingsFileName, edited.data(), edited.size());
}

void LoadSettingsFile() {
    std::string name = PathForReading(SettingsFileName);
    std::string text;
    // Cleared before reading, so that the messages of an earlier load do not remain when the file
    // is missing.
    FileMessages.clear();
    if (int error = ReadSettingsText(name, &text)) {
        // A missing file is the usual case: the defaults, without a word.
        if (error != ENOENT) {
            FileMessages.push_back(name + ": not openable (" + std::strerror(error) +
                                   "); the default settings are used");
            ConsoleWriteLine(FileMessages.back().c_str());
        }
        // Set even without a file, so that settings used before this call do not stay in force.
        UseSettings(DefaultSettings());
        return;
    }
    Settings settings = ReadSettings(text, name, &FileMessages);
    for (const std::string& message : FileMessages) ConsoleWriteLine(message.c_str());
    UseSettings(settings);
}

// Reads the settings in use at each call. A player outside the table gives an empty keystroke
// instead of reading past the array.
Keystroke PlayKeystroke(int player, PlayAction action) {
    Keystroke stroke{};
    if (player >= 1 && player <= KeyTablePlayers && action < PlayActionCount) {
        const HeldKey& key = Current.playKeys[player - 1][action];
        KeystrokeForKey(key.key, key.modifiers, &stroke);
    }
    return stroke;
}

bool PlayTakesEveryKey() { return Current.everyKeyEachFrame; }

// Built from the settings in use at each call, so a new quit key counts from the next call on.
Keystroke QuitKeystroke() {
    Keystroke stroke{};
    KeystrokeForKey(Current.quitKey.key, Current.quitKey.modifiers, &stroke);
    return stroke;
}
