// Reading KELDORAN.INI into the settings record, setting by setting.
#include "platform/common/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/common/settings_file.h"
#include "platform/common/typematic.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

// Turns the text of the INI file into a complete Settings record and keeps the record in use.
// Reader starts from DefaultSettings, applies the lines one by one and, after the last, checks the
// keys of play against one another; a value it refuses adds a message and leaves the field as it
// was. LoadSettingsFile ties the steps together: find the file, read it, parse it, print the
// messages, then hand the result to UseSettings, which replaces Current and passes on the repeat
// timing. The keystroke functions at the end read Current, so they follow whatever UseSettings
// stored last.
constexpr const char* SettingsFileName = "KELDORAN.INI";
// Indexed by PlayAction, so the order must follow the enum. ParseBinding needs fire to come last
// and the names to be in lower case.
constexpr const char* ActionNames[PlayActionCount] = {"up", "right", "down", "left", "fire"};

// The play loop's key table of old: W D S A Q, P ' ; L O, the cursor keys and
// Space, 8 6 5 4 7 (number row or keypad with Num Lock on).
constexpr PcKey DefaultPlayKeys[KeyTablePlayers][PlayActionCount] = {
    {KeyW, KeyD, KeyS, KeyA, KeyQ},
    {KeyP, KeyApostrophe, KeySemicolon, KeyL, KeyO},
    {KeyUp, KeyRight, KeyDown, KeyLeft, KeySpace},
    {Key8, Key6, Key5, Key4, Key7},
};

// One row of a default pad table, flattened; DefaultSettings turns it into a PadBinding. Rows fill
// every column, though ParseBinding sets just the key for Key and just the action for PlayerKey,
// so KeyEsc on a PlayerKey row or ActionUp on a Key row is only filler.
struct DefaultBinding {
    PadButton button;
    PadBinding::Kind kind;
    PcKey key;
    // Takes effect in the table outside play only; DefaultSettings gives the in-play bindings
    // empty modifiers whatever stands here.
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
};

// Enough to go from the main menu through a game and back.
constexpr DefaultBinding DefaultOutsidePlay[] = {
    {PadStart, PadBinding::Key, KeyS, true, ActionUp},          // start a game
    {PadBack, PadBinding::Key, KeyP, true, ActionUp},           // number of players
    {PadA, PadBinding::PlayerKey, KeyEsc, false, ActionFire},   // "press fire"
    {PadB, PadBinding::Key, KeyEnter, false, ActionUp},         // end of name entry, skip a screen
    {PadY, PadBinding::Key, KeyY, true, ActionUp},              // quit? yes
    {PadX, PadBinding::Key, KeyN, true, ActionUp},              // quit? no
    {PadDpUp, PadBinding::Key, Key1, false, ActionUp},          // episodes 1..4
    {PadDpRight, PadBinding::Key, Key2, false, ActionUp},
    {PadDpDown, PadBinding::Key, Key3, false, ActionUp},
    {PadDpLeft, PadBinding::Key, Key4, false, ActionUp},
    {PadLeftShoulder, PadBinding::Key, KeyEsc, false, ActionUp},  // skip the logo
};

// Holds the defaults until UseSettings runs, so the keystroke functions have keys before a file is
// loaded.
Settings Current = DefaultSettings();

// Changes A to Z only and ignores the locale; other bytes pass through.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// The whole text must be one number from low to high, both included. *value is written on success
// only, so the caller's value survives a refusal. "5e2" gives 500, while "500ms" stops at the m
// and is refused.
bool ParseNumber(const std::string& text, double low, double high, double* value) {
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    // The range test is negated as a whole because NaN fails every comparison: written as number <
    // low || number > high it would let "nan" through. Empty text needs its own test, since strtod
    // then leaves end at the terminator.
    if (text.empty() || *end != '\0' || !(number >= low && number <= high)) return false;
    *value = number;
    return true;
}

bool ParseYesNo(const std::string& text, bool* value) {
    std::string word = Lower(text);
    if (word == "yes" || word == "on" || word == "true") *value = true;
    else if (word == "no" || word == "off" || word == "false") *value = false;
    else return false;
    return true;
}

// A key of play: one key, without Shift, Ctrl or Alt (letters in either case).
bool ParsePlayKey(const std::string& text, HeldKey* key, std::string* error) {
    PcKey found;
    KeyModifiers modifiers;
    if (!PcKeyForName(text, &found, &modifiers, error)) return false;
    Keystroke plain;
    // The plain keystroke, without modifiers, tells whether the key is a letter. Shift is forgiven
    // for letters alone, and the key is stored without it, so "W" and "w" give the same key of
    // play.
    bool letter = KeystrokeForKey(found, KeyModifiers{}, &plain) && plain.character >= 'a' && plain.character <= 'z';
    if ((modifiers.shift && !letter) || modifiers.ctrl || modifiers.alt) {
        *error = "a key of play is one key without Shift, Ctrl or Alt, not '" + text + "'";
        return false;
    }
    *key = {found, KeyModifiers{}};
    return true;
}

// Tries the fixed words first and takes any other text as a key name. The result is built in a
// local and copied out on success only, so a refused line leaves the binding in the table as it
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
        // For "move left" the search stops at a = 3, the index of left. Reaching ActionFire means
        // that no direction matched, so "move fire" is refused as well.
        int a = 0;
        while (a < ActionFire && word.substr(5) != ActionNames[a]) ++a;
        if (a == ActionFire) {
            *error = "'" + text + "' is not move up, move right, move down or move left";
            return false;
        }
        result.action = static_cast<PlayAction>(a);
    } else {
        // The text goes on as written, not in lower case, so that PcKeyForName sees its case.
        // Unlike a key of play, a pad binding keeps its modifiers.
        result.kind = PadBinding::Key;
        if (!PcKeyForName(text, &result.key.key, &result.key.modifiers, error)) return false;
    }
    *binding = result;
    return true;
}

// As the play loop reads keystrokes: letters in upper case, Ctrl+letter
// codes (Enter, Tab, Backspace) as the letter, keys without a character by
// their scan code.
int PlayCode(const HeldKey& key) {
    Keystroke stroke{};
    KeystrokeForKey(key.key, key.modifiers, &stroke);
    int c = stroke.character;
    // Adding 256 keeps scan codes apart from character codes, so a key without a character cannot
    // be taken for one that has it.
    if (c == 0) return 256 + stroke.scanCode;
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    // Enter is 13 and becomes 77, the code of M, so Enter and M count as the same key of play. Esc
    // is 27 and stays as it is.
    return c < 27 ? c + 64 : c;
}

// Player 0 stands for the quit key, as CheckPlayKeys enters it; action is then ignored.
std::string KeyRole(int player, int action) {
    return player == 0 ? std::string("the quit key")
                       : "player " + std::to_string(player) + "'s " + ActionNames[action] + " key";
}

// Meant for one Read: the settings and line numbers gathered are not cleared between calls. The
// messages vector belongs to the caller and must outlive the reader.
class Reader {
public:
    Reader(const std::string& fileName, std::vector<std::string>* messages)
        : fileName_(fileName), messages_(messages), settings_(DefaultSettings()) {}

    Settings Read(const std::string& text) {
        for (const SettingsLine& line : ReadSettingsLines(text, fileName_, messages_)) Take(line);
        // Has to wait for the last line. A file that swaps W and S for player 1 would otherwise
        // clash after its first line, while the other key still had its default.
        CheckPlayKeys();
        return settings_;
    }

private:
    void Complain(int line, const std::string& what) { messages_->push_back(SettingsMessage(fileName_, line, what)); }

    void Number(const SettingsLine& line, double low, double high, double* value) {
        if (!ParseNumber(line.value, low, high, value)) {
            char range[64];
            std::snprintf(range, sizeof range, "a number from %g to %g", low, high);
            Complain(line.line, line.key + " wants " + range + ", not '" + line.value + "'; the default is used");
        }
    }

    template <typename Integer>
    void Whole(const SettingsLine& line, int low, int high, Integer* value) {
        // Starts from the present value, which is whole, so when Number refuses the text the floor
        // test passes and no second message follows. A scale of 2.5 passes Number, then fails here
        // against 2 and leaves *value alone.
        double number = static_cast<double>(*value);
        Number(line, low, high, &number);
        if (number == std::floor(number)) *value = static_cast<Integer>(number);
        else Complain(line.line, line.key + " wants a whole number, not '" + line.value + "'; the default is used");
    }

    void YesNo(const SettingsLine& line, bool* value) {
        if (!ParseYesNo(line.value, value))
            Complain(line.line, line.key + " wants yes or no, not '" + line.value + "'; the default is used");
    }

    void Unknown(const SettingsLine& line) {
        Complain(line.line, "no setting '" + line.key + "' in [" + line.section + "]");
    }

    // Routes a line by its section and then its key, both compared exactly. When a setting is
    // given twice, the later accepted value wins.
    void Take(const SettingsLine& line) {
        const std::string& s = line.section;
        const std::string& k = line.key;
        if (s == "keyboard" && k == "repeat delay") {
            Whole(line, 100, 2000, &settings_.repeatDelayMilliseconds);
        } else if (s == "keyboard" && k == "repeat rate") {
            Number(line, 1, 50, &settings_.repeatsPerSecond);
        } else if (s.rfind("player ", 0) == 0 && s.size() == 8 && s[7] >= '1' && s[7] <= '4') {
            // s[7] is the digit after the seven characters of "player ", so "player 3" passes 3.
            // The test above limits it to 1 to 4, which keeps player - 1 within the key table.
            TakePlayKey(line, s[7] - '0');
        } else if (s == "play" && k == "quit") {
            TakeKeyOfPlay(line, &settings_.quitKey, &quitLine_);
        } else if (s == "display") {
            TakeDisplay(line);
        } else if (s == "sound" && k == "buffer") {
            TakeBuffer(line);
        } else if (s == "pads") {
            TakePads(line);
        } else if (s == "pad in play" || s == "pad outside play") {
            TakeBinding(line, s == "pad in play" ? settings_.padInPlay : settings_.padOutsidePlay);
        } else {
            Unknown(line);
        }
    }

    void TakePlayKey(const SettingsLine& line, int player) {
        for (int a = 0; a < PlayActionCount; ++a) {
            if (line.key == ActionNames[a]) {
                TakeKeyOfPlay(line, &settings_.playKeys[player - 1][a], &keyLines_[player - 1][a]);
                return;
            }
        }
        Unknown(line);
    }

    // *keyLine is set only when the key was accepted. It stays 0 for a key still at its default,
    // which is how CheckPlayKeys knows which of two clashing keys came from the file.
    void TakeKeyOfPlay(const SettingsLine& line, HeldKey* key, int* keyLine) {
        std::string error;
        if (!ParsePlayKey(line.value, key, &error)) {
            Complain(line.line, error + "; the default is used");
            return;
        }
        *keyLine = line.line;
    }

    void TakeDisplay(const SettingsLine& line) {
        // The lower-case copy is for comparing; the messages quote line.value as the player wrote
        // it.
        const std::string value = Lower(line.value);
        if (line.key == "scale") {
            Whole(line, 0, 8, &settings_.windowScale);
        } else if (line.key == "full screen") {
            YesNo(line, &settings_.fullScreen);
        } else if (line.key == "vsync") {
            YesNo(line, &settings_.verticalSync);
        } else if (line.key == "scaling") {
            if (value == "whole") settings_.wholeNumberScaling = true;
            else if (value == "fill") settings_.wholeNumberScaling = false;
            else Complain(line.line, "scaling is whole or fill, not '" + line.value + "'; the default is used");
        } else if (line.key == "renderer") {
            if (value == "auto") settings_.renderer = RendererChoice::Auto;
            else if (value == "software") settings_.renderer = RendererChoice::Software;
            else if (value == "accelerated") settings_.renderer = RendererChoice::Accelerated;
            else Complain(line.line, "renderer is auto, software or accelerated, not '" + line.value + "'; the default is used");
        } else {
            Unknown(line);
        }
    }

    void TakeBuffer(const SettingsLine& line) {
        // Works on a copy, so a size that is no power of two never reaches settings_: 300 & 299 is
        // 296 and is refused, 256 & 255 is 0 and is taken. If Whole refuses the text, frames still
        // holds the earlier power of two and there is only one message.
        int frames = settings_.audioBufferFrames;
        Whole(line, 128, 4096, &frames);
        if ((frames & (frames - 1)) != 0)
            Complain(line.line, "buffer wants a power of two (128, 256, ... 4096), not '" + line.value + "'; the default is used");
        else settings_.audioBufferFrames = frames;
    }

    void TakePads(const SettingsLine& line) {
        if (line.key == "dead zone") {
            Number(line, 0.05, 0.95, &settings_.stickDeadZone);
        } else if (line.key.rfind("player ", 0) == 0 && line.key.size() == 8 && line.key[7] >= '1' && line.key[7] <= '4') {
            // Kept as written, with no check here. The digit gives the index, '1' being 0.
            settings_.padPins[line.key[7] - '1'] = line.value;
        } else {
            Unknown(line);
        }
    }

    // table is indexed by PadButton. Each line replaces one button's binding, so buttons that the
    // file does not mention keep their defaults.
    void TakeBinding(const SettingsLine& line, PadBinding* table) {
        PadButton button;
        if (!PadButtonForName(line.key, &button)) {
            Complain(line.line, "'" + line.key + "' is not a pad button (a, b, x, y, back, start, dpup, ...)");
            return;
        }
        std::string error;
        if (!ParseBinding(line.value, &table[button], &error))
            Complain(line.line, error + "; the default is used");
    }

    // Two keys that the play loop cannot tell apart, or F1 (which skips a
    // level in cheat mode), refuse the whole table for its defaults.
    void CheckPlayKeys() {
        struct Entry {
            HeldKey key;
            int line, player, action;
        };
        std::vector<Entry> entries;
        for (int p = 0; p < KeyTablePlayers; ++p)
            for (int a = 0; a < PlayActionCount; ++a)
                entries.push_back({settings_.playKeys[p][a], keyLines_[p][a], p + 1, a});
        entries.push_back({settings_.quitKey, quitLine_, 0, 0});
        // Keys are compared by PlayCode rather than by PcKey, so two different keys that the play
        // loop reads alike are caught too.
        const int skipKey = PlayCode({KeyF1, KeyModifiers{}});
        for (size_t i = 0; i < entries.size(); ++i) {
            // Looks for a clash among the earlier entries only, which covers each pair once. j ==
            // i afterwards means that there is none.
            size_t j = 0;
            while (j < i && PlayCode(entries[j].key) != PlayCode(entries[i].key)) ++j;
            bool skip = PlayCode(entries[i].key) == skipKey;
            if (j == i && !skip) continue;
            // Two defaults never clash, so one of the two was written in the file.
            const Entry& blamed = entries[i].line != 0 || skip ? entries[i] : entries[j];
            const Entry& other = &blamed == &entries[i] ? entries[j] : entries[i];
            std::string problem = skip ? "F1 skips a level in play" : "the key is also " + KeyRole(other.player, other.action);
            Complain(blamed.line, KeyRole(blamed.player, blamed.action) + ": " + problem +
                                      "; the default keys of play are used");
            // All the keys go back, not just the blamed one, because a single restored default
            // could clash with another key from the file.
            Settings defaults = DefaultSettings();
            std::copy(&defaults.playKeys[0][0], &defaults.playKeys[0][0] + KeyTablePlayers * PlayActionCount,
                      &settings_.playKeys[0][0]);
            settings_.quitKey = defaults.quitKey;
            // One message is enough: entries still holds the refused keys, which no longer match
            // settings_.
            return;
        }
    }

    std::string fileName_;
    std::vector<std::string>* messages_;
    Settings settings_;
    int keyLines_[KeyTablePlayers][PlayActionCount] = {};
    int quitLine_ = 0;
};

}  // namespace

Settings DefaultSettings() {
    // Value-initialised, so that pad buttons missing from the default tables do not hold
    // indeterminate values.
    Settings settings{};
    settings.repeatDelayMilliseconds = DefaultTypematicDelayMilliseconds;
    settings.repeatsPerSecond = DefaultTypematicRate;
    for (int p = 0; p < KeyTablePlayers; ++p)
        for (int a = 0; a < PlayActionCount; ++a) settings.playKeys[p][a] = {DefaultPlayKeys[p][a], KeyModifiers{}};
    settings.quitKey = {KeyEsc, KeyModifiers{}};
    settings.windowScale = 0;
    settings.fullScreen = false;
    settings.wholeNumberScaling = false;
    settings.renderer = RendererChoice::Auto;
    settings.verticalSync = false;
    // Must itself be a power of two from 128 to 4096, because TakeBuffer falls back on it and
    // tests it again.
    settings.audioBufferFrames = 512;
    settings.stickDeadZone = 0.5;
    // d.shift is not read here; a shifted key in play would need the modifiers built as in the
    // loop below.
    for (const DefaultBinding& d : DefaultInPlay)
        settings.padInPlay[d.button] = {d.kind, {d.key, KeyModifiers{}}, d.action};
    for (const DefaultBinding& d : DefaultOutsidePlay) {
        KeyModifiers modifiers;
        modifiers.shift = d.shift;
        settings.padOutsidePlay[d.button] = {d.kind, {d.key, modifiers}, d.action};
    }
    return settings;
}

// Leaves Current alone; the caller decides whether to use the result. Messages are added to
// *messages, which must not be null.
Settings ReadSettings(const std::string& text, const std::string& fileName, std::vector<std::string>* messages) {
    return Reader(fileName, messages).Read(text);
}

// A reference to the live record, so a holder sees the change when UseSettings runs again.
const Settings& CurrentSettings() { return Current; }

// Changes to the settings must come through here: the repeat timing is also handed to the
// typematic code, which assigning Current alone would leave at its old values.
void UseSettings(const Settings& settings) {
    Current = settings;
    TypematicSetTiming(settings.repeatDelayMilliseconds, settings.repeatsPerSecond);
}

void LoadSettingsFile() {
    std::string name = ResolveFileName(SettingsFileName);
    std::ifstream file(name, std::ios::binary);
    // A file that cannot be opened is no error: the defaults come into use without a message.
    if (!file) {
        UseSettings(DefaultSettings());
        return;
    }
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> messages;
    // Passes the resolved name, so messages show the file as it is spelt on the disk.
    Settings settings = ReadSettings(text, name, &messages);
    for (const std::string& message : messages) ConsoleWriteLine(message.c_str());
    UseSettings(settings);
}

// player counts from 1. A player or action beyond the table gives a zeroed keystroke instead of
// reading past its end.
Keystroke PlayKeystroke(int player, PlayAction action) {
    Keystroke stroke{};
    if (player >= 1 && player <= KeyTablePlayers && action < PlayActionCount) {
        const HeldKey& key = Current.playKeys[player - 1][action];
        KeystrokeForKey(key.key, key.modifiers, &stroke);
    }
    return stroke;
}

// Looked up afresh on each call, so a new quit key counts as soon as UseSettings has stored it.
Keystroke QuitKeystroke() {
    Keystroke stroke{};
    KeystrokeForKey(Current.quitKey.key, Current.quitKey.modifiers, &stroke);
    return stroke;
}
