// The PC keyboard's typematic repeat, made here instead of by the host
// system, whose own repeat events the backends ignore: only the key pressed
// last that is still held repeats, first after a delay, then at a steady
// rate. The press and every repeat queue the key's keystroke (dropped when
// the 15-place queue is full, as the PC did). Every backend (SDL, headless,
// browser) feeds its key presses and releases here, pads too, and calls
// TypematicStep from its idle step.
#pragma once
#include <cstdint>

#include "platform/keyboard/pc_keys.h"

constexpr uint32_t DefaultTypematicDelayMilliseconds = 500;
constexpr double DefaultTypematicRate = 10.9;  // repeats a second

// A rate that is not above 0 leaves the rate as it is.
void TypematicSetTiming(uint32_t delayMilliseconds, double repeatsPerSecond);

// Queues the keystroke of key with the modifiers and hands the repeat to it
// (also when the combination gives no keystroke: the key still ends the
// repeat of the previous one). Pressing the repeating key again starts its
// delay anew.
void TypematicKeyDown(PcKey key, const KeyModifiers& modifiers, uint64_t nowMilliseconds);

// Releasing the repeating key ends the repeat, even if older keys are still
// held; releasing any other key changes nothing. Repeats that fell due
// before now are queued first.
void TypematicKeyUp(PcKey key, uint64_t nowMilliseconds);

// Queues the repeats that fell due up to now.
void TypematicStep(uint64_t nowMilliseconds);

// When the next repeat falls due; UINT64_MAX when no key repeats. Sleeping
// idle steps wake for it.
uint64_t TypematicNextDueMilliseconds();

// Ends the repeat: the key held now does not repeat (the player's menu
// opening or closing, so that its keys do not run on into the game).
void TypematicStop();

// No key held, default timing.
void TypematicReset();
