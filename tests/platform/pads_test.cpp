// Game pads on the headless backend: which player a pad gets, and the keys
// its buttons and stick press in play, outside it and in the name picker.
#include <gtest/gtest.h>

#include "platform/pads/pad_input.h"
#include "platform/settings/settings.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/keyboard.h"
#include "platform/pads.h"

namespace {

// Drives fake pads through text scripts and checks what the rest of the program would see of them.
// A script is parsed and started, the headless clock is moved on so that its commands take effect,
// and the outcome is then read back, either as pad-to-player numbers or as the keystrokes left in
// the keyboard buffer. Pads, settings and modes live outside the tests, so each table row begins
// with a reset and sets up what it needs before its script runs.
void RunScript(const std::string& script, uint64_t milliseconds) {
    std::vector<ScriptCommand> commands;
    std::string error;
    // On a bad script this leaves only the helper, not the test that called it, so the checks
    // after the call still run and fail as well. The message printed here is the one to look at
    // first.
    ASSERT_TRUE(ParseScript(script, "", &commands, &error)) << error;
    StartScript(commands);
    // The script's waits count against this time: 10 ms becomes 10000 here, enough for commands
    // without a wait.
    HeadlessAdvance(milliseconds * 1000);
}

// Keys without a character as their scan code: F10 is "[68]".
std::string ReadKeys() {
    // Takes the keystrokes out of the buffer in the order they were typed until none is left, so a
    // second call would not see them again.
    std::string keys;
    while (KeyboardHasKey()) {
        Keystroke key = KeyboardRead();
        keys += key.character != 0 ? std::string(1, char(key.character)) : "[" + std::to_string(key.scanCode) + "]";
    }
    return keys;
}

// Places are handed out by a ranking that the rows take apart. With A and B connected as 1 and 2
// and A unplugged, a new C gets 3, not the free 1, because 1 is still remembered for A. Only when
// all four have been used does a stranger take over a remembered place: B leaves 2, E gets 2. A
// pin comes before both: the third pad skips the pinned 3 and gets 4, and the next pad finds
// nothing left.
TEST(Pads, PlayersByOrderOfConnectingPinsAndReturn) {
    const struct {
        const char* what;
        const char* pin3;  // pinned to player 3
        const char* script;
        // Entries not listed are zero, and zero means no player, so the short lists also check
        // that unused or unplugged pads have none.
        int players[8];  // of pads 1..8 at the end
    } cases[] = {
        {"in the order they connect", "", "pad 2 connect A\npad 1 connect B\npad 3 connect C\n", {2, 1, 3}},
        {"a fifth pad gets no player",
         "",
         "pad 1 connect A\npad 2 connect B\npad 3 connect C\npad 4 connect D\npad 5 connect E\n",
         {1, 2, 3, 4, 0}},
        {"a new pad takes a place never used before one that is remembered",
         "",
         "pad 1 connect A\npad 2 connect B\npad 1 disconnect\npad 3 connect C\npad 1 connect A\n",
         {1, 2, 3}},
        {"a pad that comes back gets its player back",
         "",
         "pad 1 connect A\npad 2 connect B\npad 2 disconnect\npad 1 disconnect\npad 4 connect B\npad 5 connect A\n",
         {0, 0, 0, 2, 1}},
        {"identical pads: the first free place of that kind",
         "",
         "pad 1 connect X\npad 2 connect X\npad 3 connect Y\npad 1 disconnect\npad 2 disconnect\npad 4 connect X\n",
         {0, 0, 3, 1}},
        {"all places used: the first free one",
         "",
         "pad 1 connect A\npad 2 connect B\npad 3 connect C\npad 4 connect D\npad 2 disconnect\npad 5 connect E\n",
         {1, 0, 3, 4, 2}},
        {"a pinned place waits for its pad",
         "Pinned",
         "pad 1 connect A\npad 2 connect B\npad 3 connect C\npad 4 connect Pinned\npad 5 connect D\n",
         {1, 2, 4, 3, 0}},
        {"a pin by GUID", "headless:Pinned", "pad 1 connect A\npad 2 connect Pinned\n", {1, 3}},
    };
    for (const auto& c : cases) {
        HeadlessReset();
        Settings settings = DefaultSettings();
        // The index counts from 0, so 2 is player 3. The pin has to be in force before the script
        // connects the first pad.
        settings.padPins[2] = c.pin3;
        UseSettings(settings);
        RunScript(c.script, 10);
        for (int pad = 1; pad <= 8; ++pad) EXPECT_EQ(PadPlayer(pad), c.players[pad - 1]) << c.what << ", pad " << pad;
    }
    HeadlessReset();
}

// The name picker counts as outside play too: the loop below turns play on for InPlay alone and
// name entry on for PickingAName alone.
enum PadMode { InPlay, OutsidePlay, PickingAName };

TEST(Pads, ButtonsAndStickPressThePlayersKeys) {
    const struct {
        const char* what;
        PadMode mode;
        const char* script;  // pad 1 is player 1's, pad 2 player 2's
        // Must be longer than the waits in the script added up, or its last commands never run:
        // waits of 0.6 and 1 second need more than 1600.
        uint64_t milliseconds;
        const char* keys;
    } cases[] = {
        {"d-pad and a face button in play", InPlay, "pad 1 press dpup\npad 1 release dpup\npad 2 press x\n", 10, "wo"},
        {"a held d-pad repeats as a held key", InPlay, "pad 1 press dpright\nwait 0.6\npad 1 release dpright\nwait 1\n",
         2000, "ddd"},
        {"the stick beyond the dead zone", InPlay,
         "pad 2 axis lefty -0.3\npad 2 axis leftx 0.9\npad 2 axis leftx 0.2\npad 2 axis lefty 0.6\n", 10, "';"},
        {"stick and d-pad the same direction: one key, held until both let go", InPlay,
         "pad 1 press dpleft\npad 1 axis leftx -1\npad 1 release dpleft\nwait 0.55\npad 1 axis leftx 0\nwait 1\n", 2000,
         "aa"},
        {"start asks to quit in play", InPlay, "pad 1 press start\n", 10, "\x1b"},
        {"outside play: start, players, episode, fire, yes and no, Enter", OutsidePlay,
         "pad 1 press start\npad 1 press back\npad 1 release back\npad 1 press dpdown\npad 2 press a\npad 1 press y\n"
         "pad 1 press x\npad 1 press b\n",
         10, "SP3oYN\r"},
        {"outside play with the right shoulder held: episodes 5..9, instructions, about, quit", OutsidePlay,
         "pad 1 press rightshoulder\npad 1 press dpup\npad 1 press dpright\npad 1 press dpdown\npad 1 press dpleft\n"
         "pad 1 press a\npad 1 press x\npad 1 press y\npad 1 press back\npad 1 release back\n",
         10, "56789IAX"},
        {"back acts when it is let go", OutsidePlay, "pad 1 press back\npad 1 press dpup\npad 1 release back\n", 10,
         "1P"},
        {"back held, then start: the player's menu, and neither button's own key", OutsidePlay,
         "pad 1 press back\npad 1 press start\npad 1 release back\npad 1 release start\npad 1 press start\n", 10,
         "[68]S"},
        {"back held, then start, in play", InPlay, "pad 1 press back\npad 1 press start\n", 10, "[68]"},
        {"back held, then start, in the name picker", PickingAName, "pad 1 press back\npad 1 press start\n", 10,
         "[68]"},
        {"unplugged with back held: nothing", OutsidePlay, "pad 1 press back\npad 1 disconnect\n", 10, ""},
        {"the shoulder let go: the usual table", OutsidePlay,
         "pad 1 press rightshoulder\npad 1 release rightshoulder\npad 1 press dpup\n", 10, "1"},
        {"name picker: up steps from A, replacing the letter", PickingAName,
         "pad 1 press dpup\npad 1 release dpup\npad 1 press dpup\n", 10, "A\bB"},
        {"name picker: down steps back from space, through the digits", PickingAName,
         "pad 1 press dpdown\npad 1 release dpdown\npad 1 press dpdown\n", 10, " \b9"},
        {"name picker: the stick steps as the d-pad", PickingAName,
         "pad 1 axis lefty -1\npad 1 axis lefty 0\npad 1 axis lefty -1\n", 10, "A\bB"},
        {"name picker: a held d-pad steps once", PickingAName, "pad 1 press dpup\nwait 2\n", 2100, "A"},
        {"name picker: right and A keep the letter, the next starts at A", PickingAName,
         "pad 1 press dpup\npad 1 press dpright\npad 1 release dpup\npad 1 press dpup\npad 1 press a\n"
         "pad 1 release dpup\npad 1 press dpup\n",
         10, "AAA"},
        {"name picker: left erases, B ends, other buttons type nothing", PickingAName,
         "pad 1 press dpup\npad 1 press dpleft\npad 1 press start\npad 1 press x\npad 1 press b\n", 10, "A\b\r"},
        {"unplugging lets go of the held keys", InPlay, "pad 1 press dpdown\npad 1 disconnect\nwait 1\n", 1100, "s"},
        {"a pad without a player types nothing", InPlay,
         "pad 3 connect C\npad 4 connect D\npad 5 connect E\npad 5 press a\n", 10, ""},
    };
    for (const auto& c : cases) {
        HeadlessReset();
        // Connecting in this order gives pads 1 and 2 to players 1 and 2, which the table counts
        // on. Further pads in a script therefore start at player 3, and pad 5 is the first without
        // one.
        RunScript("pad 1 connect One\npad 2 connect Two\n", 1);
        PadsSetPlay(c.mode == InPlay);
        PadsSetNameEntry(c.mode == PickingAName);
        RunScript(c.script, c.milliseconds);
        // Compares the whole run of keys, so one repeat too many fails as surely as a missing key.
        EXPECT_EQ(ReadKeys(), c.keys) << c.what;
    }
    // Name entry is not part of the test's own state, so it is switched off here for whatever test
    // runs next.
    PadsSetNameEntry(false);
    HeadlessReset();
}

}  // namespace
