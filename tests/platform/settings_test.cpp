// KELDORAN.INI: the file that make installs gives exactly the defaults; every
// bad line gets one message naming the file and the line, and the default.
#include <gtest/gtest.h>

#include "platform/settings/settings.h"
#include "platform/keyboard/typematic.h"
#include "platform/headless/headless.h"
#include "temp_dir.h"

#include <sys/stat.h>

namespace {

// Holds ReadSettings to its contract: good text gives the values written, and a bad line gives a
// message with its line number while the default stays. ExpectSame proves that second half by
// comparing whole Settings; it leans on SameKeysOfPlay and SameBinding, which both go down to
// SameKey. There, two keys are the same when they produce the same keystroke, even if their fields
// differ. The file tests go through LoadSettingsFile, which reads from the process's current
// folder and fills CurrentSettings().
bool SameKey(const HeldKey& a, const HeldKey& b) {
    Keystroke x{}, y{};
    return KeystrokeForKey(a.key, a.modifiers, &x) == KeystrokeForKey(b.key, b.modifiers, &y) &&
           x.character == y.character && x.scanCode == y.scanCode;
}

// The key counts only for a Key binding and the action only for a PlayerKey binding. For other
// kinds those fields are ignored, so two None bindings are equal whatever they hold.
bool SameBinding(const PadBinding& a, const PadBinding& b) {
    return a.kind == b.kind && (a.kind != PadBinding::Key || SameKey(a.key, b.key)) &&
           (a.kind != PadBinding::PlayerKey || a.action == b.action);
}

// Compares the keys of all players and the quit key as one set, since a clash anywhere among them
// puts the defaults back for the whole set.
bool SameKeysOfPlay(const Settings& a, const Settings& b) {
    for (int p = 0; p < KeyTablePlayers; ++p)
        for (int k = 0; k < PlayActionCount; ++k)
            if (!SameKey(a.playKeys[p][k], b.playKeys[p][k])) return false;
    return SameKey(a.quitKey, b.quitKey);
}

// A field added to Settings has to be added here as well, or a wrong default for it goes unnoticed
// by the tests below. EXPECT and not ASSERT, so that one run lists every field that differs.
void ExpectSame(const Settings& a, const Settings& b) {
    EXPECT_EQ(a.repeatDelayMilliseconds, b.repeatDelayMilliseconds);
    EXPECT_EQ(a.repeatsPerSecond, b.repeatsPerSecond);
    EXPECT_TRUE(SameKeysOfPlay(a, b));
    EXPECT_EQ(a.windowScale, b.windowScale);
    EXPECT_EQ(a.fullScreen, b.fullScreen);
    EXPECT_EQ(a.scaling, b.scaling);
    EXPECT_EQ(a.renderer, b.renderer);
    EXPECT_EQ(a.verticalSync, b.verticalSync);
    EXPECT_EQ(a.audioBufferFrames, b.audioBufferFrames);
    EXPECT_EQ(a.musicVolume, b.musicVolume);
    EXPECT_EQ(a.effectsVolume, b.effectsVolume);
    EXPECT_EQ(a.mute, b.mute);
    EXPECT_EQ(a.everyKeyEachFrame, b.everyKeyEachFrame);
    EXPECT_EQ(a.stickDeadZone, b.stickDeadZone);
    for (int p = 0; p < KeyTablePlayers; ++p) EXPECT_EQ(a.padPins[p], b.padPins[p]);
    // Each button has three bindings: in play, outside play, and outside play while shifted.
    for (int button = 0; button < PadButtonCount; ++button) {
        EXPECT_TRUE(SameBinding(a.padInPlay[button], b.padInPlay[button])) << PadButtonName(PadButton(button));
        EXPECT_TRUE(SameBinding(a.padOutsidePlay[button], b.padOutsidePlay[button]))
            << PadButtonName(PadButton(button));
        EXPECT_TRUE(SameBinding(a.padOutsidePlayShifted[button], b.padOutsidePlayShifted[button]))
            << "shifted " << PadButtonName(PadButton(button));
    }
}

TEST(Settings, InstalledFileGivesTheDefaults) {
    std::vector<std::string> messages;
    // Read from the source tree, so the installed file and DefaultSettings() have to be changed
    // together.
    Settings read = ReadSettings(ReadFile(KELDORAN_SOURCE_DIR "/data/KELDORAN.INI"), "KELDORAN.INI", &messages);
    // Needed beside the comparison: a refused line falls back to its default, and a broken file
    // would then still compare equal.
    EXPECT_EQ(messages, std::vector<std::string>());
    ExpectSame(read, DefaultSettings());
}

// The text mixes upper and lower case, doubled blanks, both line ends and a trailing comment on
// purpose; none of these may cost a message.
TEST(Settings, ReadsEveryKindOfValue) {
    std::vector<std::string> messages;
    Settings s = ReadSettings(
        "[Display]\r\nScale = 3\nFULL  SCREEN = yes\nscaling = whole\nrenderer = Software\nvsync = on\n"
        "[sound]\nbuffer = 256\nmusic volume = 40\neffects volume = 0\nmute = yes\n[play]\nevery key each frame = yes\n"
        "[keyboard]\nrepeat delay = 250\nrepeat rate = 30 # fast\n"
        "[player 1]\nfire = Tab\nup = W\n[player 4]\nup = KP8\n[pads]\nplayer 2 = My Pad\ndead zone = 0.3\n"
        "[pad in play]\nb = none\n[pad outside play]\nguide = Shift+x\nrightshoulder = move left\n",
        "KELDORAN.INI", &messages);
    EXPECT_EQ(messages, std::vector<std::string>());
    EXPECT_EQ(s.windowScale, 3);
    EXPECT_TRUE(s.fullScreen);
    EXPECT_EQ(s.scaling, Scaling::Whole);
    EXPECT_EQ(s.renderer, RendererChoice::Software);
    EXPECT_TRUE(s.verticalSync);
    EXPECT_EQ(s.audioBufferFrames, 256);
    EXPECT_EQ(s.musicVolume, 40);
    EXPECT_EQ(s.effectsVolume, 0);
    EXPECT_TRUE(s.mute);
    EXPECT_TRUE(s.everyKeyEachFrame);
    EXPECT_EQ(s.repeatDelayMilliseconds, 250u);
    EXPECT_EQ(s.repeatsPerSecond, 30);
    // Players count from 1 in the file and from 0 in the tables, so [player 1] is index 0 and
    // [player 4] is index 3.
    EXPECT_EQ(s.playKeys[0][ActionFire].key, KeyTab);
    EXPECT_EQ(s.playKeys[0][ActionUp].key, KeyW);
    EXPECT_FALSE(s.playKeys[0][ActionUp].modifiers.shift);  // letters in either case
    EXPECT_EQ(s.playKeys[3][ActionUp].key, KeyPad8);
    // Unlike setting names, the value keeps its capitals and its inner blank.
    EXPECT_EQ(s.padPins[1], "My Pad");
    // Compared exactly, so the text has to be converted to the same double that the literal gives.
    EXPECT_EQ(s.stickDeadZone, 0.3);
    // "none" is a binding of its own and differs from leaving the line out, which keeps the
    // default.
    EXPECT_EQ(s.padInPlay[PadB].kind, PadBinding::None);
    EXPECT_EQ(s.padOutsidePlay[PadGuide].kind, PadBinding::Key);
    EXPECT_TRUE(s.padOutsidePlay[PadGuide].key.modifiers.shift);
    // "move left" names an action of play and not a key, so the action is what is checked here.
    EXPECT_EQ(s.padOutsidePlay[PadRightShoulder].action, ActionLeft);
}

TEST(Settings, BadLinesGetOneMessageAndTheDefault) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[keyboard\n", "K.INI line 1: a section is written [NAME]"},
        {"\njust words\n", "K.INI line 2: cannot read 'just words'; write key = value"},
        {"= 3\n", "K.INI line 1: cannot read '= 3'; write key = value"},
        {"[keyboard]\nrepeat rate = fast\n",
         "K.INI line 2: repeat rate wants a number from 1 to 50, not 'fast'; the default is used"},
        {"[keyboard]\nrepeat delay = 20000\n",
         "K.INI line 2: repeat delay wants a number from 100 to 2000, not '20000'; the default is used"},
        {"[display]\nscale = 1.5\n", "K.INI line 2: scale wants a whole number, not '1.5'; the default is used"},
        {"[display]\nfull screen = maybe\n",
         "K.INI line 2: full screen wants yes or no, not 'maybe'; the default is used"},
        {"[display]\nrenderer = opengl\n",
         "K.INI line 2: renderer is auto, software or accelerated, not 'opengl'; the default is used"},
        {"[display]\nscaling = stretch\n",
         "K.INI line 2: scaling is sharp, whole or fill, not 'stretch'; the default is used"},
        {"[sound]\nbuffer = 300\n",
         "K.INI line 2: buffer wants a power of two (128, 256, ... 4096), not '300'; the default is used"},
        {"[sound]\nbuffer = 64\n",
         "K.INI line 2: buffer wants a number from 128 to 4096, not '64'; the default is used"},
        {"[sound]\nmusic volume = 120\n",
         "K.INI line 2: music volume wants a number from 0 to 100, not '120'; the default is used"},
        {"[play]\nevery key each frame = often\n",
         "K.INI line 2: every key each frame wants yes or no, not 'often'; the default is used"},
        {"[pads]\ndead zone = 1\n",
         "K.INI line 2: dead zone wants a number from 0.05 to 0.95, not '1'; the default is used"},
        {"[display]\ncolour = red\n", "K.INI line 2: no setting 'colour' in [display]"},
        {"[player 5]\nup = w\n", "K.INI line 2: no setting 'up' in [player 5]"},
        {"up = w\n", "K.INI line 1: no setting 'up' in []"},
        {"[pad in play]\nz = fire\n", "K.INI line 2: 'z' is not a pad button (a, b, x, y, back, start, dpup, ...)"},
        {"[pad in play]\na = jump\n", "K.INI line 2: unknown key 'jump'; the default is used"},
        {"[pad in play]\na = move sideways\n",
         "K.INI line 2: 'move sideways' is not move up, move right, move down or move left; the default is used"},
        {"[player 1]\nfire = Ctrl+q\n",
         "K.INI line 2: a key of play is one key without Shift, Ctrl or Alt, not 'Ctrl+q'; the default is used"},
        {"[player 1]\nfire = :\n",
         "K.INI line 2: a key of play is one key without Shift, Ctrl or Alt, not ':'; the default is used"},
        {"[player 1]\nfire = o\n",
         "K.INI line 2: player 1's fire key: the key is also player 2's fire key; the default keys of play are used"},
        {"[player 2]\nfire = Q\n",
         "K.INI line 2: player 2's fire key: the key is also player 1's fire key; the default keys of play are used"},
        {"[player 3]\nleft = 8\n[player 4]\nup = KP8\n",
         "K.INI line 4: player 4's up key: the key is also player 3's left key; the default keys of play are used"},
        // The play loop reads Enter as Ctrl+M, that is M.
        {"[player 3]\nfire = Enter\n[player 1]\nleft = m\n",
         "K.INI line 2: player 3's fire key: the key is also player 1's left key; the default keys of play are used"},
        {"[play]\nquit = F1\n",
         "K.INI line 2: the quit key: F1 skips a level in play; the default keys of play are used"},
        {"[player 2]\nup = F10\n",
         "K.INI line 2: player 2's up key: F10 opens the player's menu; the default keys of play are used"},
        {"[play]\nquit = q\n",
         "K.INI line 2: the quit key: the key is also player 1's fire key; the default keys of play are used"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        Settings read = ReadSettings(c.text, "K.INI", &messages);
        // The whole list is compared, so a second complaint about the same line fails as much as a
        // wrong text.
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.text;
        // In the clash rows this also covers lines that were good by themselves: with left = 8 for
        // player 3 and up = KP8 for player 4, both type the same character and neither value
        // survives.
        ExpectSame(read, DefaultSettings());
    }
}

TEST(Settings, MessagesComeInLineOrder) {
    // The clash is found after the whole file is read, yet told at its line.
    std::vector<std::string> messages;
    ReadSettings("[player 1]\nfire = o\n[display]\nscale = 9\nnonsense\n", "K.INI", &messages);
    // ASSERT, because the checks below index the list and must not run past its end.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].rfind("K.INI line 2: player 1's fire key", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1].rfind("K.INI line 4: scale", 0), 0u) << messages[1];
    EXPECT_EQ(messages[2].rfind("K.INI line 5: cannot read", 0), 0u) << messages[2];
}

// The player's menu sets one key at a time with the file's refusals.
TEST(Settings, KeyOfPlayRefusals) {
    Settings defaults = DefaultSettings();
    KeyModifiers shift;
    shift.shift = true;
    const struct {
        // The player counts from 1 here, as in the messages, and not from 0 as in playKeys.
        int player, action;
        HeldKey key;
        // Empty when the key is allowed; otherwise the reason, in the words the file's messages
        // use.
        const char* refusal;
    } cases[] = {
        {1, ActionFire, {KeyE, {}}, ""},
        {1, ActionFire, {KeyQ, {}}, ""},     // its own key again
        {1, ActionFire, {KeyE, shift}, ""},  // a capital letter is the letter
        {1, ActionFire, {KeyO, {}}, "the key is also player 2's fire key"},
        {4, ActionUp, {KeyPad8, {}}, ""},  // the keypad's 8 types what the number row's 8 does, but that is 4's own
        {3, ActionLeft, {Key8, {}}, "the key is also player 4's up key"},
        {2, ActionUp, {KeyEsc, {}}, "the key is also the quit key"},
        {2, ActionUp, {KeyF1, {}}, "F1 skips a level in play"},
        {2, ActionUp, {KeyF10, {}}, "F10 opens the player's menu"},
        {2, ActionUp, {Key1, shift}, "a key of play is one key without Shift, Ctrl or Alt"},
    };
    // Shift is overlooked only where it changes nothing but the case of a letter: Shift+E passes
    // as e, while Shift+1 is refused.
    for (const auto& c : cases)
        EXPECT_EQ(KeyOfPlayRefusal(defaults, c.player, c.action, c.key), c.refusal)
            << c.player << " " << c.action << " " << PcKeyName(c.key.key);
}

TEST(Settings, FileInTheGameFolderIsFoundInAnyCaseAndUsed) {
    TempDir folder;
    // One good line and one bad: 300 has to be taken although the rate of 0 lies below its range
    // of 1 to 50.
    WriteFile(folder / "keldoran.ini", "[keyboard]\nrepeat delay = 300\nrepeat rate = 0\n");
    std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.path);
    HeadlessReset();
    LoadSettingsFile();
    // The folder matters only during the load, so it is put back before the checks.
    std::filesystem::current_path(previous);
    // The message carries the name as the folder spells it, in lower case here.
    EXPECT_NE(HeadlessConsoleText().find("keldoran.ini line 3: repeat rate wants"), std::string::npos)
        << HeadlessConsoleText();
    EXPECT_EQ(CurrentSettings().repeatDelayMilliseconds, 300u);
    TypematicKeyDown(KeyA, KeyModifiers{}, 0);
    // The key went down at time 0, so its first repeat is due at 300. This shows that the setting
    // reaches the key repeat itself and not just CurrentSettings().
    EXPECT_EQ(TypematicNextDueMilliseconds(), 300u);
    HeadlessReset();
    // The reset also brings the default settings back, so the loaded values do not leak into later
    // tests.
    EXPECT_EQ(CurrentSettings().repeatDelayMilliseconds, DefaultTypematicDelayMilliseconds);
}

// Windows and old Mac editors end lines with CR LF or CR alone; the line
// numbers in messages count lines whatever ends them.
TEST(Settings, AnyLineEndingIsALineEnding) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        // PrintToString shows the line end as an escape; a raw CR would garble the failure text.
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        const std::string e = end;
        std::vector<std::string> messages;
        Settings read = ReadSettings("# keys" + e + "[keyboard]" + e + "repeat delay = 300" + e + e + "bad line" + e,
                                     "K.INI", &messages);
        EXPECT_EQ(read.repeatDelayMilliseconds, 300u);
        EXPECT_EQ(messages, std::vector<std::string>{"K.INI line 5: cannot read 'bad line'; write key = value"});
    }
}

// A damaged file is told in a few short lines: at most 80 characters of a bad
// line, control bytes escaped, 20 messages and a count of the rest.
TEST(Settings, MessagesAboutADamagedFileStayShortAndPrintable) {
    std::vector<std::string> messages;
    // The NUL is added as a string of its own, since inside a literal it would end the text there.
    ReadSettings(std::string(100000, 'x') + "\n[display]\nscale = \x1b[2J" + std::string(1, '\0') + "\xff\n", "K.INI",
                 &messages);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "K.INI line 1: cannot read '" + std::string(80, 'x') + "...'; write key = value",
                            "K.INI line 3: scale wants a number from 0 to 8, not '\\x1B[2J\\x00\\xFF'; "
                            "the default is used"}));

    std::string many;
    for (int i = 0; i < 25; ++i) many += "bad\n";
    ReadSettings(many, "K.INI", &messages);
    ASSERT_EQ(messages.size(), 21u);
    EXPECT_EQ(messages[19], "K.INI line 20: cannot read 'bad'; write key = value");
    // 25 bad lines less the 20 told leave 5.
    EXPECT_EQ(messages[20], "K.INI: 5 more messages");
}

// A chain of modifiers is read in one pass: 200,000 of them in well under the
// time the quadratic reader took for 100,000 (about 5 s), yet no timing is
// measured here: the chain only has to be read and refused.
TEST(Settings, AChainOfModifiersIsRefusedWithAShortMessage) {
    // The chain grows to 200,000 times 6 characters, 1.2 million in one value.
    std::string chain;
    for (int i = 0; i < 200000; ++i) chain += "Shift+";
    std::vector<std::string> messages;
    ReadSettings("[player 1]\nfire = " + chain + "Ctrl+q\n", "K.INI", &messages);
    ASSERT_EQ(messages.size(), 1u);
    // The 80 characters kept are 13 whole "Shift+" (78 characters) and "Sh", so the cut falls
    // inside a name.
    EXPECT_EQ(messages[0], "K.INI line 2: a key of play is one key without Shift, Ctrl or Alt, not '" +
                               chain.substr(0, 80) + "...'; the default is used");
}

// What is not a regular file is not openable: told, and the defaults used.
TEST(Settings, AFolderOrFifoForTheFileGivesTheDefaults) {
    // Both kinds go through the same steps; only the way the entry is made and the reason in the
    // message differ.
    for (bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        TempDir folder;
        if (fifo)
            ASSERT_EQ(mkfifo((folder / "KELDORAN.INI").c_str(), 0644), 0);
        else
            std::filesystem::create_directory(folder / "KELDORAN.INI");
        std::string previous = std::filesystem::current_path().string();
        std::filesystem::current_path(folder.path);
        HeadlessReset();
        // Nothing writes to the FIFO, so a loader that simply opened it for reading would wait
        // here for ever.
        LoadSettingsFile();
        std::filesystem::current_path(previous);
        // The reasons are the system's own error texts, and they differ: a folder is told as a
        // directory, a FIFO as no such device.
        EXPECT_NE(HeadlessConsoleText().find(fifo ? "KELDORAN.INI: not openable (No such device)"
                                                  : "KELDORAN.INI: not openable (Is a directory)"),
                  std::string::npos)
            << HeadlessConsoleText();
        EXPECT_EQ(CurrentSettings().repeatDelayMilliseconds, DefaultTypematicDelayMilliseconds);
    }
}

}  // namespace
