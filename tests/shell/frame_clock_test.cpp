/*
 * Checks the lengths of the waits and the pace of FrameFlag in virtual time, where they can be
 * compared exactly. Elapsed reads the virtual clock before and after a call. The tests first bring
 * that clock to a known phase, a full hundredth, a full millisecond or a raise of FrameFlag,
 * because the length of a wait can depend on where it starts.
 */
#include "services/frame_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "sound/timer.h"

namespace {

constexpr uint64_t Hundredth = 10000, Millisecond = 1000;

// Virtual microseconds that the call took.
uint64_t Elapsed(const std::function<void()>& call) {
    uint64_t start = HeadlessNowMicroseconds();
    call();
    return HeadlessNowMicroseconds() - start;
}

// The waits by the time-of-day clock measure from the reading at their start;
// starting on a hundredth makes their length exact.
void AlignToHundredth() { HeadlessAdvance((Hundredth - HeadlessNowMicroseconds() % Hundredth) % Hundredth); }

class FrameClockTest : public ::testing::Test {
  protected:
    // A rate of 100 gives a tick every 10 ms; the 40 ms expected between raises of FrameFlag are
    // four of them. Resetting the delay keeps a fraction left by one test out of the next.
    void SetUp() override {
        HeadlessReset();
        InitTimer();
        SetTimerRate(100);
        SetTimerCallback(TimerTick);
        ResetAccumulatedDelay();
    }
    void TearDown() override { DoneTimer(); }
};

TEST_F(FrameClockTest, AccumulatedDelayWaitsRoundedHundredthsAndDropsTheFraction) {
    struct Case {
        std::vector<double> calls;
        std::vector<uint64_t> hundredthsWaited;  // per call
    };
    // Parts add up until they reach 1; then the sum is rounded, waited and cleared. 0.75 + 0.75 =
    // 1.5 waits 2 and 2.5 waits 3, so halves go up, but 0.99 waits nothing because it is below 1.
    const Case cases[] = {
        {{0.5, 0.5}, {0, 1}},
        {{2.5}, {3}},
        {{1.4}, {1}},
        {{0.75, 0.75}, {0, 2}},
        {{1.4, 0.5, 0.5}, {1, 0, 1}},  // 0.4 is not carried into the next calls
        {{0.3, 0.3, 0.3, 0.3}, {0, 0, 0, 1}},
        {{0.0, 0.99}, {0, 0}},
    };
    for (const Case& c : cases) {
        ResetAccumulatedDelay();
        for (size_t i = 0; i < c.calls.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "case of " << c.calls.size() << " calls, call " << i);
            AlignToHundredth();
            EXPECT_EQ(Elapsed([&] { AccumulatedDelay(c.calls[i]); }), c.hundredthsWaited[i] * Hundredth);
        }
    }
}

TEST_F(FrameClockTest, WaitHundredthsCountsAcrossMidnight) {
    struct Case {
        uint32_t startTimeOfDay;
        int32_t n;
        uint64_t waited;
        uint32_t endTimeOfDay;
    };
    // In the second case 100 hundredths reach midnight and 200 follow it. Zero and negative counts
    // return at once.
    const Case cases[] = {
        {HundredthsPerDay - 1, 2, 2 * Hundredth, 1},  // 23:59:59.99 + 2 = 00:00:00.01
        {HundredthsPerDay - 100, 300, 300 * Hundredth, 200},
        {500, 1, Hundredth, 501},
        {500, 0, 0, 500},
        {500, -5, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startTimeOfDay);
        AlignToHundredth();
        HeadlessSetTimeOfDay(c.startTimeOfDay);
        EXPECT_EQ(Elapsed([&] { WaitHundredths(c.n); }), c.waited);
        EXPECT_EQ(ClockTimeOfDay(), c.endTimeOfDay);
    }
}

TEST_F(FrameClockTest, FrameWaitsFollowTheRaisesOfFrameFlag) {
    struct Case {
        const char* name;
        uint64_t sinceRaise;  // virtual time since the last raise when the wait starts
        std::function<void()> wait;
        uint64_t waited;
    };
    // Raises come 40 ms apart. A wait begun 50 ms after one finds the next raise pending:
    // WaitForFrame takes it and returns at once, while WaitFrames discards it and waits for the
    // raise at 80 ms, 30 ms on.
    const Case cases[] = {
        {"WaitFrames(1) just after a raise", 0, [] { WaitFrames(1); }, 40 * Millisecond},
        {"WaitFrames(3)", 0, [] { WaitFrames(3); }, 120 * Millisecond},
        {"WaitFrames(0)", 10 * Millisecond, [] { WaitFrames(0); }, 0},
        {"WaitFrames drops a pending raise", 50 * Millisecond, [] { WaitFrames(1); }, 30 * Millisecond},
        {"WaitForFrame takes a pending raise", 50 * Millisecond, [] { WaitForFrame(); }, 0},
        {"WaitForFrame between raises", 10 * Millisecond, [] { WaitForFrame(); }, 30 * Millisecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a raise still pending from the case before would satisfy WaitForFrame at
        // once, and the case would not start at a raise.
        FrameFlag.store(0);
        WaitForFrame();  // now exactly at a raise, flag lowered
        HeadlessAdvance(c.sinceRaise);
        EXPECT_EQ(Elapsed(c.wait), c.waited);
    }
}

TEST_F(FrameClockTest, DelayEndsWhenTheMillisecondClockHasMovedOnByItsLength) {
    // Started 600 us into a millisecond, a delay of 1 ms still takes the full 1000 us and does not
    // end at the boundary 400 us away.
    const struct {
        uint64_t startOffset;  // microseconds into a millisecond
        unsigned milliseconds;
        uint64_t waited;
    } cases[] = {{0, 40, 40 * Millisecond}, {0, 1, Millisecond},        {0, 0, 0}, {600, 0, 0},
                 {600, 1, Millisecond},     {600, 15, 15 * Millisecond}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.milliseconds << " ms from " << c.startOffset << " us in");
        HeadlessAdvance((Millisecond - HeadlessNowMicroseconds() % Millisecond) % Millisecond + c.startOffset);
        EXPECT_EQ(Elapsed([&] { Delay(c.milliseconds); }), c.waited);
    }
}

TEST_F(FrameClockTest, FrameFlagRisesTwentyFiveTimesASecond) {
    FrameFlag.store(0);
    WaitForFrame();
    int raises = 0;
    // Counting starts at a raise, so raise 25 falls exactly on the end, 25 * 40 ms = 1000 ms, and
    // stops the loop.
    uint64_t end = HeadlessNowMicroseconds() + 1000 * Millisecond;
    while (HeadlessNowMicroseconds() < end) {
        WaitForFrame();
        ++raises;
    }
    EXPECT_EQ(raises, 25);
}

}  // namespace
