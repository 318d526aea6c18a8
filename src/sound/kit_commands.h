// What the kit sends to a mixer that runs elsewhere (kit_remote.h), and the
// mixer's side that applies it to the mixer and the music player here. A
// command is an opcode byte and its fields, little-endian:
//   Open        card u8, rate u32: the state of a kit just opened
//   Voices      count u8, amplification u8
//   MusicVolume volume u8
//   Sample      id u32, flags u16, volume u8, length u32, loop start u32,
//               loop end u32, C2 rate u16, period u16, then length bytes
//               of signed data when flags has SampleHasData
//   Effect      voice u8, sample id u32
//   Module      id u32, the song header, 100 instrument sample ids (0: none),
//               128 patterns, each a length u16 (0: none) and its block
//   Music       module id u32
//   StopMusic
//   ForgetSample id u32; ForgetModule id u32
// Samples and modules are sent once, before the commands that name them.
#pragma once
#include <cstddef>
#include <cstdint>

enum class KitCommand : uint8_t {
    Open = 1,
    Voices,
    MusicVolume,
    Sample,
    Effect,
    Module,
    Music,
    StopMusic,
    ForgetSample,
    ForgetModule
};

// In the flags of a sent sample: its data follows (a sample without data
// silences the voice it starts on).
constexpr uint16_t SampleHasData = 0x8000;

// Applies a batch of commands in order. A command that is cut short, names
// what was never sent or does not fit stops the batch there: what came
// before it stays applied. False when the batch was not whole.
bool ApplyKitCommands(const uint8_t* bytes, size_t count);

// Forgets every sample and module that was sent (the mixer's memory goes back).
void ForgetSentKitData();
