// How many frames the game has marked done (PlatformFrameDone), for the
// services that work once a frame.
#pragma once
#include <cstdint>

uint64_t FramesDone();
