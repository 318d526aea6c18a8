// The headless backend: virtual clock, timer, retrace, keyboard buffer,
// mouse and pointer, trace, audio and the end of a run.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/idle.h"
#include "platform/keyboard.h"
#include "platform/lifecycle.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/timer.h"
#include "platform/trace.h"
#include "temp_dir.h"

namespace {

// Runs the headless backend against a virtual clock that moves only when a test advances it, idles
// or waits, so expected times, tick counts and frame counts are exact numbers. Each test starts
// from a reset backend and resets it again afterwards, which keeps timers, hooks and clock
// settings from reaching the next one. The device callbacks are plain functions that count in
// file-level variables; a reset does not touch those, so a test sets them to zero before it relies
// on them.
class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        HeadlessCaptureTrace(1000);
    }
    void TearDown() override { HeadlessReset(); }
};

int Ticks = 0;
int Depth = 0, MaxDepth = 0;
void CountTick() { ++Ticks; }
// A timer routine that itself waits. At 1000 Hz the idle step inside it lasts until the next tick
// is due, so a timer that re-entered its routine would bring Depth to 2 and leave that in
// MaxDepth.
void WaitingTick() {
    ++Ticks;
    MaxDepth = std::max(MaxDepth, ++Depth);
    PlatformIdle();
    --Depth;
}

// The odd rates catch a period rounded up to whole microseconds: at 3 Hz, 30 periods of 333334 us
// make 10000020 us, and the last tick would miss the 10 seconds. At 2000 Hz two ticks fall due
// within a single millisecond.
TEST_F(HeadlessTest, TimerTicksOnScheduleInVirtualTime) {
    const struct {
        unsigned rate;
        uint64_t microseconds;
        int ticks;
    } cases[] = {{100, 1000000, 100}, {100, 9000, 0},  {100, 10000, 1}, {70, 1000000, 70},
                 {3, 10000000, 30},   {1000, 2000, 2}, {2000, 1000, 2}};
    for (const auto& c : cases) {
        HeadlessReset();
        // Were ticks counted from time zero, the 9000 us case would run from 5000 to 14000 and
        // wrongly catch a tick at 10000.
        HeadlessAdvance(5000);  // the schedule starts when the timer does
        Ticks = 0;
        TimerDeviceStart(c.rate, CountTick);
        HeadlessAdvance(c.microseconds);
        EXPECT_EQ(Ticks, c.ticks) << c.rate << " Hz for " << c.microseconds << " us";
    }
    // The loop leaves the last case's timer running, so this stops a live one.
    TimerDeviceStop();
    int stoppedAt = Ticks;
    HeadlessAdvance(1000000);
    EXPECT_EQ(Ticks, stoppedAt);
}

TEST_F(HeadlessTest, TimerRoutineIsNeverEnteredTwice) {
    Ticks = Depth = MaxDepth = 0;
    TimerDeviceStart(1000, WaitingTick);
    HeadlessAdvance(100000);
    EXPECT_EQ(MaxDepth, 1);
    // Only a loose lower bound: ticks that fall due while the routine waits need not all be made
    // up.
    EXPECT_GT(Ticks, 30);
}

int HookCalls = 0;
void CountHookCall(uint64_t) { ++HookCalls; }

// Virtual time must come out the same whichever idle step a wait takes: any
// difference would shift every trace and recording.
TEST_F(HeadlessTest, IdleUntilStepsExactlyAsPlatformIdle) {
    const struct {
        const char* name;
        uint64_t deadline;  // milliseconds after the start of the step
    } cases[] = {{"deadline passed", 0},
                 {"deadline one step away", 1},
                 {"deadline far off", 500},
                 {"no deadline", NoIdleDeadline}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessReset();
        // Deadlines are whole milliseconds, so from here they fall halfway through a step. A wait
        // cut short at its deadline would miss start + 1000.
        HeadlessAdvance(2500);  // mid-millisecond
        HookCalls = Ticks = 0;
        HeadlessSetIdleHook(CountHookCall);
        TimerDeviceStart(1000, CountTick);
        uint64_t start = HeadlessNowMicroseconds();
        for (int step = 1; step <= 3; ++step) {
            // NoIdleDeadline is a marker, not a time; with the clock added it would become an
            // ordinary number.
            uint64_t deadline = c.deadline == NoIdleDeadline ? NoIdleDeadline : ClockMilliseconds() + c.deadline;
            PlatformIdleUntil(deadline);
            EXPECT_EQ(HeadlessNowMicroseconds(), start + step * 1000u);
            EXPECT_EQ(HookCalls, step);
            EXPECT_EQ(Ticks, step);
        }
    }
}

TEST_F(HeadlessTest, RetraceReturnsAtTheStartOfEachRefresh) {
    uint64_t lastRefresh = 0;
    for (int i = 1; i <= 140; ++i) {
        if (i % 3 == 0) PlatformIdle();  // work between the waits
        DisplayWaitRetrace();
        uint64_t now = HeadlessNowMicroseconds();
        // Refreshes come 70 times a second, so this is the number of the one under way. The
        // remainder checked below grows by 70 each microsecond; under 70 means the first whole
        // microsecond of the refresh. Refresh 1 begins at 14285.7 us: at 14286 the product is
        // 1000020, giving refresh 1 and remainder 20.
        uint64_t refresh = now * 70 / 1000000;
        EXPECT_GT(refresh, lastRefresh) << "wait " << i;
        EXPECT_LT(now * 70 % 1000000, 70u) << "wait " << i << " returned late in its refresh";
        lastRefresh = refresh;
    }
    EXPECT_EQ(lastRefresh, 140u);  // one refresh per wait when nothing else takes time
}

TEST_F(HeadlessTest, ClocksFollowTheVirtualTime) {
    EXPECT_EQ(ClockTimeOfDay(), 12u * 3600 * 100);
    HeadlessSetTimeOfDay(HundredthsPerDay - 1);  // 23:59:59.99
    EXPECT_EQ(ClockTimeOfDay(), HundredthsPerDay - 1);
    HeadlessAdvance(20000);
    // 20 ms are two hundredths: the first reaches midnight, the second gives 1. The millisecond
    // clock counts from the reset and ignores the time of day set above.
    EXPECT_EQ(ClockTimeOfDay(), 1u);
    EXPECT_EQ(ClockMilliseconds(), 20u);
    HeadlessSetTimeOfDay(500);
    EXPECT_EQ(ClockTimeOfDay(), 500u);
}

TEST_F(HeadlessTest, KeyboardBufferHoldsFifteen) {
    // Twenty keys go in; reading them back from 'a' on shows that a full buffer keeps the oldest
    // and drops the newcomers.
    for (int i = 0; i < 20; ++i) HeadlessPushKey({uint8_t('a' + i), uint8_t(i)});
    for (int i = 0; i < KeyboardQueueSize; ++i) {
        // An assertion, because KeyboardRead on an empty buffer would wait for a key that never
        // comes.
        ASSERT_TRUE(KeyboardHasKey());
        Keystroke key = KeyboardRead();
        EXPECT_EQ(key.character, 'a' + i);
        EXPECT_EQ(key.scanCode, i);
    }
    EXPECT_FALSE(KeyboardHasKey());
    // Room again after reading.
    HeadlessPushKey({'z', 44});
    EXPECT_EQ(KeyboardRead().character, 'z');
    EXPECT_EQ(HeadlessNowMicroseconds(), 0u);  // a waiting key costs no time
}

void PushKeyAtHalfASecond(uint64_t now) {
    if (now >= 500000 && !KeyboardHasKey()) HeadlessPushKey({13, 28});
}

TEST_F(HeadlessTest, KeyboardReadWaitsInIdleSteps) {
    HeadlessSetIdleHook(PushKeyAtHalfASecond);
    Keystroke key = KeyboardRead();
    EXPECT_EQ(key.scanCode, 28);
    // The hook can push from 500000 us on, and the read returns one idle step of 1000 us later.
    EXPECT_EQ(HeadlessNowMicroseconds(), 501000u);
}

TEST_F(HeadlessTest, MouseStateAndReset) {
    EXPECT_EQ(MouseDeviceRead().x, 320);
    EXPECT_EQ(MouseDeviceRead().y, 100);
    const struct {
        // Positions are clamped to 639 and 199 as unsigned numbers: 65535 lands on the right edge,
        // not at -1.
        uint16_t x, y, expectX, expectY;
    } moves[] = {{0, 0, 0, 0}, {639, 199, 639, 199}, {640, 200, 639, 199}, {65535, 1000, 639, 199}};
    for (const auto& m : moves) {
        HeadlessSetMouse(m.x, m.y);
        EXPECT_EQ(MouseDeviceRead().x, m.expectX);
        EXPECT_EQ(MouseDeviceRead().y, m.expectY);
    }
    HeadlessSetButtons(3);
    EXPECT_EQ(MouseDeviceRead().buttons, 3);
    MouseDeviceReset();
    EXPECT_EQ(MouseDeviceRead().x, 320);
    EXPECT_EQ(MouseDeviceRead().y, 100);
    EXPECT_EQ(MouseDeviceRead().buttons, 3);  // a reset does not let go of a held button
}

// A 2 x 3 shape: one body pixel, three outline pixels, two see-through.
const uint16_t TestShape[32] = {0x3FFF, 0x7FFF, 0xBFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x8000, 0x0000, 0x0000};

// The pointer leads into the vector's own bytes, three to a pixel, and is good only while that
// vector lives. x must be below 320 and y below 200.
const uint8_t* Pixel(const std::vector<uint8_t>& rgb, int x, int y) { return &rgb[(y * 320 + x) * 3]; }

TEST_F(HeadlessTest, ScreenShowsPageZeroThroughTheDacWithThePointer) {
    std::memset(DisplayPixels(), 5, PageBytes);
    DisplaySetDacEntry(5, 10, 20, 30);
    DisplaySetDacEntry(9, 63, 63, 62);  // the brightest: the pointer body
    DisplaySetDacEntry(0, 1, 0, 0);     // the outline
    DisplaySetDacEntry(7, 70, 0, 0);    // above 63 shows as 63
    DisplayPixels()[1] = 7;
    MouseDeviceSetShape(TestShape, 1, 1);
    HeadlessSetMouse(40, 50);  // pixel (20, 50): the shape's corner at (19, 49)

    std::vector<uint8_t> hidden = HeadlessScreenRgb();
    ASSERT_EQ(hidden.size(), 320u * 200 * 3);
    // DAC values of 0 to 63 are stretched to the full byte range: 63 gives 255, and 20 gives 81,
    // not the 80 that multiplying by four would give.
    EXPECT_EQ(std::vector<uint8_t>(Pixel(hidden, 19, 49), Pixel(hidden, 19, 49) + 3),
              (std::vector<uint8_t>{40, 81, 121}));
    EXPECT_EQ(Pixel(hidden, 1, 0)[0], 255);

    MouseDeviceSetVisible(true);
    std::vector<uint8_t> shown = HeadlessScreenRgb();
    // A clear bit in the shape's first sixteen words covers a pixel, leftmost bit first: 0x3FFF
    // covers both pixels of its row, 0x7FFF the left, 0xBFFF the right. The 0x8000 in the second
    // half turns the top left one into body.
    EXPECT_EQ(Pixel(shown, 19, 49)[0], 255);  // body
    EXPECT_EQ(Pixel(shown, 20, 49)[0], 4);    // outline: colour 0
    EXPECT_EQ(Pixel(shown, 19, 50)[0], 4);
    EXPECT_EQ(Pixel(shown, 20, 50)[0], 40);  // see-through
    EXPECT_EQ(Pixel(shown, 19, 51)[0], 40);
    EXPECT_EQ(Pixel(shown, 20, 51)[0], 4);
    size_t differences = 0;
    for (size_t i = 0; i < shown.size(); ++i) differences += shown[i] != hidden[i];
    // Four covered pixels of three bytes; the colours are chosen so that every channel of a
    // covered pixel changes.
    EXPECT_EQ(differences, 4u * 3);

    // At the corners the shape is cut off, not drawn out of bounds.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 199}}) {
        HeadlessSetMouse(uint16_t(x), uint16_t(y));
        EXPECT_EQ(HeadlessScreenRgb().size(), 320u * 200 * 3);
    }
    HeadlessSetMouse(0, 0);  // the shape's corner at (-1, -1)
    EXPECT_EQ(Pixel(HeadlessScreenRgb(), 0, 1)[0], 4);

    TempDir dir;
    EXPECT_TRUE(HeadlessWriteScreenshot((dir / "shot.png").c_str()));
    // Byte 0 of a PNG signature is not a letter, so the name starts at 1.
    EXPECT_EQ(ReadFile(dir / "shot.png").substr(1, 3), "PNG");
    EXPECT_FALSE(HeadlessWriteScreenshot((dir / "missing/shot.png").c_str()));
}

TEST_F(HeadlessTest, TraceLinesCarryTheVirtualTime) {
    TempDir dir;
    HeadlessSetTracePath((dir / "trace.txt").c_str());
    HeadlessAdvance(1500000);
    TraceEvent("PlayMusic", "file=MENU.AFM");
    HeadlessAdvance(62000000);
    TraceEvent("StopMusic");
    std::vector<std::string> expected = {"1.500 PlayMusic file=MENU.AFM", "63.500 StopMusic"};
    EXPECT_EQ(HeadlessTraceLines(), expected);
    EXPECT_EQ(ReadFile(dir / "trace.txt"), "1.500 PlayMusic file=MENU.AFM\n63.500 StopMusic\n");
}

int FramesFilled = 0;
void CountFrames(int16_t* frames, int count) {
    // Frames are stereo pairs numbered across calls: frame n holds 2n and 2n + 1, so a sample
    // tells which frame it came from.
    for (int i = 0; i < count * 2; ++i) frames[i] = int16_t(FramesFilled * 2 + i);
    FramesFilled += count;
}

TEST_F(HeadlessTest, AudioIsFilledAsVirtualTimePasses) {
    FramesFilled = 0;
    int rate = 0;
    ASSERT_TRUE(AudioDeviceOpen(8000, CountFrames, &rate));
    EXPECT_EQ(rate, 8000);
    EXPECT_FALSE(AudioDeviceOpen(8000, CountFrames, &rate));  // one device
    HeadlessAdvance(1000000);
    EXPECT_EQ(FramesFilled, 8000);

    // Held off while locked, caught up afterwards.
    AudioDeviceLock();
    HeadlessAdvance(100000);
    EXPECT_EQ(FramesFilled, 8000);
    AudioDeviceUnlock();
    HeadlessAdvance(20000);
    // 800 frames held off during the lock and 160 for these 20 ms: 8000 + 800 + 160.
    EXPECT_EQ(FramesFilled, 8960);

    HeadlessAdvance(5000);
    AudioDeviceClose();  // renders what is due up to now
    EXPECT_EQ(FramesFilled, 9000);
    HeadlessAdvance(100000);
    EXPECT_EQ(FramesFilled, 9000);
}

uint32_t LittleEndian(const std::string& s, size_t at, int bytes) {
    uint32_t value = 0;
    // Goes from the highest byte down; the cast keeps bytes above 127 from being sign-extended.
    // Bytes 40 1F 00 00 (hex) give 8000.
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | uint8_t(s[at + i]);
    return value;
}

TEST_F(HeadlessTest, ExitTracesTheCodeAndWritesTheMix) {
    TempDir dir;
    std::string trace = dir / "trace.txt", wav = dir / "mix.wav";
    // The block runs in a child process, so only its exit code and the files it wrote can be
    // checked here.
    EXPECT_EXIT(
        {
            HeadlessSetTracePath(trace.c_str());
            HeadlessSetWavPath(wav.c_str());
            int rate;
            FramesFilled = 0;
            HeadlessAdvance(100000);  // silence in the WAV until the device opens
            AudioDeviceOpen(8000, CountFrames, &rate);
            HeadlessAdvance(150500);
            PlatformExit(3);
        },
        ::testing::ExitedWithCode(3), "");
    // The advances add up to 250500 us, but the run ends on a whole millisecond, 251, in both
    // files: the mix holds 251 * 8 = 2008 frames.
    EXPECT_EQ(ReadFile(trace), "0.251 exit code=3\n");
    std::string mix = ReadFile(wav);
    ASSERT_EQ(mix.size(), 44u + 2008 * 4);  // up to the end, not only whole chunks
    EXPECT_EQ(mix.substr(0, 4), "RIFF");
    EXPECT_EQ(LittleEndian(mix, 4, 4), mix.size() - 8);
    EXPECT_EQ(mix.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(LittleEndian(mix, 22, 2), 2u);     // channels
    EXPECT_EQ(LittleEndian(mix, 24, 4), 8000u);  // rate
    EXPECT_EQ(LittleEndian(mix, 34, 2), 16u);    // bits
    EXPECT_EQ(mix.substr(36, 4), "data");
    EXPECT_EQ(LittleEndian(mix, 40, 4), 2008u * 4);
    // The last silent frame: 100 ms at 8000 Hz are frames 0 to 799.
    EXPECT_EQ(LittleEndian(mix, 44 + 4 * 799, 2), 0u);
    EXPECT_EQ(LittleEndian(mix, 44 + 4 * 1800, 2), 2000u);  // frame 1000 of the device
}

TEST_F(HeadlessTest, TimeLimitEndsTheRunWith124) {
    TempDir dir;
    std::string trace = dir / "trace.txt";
    EXPECT_EXIT(
        {
            HeadlessSetTracePath(trace.c_str());
            HeadlessSetTimeLimit(2000000);
            for (;;) PlatformIdle();
        },
        ::testing::ExitedWithCode(124), "");
    // The run ends one idle step past the limit of two seconds.
    EXPECT_EQ(ReadFile(trace), "2.001 exit code=124\n");
}

TEST_F(HeadlessTest, ConsoleAndPrinterAreKept) {
    testing::internal::CaptureStdout();
    ConsoleWriteLine("Keldoran");
    ConsoleWrite("x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Keldoran\nx");
    EXPECT_EQ(HeadlessConsoleText(), "Keldoran\nx");
    EXPECT_TRUE(PrinterWrite('A'));
    EXPECT_EQ(HeadlessPrinterBytes(), std::vector<uint8_t>{'A'});
    EXPECT_EQ(HeadlessTraceLines().back(), "0.000 print byte=65");
}

}  // namespace
