/*
 * Caps the longest round trip to get the delay, and queues keys until they are due.
 */
#include "platform/net/fair_delay.h"

#include <algorithm>

uint32_t FairDelayMs(const std::vector<uint32_t>& roundTripsMs) {
    uint32_t longest = 0;
    for (uint32_t ms : roundTripsMs) longest = std::max(longest, ms);
    return std::min(longest, MaxFairDelayMs);
}

void KeyDelayLine::Hold(Keystroke key, uint64_t nowMs, uint32_t delayMs) {
    if (held_.size() >= MaxHeld) return;
    // Held at 1000 for 300, a key is due at 1300; the next, held at 1100 for 50, gets 1300 instead
    // of 1150.
    uint64_t due = nowMs + delayMs;
    // A delay that shrank does not let a later key overtake an earlier one.
    if (!held_.empty()) due = std::max(due, held_.back().dueMs);
    held_.push_back({key, due});
}

void KeyDelayLine::Release(uint64_t nowMs, bool (*push)(Keystroke key)) {
    // Due times never decrease along the queue, so checking the front is enough.
    while (!held_.empty() && held_.front().dueMs <= nowMs) {
        push(held_.front().key);
        held_.pop_front();
    }
}
