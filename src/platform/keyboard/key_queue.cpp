// A ring buffer of keystrokes, filled and emptied on the main thread.
#include "platform/keyboard/key_queue.h"

#include "platform/idle.h"

namespace {
Keystroke Buffer[KeyboardQueueSize];
int Head = 0;  // oldest keystroke
int Count = 0;
bool (*Filter)(Keystroke) = nullptr;
bool (*Hold)(Keystroke) = nullptr;
}  // namespace

void SetKeystrokeFilter(bool (*filter)(Keystroke key)) { Filter = filter; }

void SetKeystrokeHold(bool (*hold)(Keystroke key)) { Hold = hold; }

bool KeyQueuePush(Keystroke key) {
    return (Filter != nullptr && Filter(key)) || (Hold != nullptr && Hold(key)) || KeyQueuePushUnfiltered(key);
}

bool KeyQueuePushUnfiltered(Keystroke key) {
    if (Count == KeyboardQueueSize) return false;
    Buffer[(Head + Count) % KeyboardQueueSize] = key;
    ++Count;
    return true;
}

int KeyQueueCount() { return Count; }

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
