/*
 * Keeps one running count of finished frames, starting at zero.
 */
#include "platform/runtime/frames_done.h"

#include "platform/idle.h"

namespace {
uint64_t Count = 0;
}  // namespace

void PlatformFrameDone() { ++Count; }

uint64_t FramesDone() { return Count; }
