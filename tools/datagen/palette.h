// 256-entry palettes of 6-bit VGA components, as the .PAL files hold them.
#pragma once
#include <cstdint>
#include <vector>

namespace datagen {

struct Rgb {
    int R = 0, G = 0, B = 0;  // 0..63
};

struct Palette {
    Rgb Entries[256];
};

// Entries first..last run evenly from one colour to the other.
void SetRamp(Palette& palette, int first, int last, Rgb from, Rgb to);
Rgb Mix(Rgb a, Rgb b, double t);
// The 768-byte file image; components are clamped to 0..63.
std::vector<uint8_t> PaletteBytes(const Palette& palette);

}  // namespace datagen
