// A ring buffer of keystrokes, filled and emptied on the main thread.
#include "platform/keyboard/key_queue.h"

#include "platform/idle.h"

namespace {
Keystroke Buffer[KeyboardQueueSize];
bool Joined[KeyboardQueueSize];  // typed on a joined machine
int Head = 0;                    // oldest keystroke
int Count = 0;
bool (*Filter)(Keystroke) = nullptr;
bool (*Gate)(Keystroke) = nullptr;
bool (*Hold)(Keystroke) = nullptr;

// The free place follows the newest keystroke round the ring: with Head 13 and Count 4 it is (13 +
// 4) % 15 = 2. A full buffer refuses the new key and keeps the old ones.
bool Append(Keystroke key, bool joined) {
    if (Count == KeyboardQueueSize) return false;
    int at = (Head + Count) % KeyboardQueueSize;
    Buffer[at] = key;
    Joined[at] = joined;
    ++Count;
    return true;
}

}  // namespace

void SetKeystrokeFilter(bool (*filter)(Keystroke key)) { Filter = filter; }

void SetLocalKeyGate(bool (*gate)(Keystroke key)) { Gate = gate; }

void SetKeystrokeHold(bool (*hold)(Keystroke key)) { Hold = hold; }

// True also covers a keystroke that a hook took or dropped, so false means only a full buffer.
bool KeyQueuePush(Keystroke key) {
    if (Filter != nullptr && Filter(key)) return true;
    if (Gate != nullptr && !Gate(key)) return true;
    if (Hold != nullptr && Hold(key)) return true;
    return Append(key, false);
}

bool KeyQueuePushUnfiltered(Keystroke key) { return Append(key, false); }

bool KeyQueuePushJoined(Keystroke key) { return Append(key, true); }

// Compacts in place: kept never passes i, so no write lands on an entry still to be read. For
// joined flags 0, 1, 0 the third entry moves to the second place and Count becomes 2; Head stays.
void KeyQueueDropJoined() {
    int kept = 0;
    for (int i = 0; i < Count; ++i) {
        int from = (Head + i) % KeyboardQueueSize, to = (Head + kept) % KeyboardQueueSize;
        if (Joined[from]) continue;
        Buffer[to] = Buffer[from];
        Joined[to] = false;
        ++kept;
    }
    Count = kept;
}

int KeyQueueCount() { return Count; }

// Old Joined flags may stay, since Append sets the flag of each place it fills.
void KeyQueueClear() { Head = Count = 0; }

bool KeyQueuePop(Keystroke* key) {
    if (Count == 0) return false;
    *key = Buffer[Head];
    Head = (Head + 1) % KeyboardQueueSize;
    --Count;
    return true;
}

Keystroke KeyQueueWait() {
    Keystroke key;
    while (!KeyQueuePop(&key)) PlatformIdleUntil(NoIdleDeadline);
    return key;
}
