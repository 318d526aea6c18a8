// Drawing helpers shared by the sheet and the pictures.
#pragma once
#include <cstdint>
#include <functional>
#include "image.h"

namespace datagen {

// A colour chosen per pixel (coordinates relative to the shape drawn).
using ColourFn = std::function<uint8_t(int x, int y)>;

// A raised (or, with sunken, pressed-in) box: light top-left edge, dark
// bottom-right edge, face inside. Inclusive corners.
void BevelBox(Image& image, int x1, int y1, int x2, int y2, uint8_t light, uint8_t face, uint8_t dark,
              bool sunken = false);
void FrameRect(Image& image, int x1, int y1, int x2, int y2, uint8_t colour);
void FillCircle(Image& image, int cx, int cy, int radius, uint8_t colour);

// Mask (pixel != 0) effects for large lettering and shapes.
Image Scale2x(const Image& mask);
struct MaskStyle {
    ColourFn Fill;
    int Outline = -1;  // drawn around the mask (8 neighbours)
    int Shadow = -1;   // the outlined shape again, offset
    int ShadowDx = 2, ShadowDy = 2;
    int Highlight = -1;  // mask pixels with an empty pixel above
    int Lowlight = -1;   // mask pixels with an empty pixel below
};
void DrawMask(Image& image, int x, int y, const Image& mask, const MaskStyle& style);

// A deterministic pseudo-random generator (the same numbers on every machine).
struct Random {
    uint32_t State;
    explicit Random(uint32_t seed) : State(seed * 2654435761u + 1u) {}
    uint32_t Next();
    int Below(int n);  // 0..n-1
    double Unit();     // 0..1
};

}  // namespace datagen
