// Keystrokes come from the script or the test through HeadlessPushKey.
#include "platform/common/key_queue.h"
#include "platform/headless/headless.h"

bool KeyboardHasKey() { return KeyQueueCount() > 0; }

Keystroke KeyboardRead() { return KeyQueueWait(); }

void HeadlessPushKey(Keystroke key) { KeyQueuePush(key); }
