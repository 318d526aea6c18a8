// The host's keys held as long as the joined machines' take.
#include <gtest/gtest.h>

#include <vector>

#include "platform/net/fair_delay.h"

namespace {

TEST(FairDelay, TheLongestRoundTripWithinTheLimit) {
    struct Case {
        std::vector<uint32_t> roundTrips;
        uint32_t delay;
    };
    for (const Case& c : {Case{{}, 0}, Case{{0}, 0}, Case{{100}, 100}, Case{{30, 210, 90}, 210},
                          Case{{MaxFairDelayMs + 1000}, MaxFairDelayMs}})
        EXPECT_EQ(FairDelayMs(c.roundTrips), c.delay) << c.roundTrips.size();
}

// Keys typed at the same moment on machines with different round trips act
// in the order typed: a near machine's key waits for the far one's.
TEST(FairDelay, AJoinedKeyWaitsForTheDelayLessItsRoundTrip) {
    struct Case {
        uint32_t roundTrip, delay, firstDueAfterArrival;
    };
    for (const Case& c : {Case{300, 300, 0}, Case{10, 300, 290}, Case{0, 300, 300}, Case{500, 400, 0}}) {
        const uint32_t cameAt = 1000;
        if (c.firstDueAfterArrival > 0) {
            EXPECT_FALSE(JoinedKeyDue(cameAt + c.firstDueAfterArrival - 1, cameAt, c.roundTrip, c.delay))
                << c.roundTrip;
        }
        EXPECT_TRUE(JoinedKeyDue(cameAt + c.firstDueAfterArrival, cameAt, c.roundTrip, c.delay)) << c.roundTrip;
    }
    // Typed at 0: the far key (300 ms round trip) arrives at 150 and acts at
    // once; the near one (10 ms) arrives at 5 and acts at 295.
    EXPECT_TRUE(JoinedKeyDue(150, 150, 300, 300));
    EXPECT_FALSE(JoinedKeyDue(150, 5, 10, 300));
    EXPECT_TRUE(JoinedKeyDue(295, 5, 10, 300));
    // The host's clock wraps; the wait does not break there.
    EXPECT_FALSE(JoinedKeyDue(UINT32_MAX, UINT32_MAX - 10, 10, 300));
    EXPECT_TRUE(JoinedKeyDue(279, UINT32_MAX - 10, 10, 300));
}

std::vector<char> Released;
bool Take(Keystroke key) {
    Released.push_back(char(key.character));
    return true;
}

TEST(FairDelay, KeysComeOutWhenDueInTheOrderTyped) {
    Released.clear();
    KeyDelayLine line;
    line.Hold({'a', 30}, 1000, 100);
    line.Hold({'b', 48}, 1010, 40);  // the delay shrank: still after a
    line.Hold({'c', 46}, 1050, 100);
    line.Release(1099, Take);
    EXPECT_TRUE(Released.empty());
    line.Release(1100, Take);
    EXPECT_EQ(Released, (std::vector<char>{'a', 'b'}));
    line.Release(1150, Take);
    EXPECT_EQ(Released, (std::vector<char>{'a', 'b', 'c'}));
    EXPECT_TRUE(line.Empty());
}

TEST(FairDelay, AFloodOfHeldKeysIsCutAsTheKeyboardCutsIt) {
    Released.clear();
    KeyDelayLine line;
    for (size_t i = 0; i < 3 * KeyDelayLine::MaxHeld; ++i) line.Hold({'x', 45}, 0, 10);
    line.Release(10, Take);
    EXPECT_EQ(Released.size(), KeyDelayLine::MaxHeld);
}

}  // namespace
