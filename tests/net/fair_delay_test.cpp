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
    // The result is the maximum, not a sum or a mean: 30, 210 and 90 give 210. No machines give 0,
    // and a longer trip is cut to MaxFairDelayMs.
    for (const Case& c : {Case{{}, 0}, Case{{0}, 0}, Case{{100}, 100}, Case{{30, 210, 90}, 210},
                          Case{{MaxFairDelayMs + 1000}, MaxFairDelayMs}})
        EXPECT_EQ(FairDelayMs(c.roundTrips), c.delay) << c.roundTrips.size();
}

std::vector<char> Released;
bool Take(Keystroke key) {
    Released.push_back(char(key.character));
    return true;
}

TEST(FairDelay, KeysComeOutWhenDueInTheOrderTyped) {
    Released.clear();
    KeyDelayLine line;
    // Alone, b would be due at 1010 + 40 = 1050, but a is due at 1100 and holds it back. A key
    // comes out at its due time exactly, so 1099 releases nothing and 1100 releases both.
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
    // All keys fall due at 10, so one release shows how many were kept.
    for (size_t i = 0; i < 3 * KeyDelayLine::MaxHeld; ++i) line.Hold({'x', 45}, 0, 10);
    line.Release(10, Take);
    EXPECT_EQ(Released.size(), KeyDelayLine::MaxHeld);
}

}  // namespace
