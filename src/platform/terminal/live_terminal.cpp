// What the terminals on a screen (curses, the Windows console) share: their
// idle step waits for a key, their keys arrive through the key queue.
#include <cstdint>
#include <string>

#include "platform/idle.h"
#include "platform/keyboard.h"
#include "platform/keyboard/key_queue.h"
#include "platform/trace.h"

// Every step already waits for a key, which is all the set-up program waits for.
void PlatformIdleUntil(uint64_t) { PlatformIdle(); }

bool KeyboardHasKey() { return KeyQueueCount() > 0; }
Keystroke KeyboardRead() { return KeyQueueWait(); }

// The set-up program keeps no trace.
void TraceEvent(const char*, const std::string&) {}
