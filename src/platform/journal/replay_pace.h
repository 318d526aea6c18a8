// The pace of a replay: a recorded wait ends at the local time that lies as
// far after an anchor as its recorded time lies after the anchor's. The
// anchor is the first wait paced. A live replay also moves it earlier when
// every wait of a stretch could have been played sooner than its pace lets
// it: the anchor was taken while the stream came late (a lost packet sent
// again), and would otherwise keep the replay that much further behind the
// host for good. Later arrivals never move it later: the replay then plays
// what comes at once until it has made up the pace.
#pragma once
#include <cstdint>

class ReplayPace {
  public:
    // The recorded time a stretch covers before the anchor may move, and what
    // the earliest wait of a stretch keeps in hand for the jitter of arrival.
    static constexpr uint64_t StretchMs = 1000;
    static constexpr uint64_t CushionMicroseconds = 5000;
    // Bytes whose arrival is not known (a file): the anchor never moves.
    static constexpr uint64_t ArrivalUnknown = UINT64_MAX;

    // The local time (microseconds) at which the wait recorded at recordedMs
    // ends, asked at nowMicroseconds; arrivedMicroseconds is when its bytes
    // came.
    uint64_t Target(uint64_t nowMicroseconds, uint64_t recordedMs, uint64_t arrivedMicroseconds);
    // How far behind its pace the replay was at the last Target.
    uint64_t LagMs() const { return lagMs_; }
    // The next Target anchors anew.
    void Reset();

  private:
    bool anchored_ = false;
    uint64_t anchorLocal_ = 0, anchorRecordedMs_ = 0;
    uint64_t lagMs_ = 0;
    uint64_t stretchFromMs_ = 0;           // recorded time where the stretch began
    uint64_t earliestSpare_ = UINT64_MAX;  // the least time a wait of it waited after its bytes came
};
