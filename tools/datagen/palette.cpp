/*
 * Blends colours in 6-bit components and flattens a palette into red, green, blue byte triples in
 * entry order, clamping only at that last step.
 */
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace datagen {

Rgb Mix(Rgb a, Rgb b, double t) {
    auto lerp = [t](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * t)); };
    return {lerp(a.R, b.R), lerp(a.G, b.G), lerp(a.B, b.B)};
}

void SetRamp(Palette& palette, int first, int last, Rgb from, Rgb to) {
    for (int i = first; i <= last; ++i) {
        // A single-entry ramp takes the first colour and avoids dividing by zero; for entries
        // 10..14, entry 11 gets t = 0.25.
        double t = last == first ? 0.0 : static_cast<double>(i - first) / (last - first);
        palette.Entries[i] = Mix(from, to, t);
    }
}

std::vector<uint8_t> PaletteBytes(const Palette& palette) {
    std::vector<uint8_t> bytes;
    bytes.reserve(768);
    for (const Rgb& c : palette.Entries)
        for (int v : {c.R, c.G, c.B}) bytes.push_back(static_cast<uint8_t>(std::clamp(v, 0, 63)));
    return bytes;
}

}  // namespace datagen
