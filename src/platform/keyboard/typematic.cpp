// The single repeating key and its schedule. Repeat n falls due at a fixed
// time after the press, so a late idle step queues what it missed without
// shifting the repeats that follow.
#include "platform/keyboard/typematic.h"

#include <cmath>

#include "platform/keyboard/key_queue.h"

namespace {

uint32_t DelayMilliseconds = DefaultTypematicDelayMilliseconds;
double RepeatsPerSecond = DefaultTypematicRate;

bool Repeating = false;
PcKey RepeatingKey = KeyEsc;
KeyModifiers RepeatingModifiers;
uint64_t PressedAt = 0;
// Also the number of the next repeat, counted from 0; the press itself is not included.
uint64_t RepeatsQueued = 0;

// With the default timing, repeats 0, 1 and 2 fall due 500, 592 and 683 ms after the press.
// Counting from the press keeps rounding errors from adding up.
uint64_t DueTime(uint64_t repeat) {
    return PressedAt + DelayMilliseconds + static_cast<uint64_t>(std::llround(repeat * 1000.0 / RepeatsPerSecond));
}

void QueueKeystroke(PcKey key, const KeyModifiers& modifiers) {
    Keystroke keystroke;
    if (KeystrokeForKey(key, modifiers, &keystroke)) KeyQueuePush(keystroke);
}

}  // namespace

void TypematicSetTiming(uint32_t delayMilliseconds, double repeatsPerSecond) {
    DelayMilliseconds = delayMilliseconds;
    // DueTime divides by the rate, so 0 must never be stored. New timing also applies to a repeat
    // already running.
    if (repeatsPerSecond > 0) RepeatsPerSecond = repeatsPerSecond;
}

void TypematicKeyDown(PcKey key, const KeyModifiers& modifiers, uint64_t nowMilliseconds) {
    // Must come first: the previous key's due repeats depend on the state overwritten below.
    TypematicStep(nowMilliseconds);
    QueueKeystroke(key, modifiers);
    Repeating = true;
    RepeatingKey = key;
    RepeatingModifiers = modifiers;
    PressedAt = nowMilliseconds;
    RepeatsQueued = 0;
}

void TypematicKeyUp(PcKey key, uint64_t nowMilliseconds) {
    TypematicStep(nowMilliseconds);
    if (key == RepeatingKey) Repeating = false;
}

void TypematicStep(uint64_t nowMilliseconds) {
    // The count rises even when the queue drops the keystroke, so the loop ends. Repeating is read
    // again each time, so a TypematicStop from a keystroke hook takes effect at once.
    while (Repeating && DueTime(RepeatsQueued) <= nowMilliseconds) {
        QueueKeystroke(RepeatingKey, RepeatingModifiers);
        ++RepeatsQueued;
    }
}

uint64_t TypematicNextDueMilliseconds() { return Repeating ? DueTime(RepeatsQueued) : UINT64_MAX; }

void TypematicStop() { Repeating = false; }

void TypematicReset() {
    Repeating = false;
    DelayMilliseconds = DefaultTypematicDelayMilliseconds;
    RepeatsPerSecond = DefaultTypematicRate;
}
