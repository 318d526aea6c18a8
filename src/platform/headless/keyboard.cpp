// Keystrokes come from the script or the test through HeadlessPushKey.
#include "platform/keyboard/key_queue.h"
#include "platform/headless/headless.h"

void HeadlessPushKey(Keystroke key) { KeyQueuePush(key); }
