/*
 * Turns recorded milliseconds into local microseconds through one anchor pair, which Target sets
 * on its first call after Reset and then only shifts earlier, at a stretch's end.
 */
#include "platform/journal/replay_pace.h"

#include <algorithm>

void ReplayPace::Reset() {
    anchored_ = false;
    lagMs_ = 0;
}

uint64_t ReplayPace::Target(uint64_t now, uint64_t recordedMs, uint64_t arrived) {
    // A recorded time before the anchor's would wrap the unsigned subtraction below, so it anchors
    // anew.
    if (!anchored_ || recordedMs < anchorRecordedMs_) {
        anchored_ = true;
        anchorLocal_ = now;
        anchorRecordedMs_ = stretchFromMs_ = recordedMs;
        earliestSpare_ = UINT64_MAX;
    }
    uint64_t target = anchorLocal_ + (recordedMs - anchorRecordedMs_) * 1000;
    if (arrived != ArrivalUnknown) {
        // One wait whose bytes came at or after its target makes this 0 and so blocks the
        // stretch's shift.
        earliestSpare_ = std::min(earliestSpare_, target > arrived ? target - arrived : 0);
        if (recordedMs - stretchFromMs_ >= StretchMs) {
            if (earliestSpare_ > CushionMicroseconds) {
                // With 30000 to spare the anchor moves 25000 earlier; the cap at anchorLocal_
                // keeps it from wrapping below zero.
                uint64_t earlier = std::min(earliestSpare_ - CushionMicroseconds, anchorLocal_);
                anchorLocal_ -= earlier;
                target -= earlier;
            }
            stretchFromMs_ = recordedMs;
            earliestSpare_ = UINT64_MAX;
        }
    }
    lagMs_ = now > target ? (now - target) / 1000 : 0;
    return target;
}
