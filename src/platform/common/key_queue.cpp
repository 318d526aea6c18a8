// A ring buffer of keystrokes, filled and emptied on the main thread.
#include "platform/common/key_queue.h"

#include "platform/idle.h"

namespace {
Keystroke Buffer[KeyboardQueueSize];
int Head = 0;   // oldest keystroke
int Count = 0;
}  // namespace

bool KeyQueuePush(Keystroke key) {
    if (Count == KeyboardQueueSize) return false;
    Buffer[(Head + Count) % KeyboardQueueSize] = key;
    ++Count;
    return true;
}

int KeyQueueCount() { return Count; }

void KeyQueueClear() { Head = Count = 0; }

Keystroke KeyQueueWait() {
    while (Count == 0) PlatformIdleUntil(NoIdleDeadline);  // SDL: sleeps until input arrives
    Keystroke key = Buffer[Head];
    Head = (Head + 1) % KeyboardQueueSize;
    --Count;
    return key;
}
