#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/idle.h"
#include "sound/timer.h"

namespace {

int Calls = 0;
int Depth = 0, DeepestDepth = 0;

void CountCall() { ++Calls; }

// A routine that waits inside the tick, as a faulty callback might (for less
// than a tick period, so that the ticks do not fall ever further behind).
void WaitingCall() {
    ++Calls;
    DeepestDepth = std::max(DeepestDepth, ++Depth);
    for (int step = 0; step < 3; ++step) PlatformIdle();
    --Depth;
}

int CallsInOneSecond() {
    int before = Calls;
    HeadlessAdvance(1000000);
    return Calls - before;
}

class TimerServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        Calls = Depth = DeepestDepth = 0;
    }
    void TearDown() override {
        while (TimerInstalled()) DoneTimer();
        SetTimerCallback(nullptr);
    }
};

TEST_F(TimerServiceTest, RateSetsDivisorAndCallRate) {
    struct Case {
        uint16_t rate;
        uint16_t divisor;  // what the interval timer would be programmed with
    };
    const Case cases[] = {{19, 62799}, {100, 11931}, {1000, 1193}, {65535, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        InitTimer();
        SetTimerCallback(CountCall);
        SetTimerRate(c.rate);
        EXPECT_EQ(TimerDivisor(), c.divisor);
        if (c.rate <= 1000) {
            EXPECT_EQ(CallsInOneSecond(), c.rate);
        }
        DoneTimer();
    }
}

TEST_F(TimerServiceTest, RatesBelowNineteenAreRefused) {
    InitTimer();
    SetTimerCallback(CountCall);
    SetTimerRate(100);
    for (uint16_t rate : {0, 1, 18}) {
        SCOPED_TRACE(rate);
        SetTimerRate(rate);
        EXPECT_EQ(TimerDivisor(), 11931);
        EXPECT_EQ(CallsInOneSecond(), 100);
    }
}

TEST_F(TimerServiceTest, InstalledAtTheStandardRateWithAnEmptyRoutine) {
    SetTimerCallback(CountCall);  // replaced by the empty routine on install
    InitTimer();
    EXPECT_TRUE(TimerInstalled());
    EXPECT_EQ(TimerDivisor(), 0xFFFF);
    EXPECT_EQ(CallsInOneSecond(), 0);
    SetTimerCallback(CountCall);
    EXPECT_EQ(CallsInOneSecond(), 18);
}

TEST_F(TimerServiceTest, CallsOutsideTheInstalledStateChangeNothing) {
    DoneTimer();
    SetTimerRate(100);
    EXPECT_FALSE(TimerInstalled());
    SetTimerCallback(CountCall);
    EXPECT_EQ(CallsInOneSecond(), 0);

    InitTimer();
    SetTimerCallback(CountCall);
    SetTimerRate(100);
    InitTimer();  // a second install keeps routine and rate
    EXPECT_EQ(CallsInOneSecond(), 100);
    DoneTimer();
    EXPECT_FALSE(TimerInstalled());
    EXPECT_EQ(TimerDivisor(), 11931);  // kept after the uninstall
    EXPECT_EQ(CallsInOneSecond(), 0);
}

TEST_F(TimerServiceTest, RoutineIsNeverEnteredTwice) {
    InitTimer();
    SetTimerCallback(WaitingCall);
    SetTimerRate(100);
    HeadlessAdvance(200000);
    EXPECT_GT(Calls, 0);
    EXPECT_EQ(DeepestDepth, 1);
}

}  // namespace
