// The parts of the game's state that a recording checks: every second of
// play the journal keeps a checksum of each, and a replay or a joined
// machine compares its own and stops at the first second where one differs,
// naming the frame and the parts. The shown screen and the palette are
// checked always; the game adds its own parts.
#pragma once
#include <cstddef>
#include <cstdint>

using StatePartChecksum = uint32_t (*)();

// Adds a part, named for the message ("the players"); a name given before is
// kept as it was. At most MaxCheckedStateParts in all.
constexpr int MaxCheckedStateParts = 15;
void AddCheckedStatePart(const char* name, StatePartChecksum checksum);

// A checksum of bytes (a fast hash folded to 32 bits, not a CRC).
uint32_t StateChecksum(const void* data, size_t size, uint32_t seed = 0);
