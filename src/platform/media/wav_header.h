// The 44-byte header of a 16-bit stereo PCM WAV file, as the headless
// runner's --wav and afmplay write it.
#pragma once
#include <cstdint>
#include <string>

constexpr uint32_t WavHeaderBytes = 44;
// The most sample bytes a header can count.
constexpr uint64_t MaxWavDataBytes = 0xFFFFFFFFull - (WavHeaderBytes - 8);

std::string WavHeader(int rate, uint32_t dataBytes);
