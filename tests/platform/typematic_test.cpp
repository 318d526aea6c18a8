// The PC's typematic repeat on the virtual clock, held through the script's
// keydown and keyup: which key repeats, when, and what a full queue drops.
#include <gtest/gtest.h>

#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/typematic.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/keyboard.h"

namespace {

// Runs the script for the given time, reading every keystroke as it arrives;
// returns them as "character@millisecond" (the step that queued it).
std::string KeysOfScript(const std::string& script, uint64_t milliseconds) {
    // The clock and the queue are shared by all tests, so they are reset here and again before
    // returning; the times below then count from zero.
    HeadlessReset();
    std::vector<ScriptCommand> commands;
    std::string error;
    // An ASSERT would not compile here, since it returns void; after a parse error the run goes on
    // with whatever commands were read.
    EXPECT_TRUE(ParseScript(script, "", &commands, &error)) << error;
    StartScript(commands);
    std::string keys;
    // Steps of one millisecond give each keystroke its own time, and emptying the queue after each
    // step keeps a long hold from filling it.
    for (uint64_t step = 0; step < milliseconds; ++step) {
        HeadlessAdvance(1000);
        while (KeyboardHasKey())
            keys += (keys.empty() ? "" : " ") + std::string(1, char(KeyboardRead().character)) + "@" +
                    std::to_string(HeadlessNowMicroseconds() / 1000);
    }
    HeadlessReset();
    return keys;
}

TEST(Typematic, RepeatsOnlyTheLastKeyPressedThatIsStillHeld) {
    const struct {
        const char* what;
        const char* script;
        uint64_t milliseconds;
        // A press is seen one step after its script time, while its repeats count from the script
        // time itself: b pressed at 600 ms arrives as b@601 and first repeats at 600 + 500 = 1100.
        const char* keys;
    } cases[] = {
        {"a tap shorter than the delay", "keydown a\nwait 0.3\nkeyup a\n", 1500, "a@1"},
        {"500 ms, then 10.9 a second until released", "keydown a\nwait 1.1\nkeyup a\n", 2000,
         "a@1 a@500 a@592 a@683 a@775 a@867 a@959 a@1050"},
        {"the modifiers held at the press", "keydown Shift+a\nwait 0.6\nkeyup a\n", 1000, "A@1 A@500 A@592"},
        {"a new key takes the repeat over", "keydown a\nwait 0.6\nkeydown b\nwait 0.6\nkeyup b\nkeyup a\n", 2000,
         "a@1 a@500 a@592 b@601 b@1100 b@1192"},
        {"releasing the repeating key ends it although an older one is held",
         "keydown a\nwait 0.2\nkeydown b\nwait 0.2\nkeyup b\nwait 1\nkeyup a\n", 2000, "a@1 b@201"},
        {"releasing an older key changes nothing", "keydown a\nwait 0.1\nkeydown b\nwait 0.1\nkeyup a\nwait 0.5\n", 700,
         "a@1 b@101 b@600 b@692"},
        {"pressing the repeating key again starts the delay anew", "keydown a\nwait 0.4\nkeydown a\nwait 0.6\n", 1000,
         "a@1 a@401 a@900 a@992"},
        {"a key held from the start of another's repeat", "keydown a\nwait 0.55\nkeyup a\nwait 0.1\nkeydown a\n", 1200,
         "a@1 a@500 a@651 a@1150"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeysOfScript(c.script, c.milliseconds), c.keys) << c.what;
}

TEST(Typematic, FullQueueDropsRepeatsAndTheScheduleGoesOn) {
    HeadlessReset();
    TypematicKeyDown(KeyQ, KeyModifiers{}, 0);
    // Repeats fall due at 500 + n * 1000 / 10.9 ms; n = 27 gives 2977, the last one within 3000
    // ms, so n runs from 0 to 27.
    HeadlessAdvance(3000000);  // 1 + 28 keystrokes, nobody reading
    EXPECT_EQ(KeyQueueCount(), KeyboardQueueSize);
    while (KeyboardHasKey()) KeyboardRead();
    // Repeat 28 fell due at 500 + 28 * 1000 / 10.9 ms = 3069 ms.
    EXPECT_EQ(TypematicNextDueMilliseconds(), 3069u);
    // This brings the clock to exactly 3069 ms, so one repeat arrives; the dropped ones are not
    // made up once there is room.
    HeadlessAdvance(69000);
    EXPECT_EQ(KeyQueueCount(), 1);
    HeadlessReset();
}

TEST(Typematic, LateStepQueuesWhatFellDueAndNextDueFollows) {
    const struct {
        uint32_t delay;
        double rate;
        uint64_t stepAt;
        // At 500 ms and 10.9 a second, a step at 1000 finds repeats due at 500, 592, 683, 775, 867
        // and 959: six and the press make 7, and the next is due at 1050.
        int queued;  // the press included
        uint64_t nextDue;
    } cases[] = {
        {500, 10.9, 499, 1, 500}, {500, 10.9, 500, 2, 592}, {500, 10.9, 1000, 7, 1050},
        {250, 30, 250, 2, 283},   {250, 30, 500, 9, 517},   {1000, 2, 2000, 4, 2500},
    };
    for (const auto& c : cases) {
        HeadlessReset();
        // UINT64_MAX stands for no repeat pending, both before a press and after the release.
        EXPECT_EQ(TypematicNextDueMilliseconds(), UINT64_MAX);
        TypematicSetTiming(c.delay, c.rate);
        TypematicKeyDown(KeyA, KeyModifiers{}, 0);
        // Times are passed in directly, so a single late call has to queue the whole backlog.
        TypematicStep(c.stepAt);
        EXPECT_EQ(KeyQueueCount(), c.queued) << c.delay << " ms, " << c.rate << "/s at " << c.stepAt;
        EXPECT_EQ(TypematicNextDueMilliseconds(), c.nextDue) << c.delay << " ms, " << c.rate << "/s at " << c.stepAt;
        TypematicKeyUp(KeyA, c.stepAt);
        EXPECT_EQ(TypematicNextDueMilliseconds(), UINT64_MAX);
    }
    HeadlessReset();
}

TEST(Typematic, KeyWithoutKeystrokeStillTakesTheRepeat) {
    HeadlessReset();
    TypematicKeyDown(KeyA, KeyModifiers{}, 0);
    KeyModifiers ctrl;
    ctrl.ctrl = true;
    // Had A kept the repeat, its first would have come at 500 ms, well before the step at 2000;
    // only its press is counted.
    TypematicKeyDown(KeyUp, ctrl, 100);  // Ctrl+Up: the BIOS gives nothing
    TypematicStep(2000);
    EXPECT_EQ(KeyQueueCount(), 1);
    HeadlessReset();
}

}  // namespace
