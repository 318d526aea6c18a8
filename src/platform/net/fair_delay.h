// Fair delay: a key typed on a joined machine crosses the network to the
// host, acts in the host's next frame and comes back as a picture a round
// trip after it was typed. While machines are joined the host's own keys are
// held as long, so that every player's key acts that long after it was typed
// (the largest round trip of the joined machines, as ENet measures it); the
// keys of a joined machine with a shorter round trip wait at the host for
// the difference (host_session.h).
// Held keys enter the key queue when due, and the game reads them there like
// any other: the journal records what the game read, so recordings and
// joined machines replay the delay unchanged, and a frame stays a function of
// the keys it read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/keyboard.h"

// The delay for the joined machines' round trips (none without them).
// Longer round trips are held no longer than this: such a game is slow for
// the joined players whatever the host's are held.
constexpr uint32_t MaxFairDelayMs = 400;
uint32_t FairDelayMs(const std::vector<uint32_t>& roundTripsMs);

// Keys held until their time, in the order they were typed.
class KeyDelayLine {
  public:
    // More than this many held keys are dropped, as a full keyboard buffer drops them.
    static constexpr size_t MaxHeld = 64;
    // Holds key until nowMs + delayMs, and not before the keys held before it.
    void Hold(Keystroke key, uint64_t nowMs, uint32_t delayMs);
    // Hands every key due at nowMs to push, oldest first.
    void Release(uint64_t nowMs, bool (*push)(Keystroke key));
    bool Empty() const { return held_.empty(); }

  private:
    struct HeldKey {
        Keystroke key;
        uint64_t dueMs;
    };
    std::deque<HeldKey> held_;
};
