// Idle steps: every pass of every wait loop of the game takes one.
// PlatformIdle - SDL: pump events, present the screen when it changed, sleep
// about 1 ms. Headless: advance the virtual clock by 1 ms, deliver timer
// ticks, scripted input and audio that fall due.
#pragma once
#include <cstdint>

void PlatformIdle();

// The idle step of a wait that knows what ends it: a ClockMilliseconds
// deadline, or NoIdleDeadline for the frame waits, which PlatformIdleWake
// ends. SDL: the step may sleep until then, never past a deadline, and ends
// sooner when input arrives or the window needs serving; the caller loops
// until its condition holds. Headless: the same step as PlatformIdle, so
// virtual time moves exactly as with it.
constexpr uint64_t NoIdleDeadline = UINT64_MAX;
void PlatformIdleUntil(uint64_t deadlineMilliseconds);

// Called by the timer routine when it raised the frame flag: ends the
// NoIdleDeadline step that sleeps now, or else keeps the next one from
// sleeping. Headless: nothing to do.
void PlatformIdleWake();
