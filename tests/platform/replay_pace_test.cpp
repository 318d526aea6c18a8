// The pace of a live replay over a network that delays and loses packets,
// simulated in milliseconds: the host records a wait every 10 ms and sends
// each frame's (40 ms) at its end; the stream arrives in order, 50 ms later,
// a lost packet's frame (and every frame behind it) 300 ms later again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/journal/replay_pace.h"

namespace {

constexpr uint64_t WaitMs = 10, FrameMs = 40, OneWayMs = 50, ResendMs = 300;

struct Stream {
    std::vector<bool> lost;  // by frame
    // When frame f's packet arrives.
    std::vector<uint64_t> Arrivals() const {
        std::vector<uint64_t> at(lost.size());
        for (size_t f = 0; f < lost.size(); ++f) {
            at[f] = (f + 1) * FrameMs + OneWayMs + (lost[f] ? ResendMs : 0);
            if (f > 0) at[f] = std::max(at[f], at[f - 1]);  // one ordered channel
        }
        return at;
    }
};

// How long after the host each wait of the stream ends on the joined machine.
std::vector<uint64_t> Behind(const Stream& stream, bool arrivalsKnown = true) {
    std::vector<uint64_t> arrivals = stream.Arrivals(), behind;
    ReplayPace pace;
    uint64_t now = 0;
    for (size_t f = 0; f < arrivals.size(); ++f)
        for (uint64_t recorded = f * FrameMs + WaitMs; recorded <= (f + 1) * FrameMs; recorded += WaitMs) {
            now = std::max(now, arrivals[f] * 1000);  // the replay waits for the bytes
            uint64_t target =
                pace.Target(now, recorded, arrivalsKnown ? arrivals[f] * 1000 : ReplayPace::ArrivalUnknown);
            now = std::max(now, target);
            behind.push_back(now / 1000 - recorded);
        }
    return behind;
}

uint64_t WorstOfTheLastSecond(const std::vector<uint64_t>& behind) {
    return *std::max_element(behind.end() - 1000 / WaitMs, behind.end());
}

TEST(ReplayPace, LossKeepsTheJoinedPictureWithinAFrameOfTheCleanDelay) {
    constexpr size_t Frames = 30 * 1000 / FrameMs;  // 30 s, the last 3 s without loss
    Stream clean{std::vector<bool>(Frames, false)};
    uint64_t cleanBehind = WorstOfTheLastSecond(Behind(clean));
    EXPECT_LE(cleanBehind, OneWayMs + FrameMs);

    struct Case {
        const char* name;
        bool firstLost;  // the anchor is taken from a packet sent again
        int lossPercent;
    };
    for (const Case& c : {Case{"the first packet lost", true, 0}, Case{"5 % lost", false, 5},
                          Case{"the first and 5 % lost", true, 5}}) {
        Stream lossy{std::vector<bool>(Frames, false)};
        std::mt19937 random(7);
        for (size_t f = 0; f + 3000 / FrameMs < Frames; ++f) lossy.lost[f] = int(random() % 100) < c.lossPercent;
        lossy.lost[0] = c.firstLost;
        uint64_t lossyBehind = WorstOfTheLastSecond(Behind(lossy));
        EXPECT_LE(lossyBehind, cleanBehind + FrameMs) << c.name;
    }
}

TEST(ReplayPace, AFileKeepsTheRecordedPaceExactly) {
    // Every byte there from the start: the pace is the anchor's, never earlier.
    Stream file{std::vector<bool>(5 * 1000 / FrameMs, false)};
    file.lost[0] = true;
    std::vector<uint64_t> behind = Behind(file, false);
    EXPECT_EQ(std::count(behind.begin(), behind.end(), behind.front()), long(behind.size()));
}

TEST(ReplayPace, ABehindReplayRunsToItsPaceAndReportsTheLag) {
    ReplayPace pace;
    EXPECT_EQ(pace.Target(1000000, 100, 1000000), 1000000u);
    // 200 ms of recorded time came 500 ms later: due 300 ms ago.
    EXPECT_EQ(pace.Target(1700000, 300, 1700000), 1200000u);
    EXPECT_EQ(pace.LagMs(), 500u);
    pace.Reset();
    EXPECT_EQ(pace.Target(1700000, 300, 1700000), 1700000u);
    EXPECT_EQ(pace.LagMs(), 0u);
}

}  // namespace
