// Idle steps: every pass of every wait loop of the game takes one. The
// timer's ticks are delivered inside them (on the game's one thread), and a
// quit request is served after them.
// PlatformIdle - SDL: serve the window, sleep about 1 ms. Headless: advance
// the virtual clock by 1 ms, running the scripted input and audio that fall due.
#pragma once
#include <cstdint>

void PlatformIdle();

// The idle step of a wait that knows what ends it: a ClockMilliseconds
// deadline, or NoIdleDeadline for the frame and key waits, which end after
// the next timer tick. SDL: the step sleeps until the earliest of the
// deadline, the next tick and the next window event; the caller loops until
// its condition holds. Headless: the same step as PlatformIdle, so virtual
// time moves exactly as with it.
constexpr uint64_t NoIdleDeadline = UINT64_MAX;
void PlatformIdleUntil(uint64_t deadlineMilliseconds);

// The game has drawn a frame and is about to wait for the next: network play
// sends what the frame read to the joined machines now, in one packet. Not a
// reading of the outside world (not journaled).
void PlatformFrameDone();
