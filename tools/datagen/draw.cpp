/*
 * Paints boxes, circles and styled masks into an Image and supplies repeatable random numbers.
 * Later strokes cover earlier ones, so the order of the calls decides who owns an edge pixel. In
 * DrawMask every non-zero mask pixel counts as ink, while Scale2x compares the pixel values
 * themselves.
 */
#include "draw.h"

#include <algorithm>
#include <cstdlib>

namespace datagen {

void BevelBox(Image& image, int x1, int y1, int x2, int y2, uint8_t light, uint8_t face, uint8_t dark, bool sunken) {
    if (sunken) std::swap(light, dark);
    FillRect(image, x1, y1, x2, y2, face);
    // The edges go over the face. The dark ones start one pixel in, so the top-right and
    // bottom-left corners keep the first edge colour.
    FillRect(image, x1, y1, x2, y1, light);
    FillRect(image, x1, y1, x1, y2, light);
    FillRect(image, x1 + 1, y2, x2, y2, dark);
    FillRect(image, x2, y1 + 1, x2, y2, dark);
}

void FrameRect(Image& image, int x1, int y1, int x2, int y2, uint8_t colour) {
    FillRect(image, x1, y1, x2, y1, colour);
    FillRect(image, x1, y2, x2, y2, colour);
    FillRect(image, x1, y1, x1, y2, colour);
    FillRect(image, x2, y1, x2, y2, colour);
}

void FillCircle(Image& image, int cx, int cy, int radius, uint8_t colour) {
    // The extra radius in the limit rounds the circle out by about half a pixel: radius 2 allows
    // 6, so (2, 1) with 5 is in and (2, 2) with 8 is out.
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius + radius) PutPixel(image, cx + x, cy + y, colour);
}

// EPX: doubles a mask and rounds its diagonal steps.
Image Scale2x(const Image& mask) {
    Image big = MakeImage(mask.Width * 2, mask.Height * 2);
    for (int y = 0; y < mask.Height; ++y)
        for (int x = 0; x < mask.Width; ++x) {
            uint8_t p = GetPixel(mask, x, y);
            uint8_t a = GetPixel(mask, x, y - 1), b = GetPixel(mask, x + 1, y);
            uint8_t c = GetPixel(mask, x - 1, y), d = GetPixel(mask, x, y + 1);
            uint8_t e0 = p, e1 = p, e2 = p, e3 = p;
            // A quarter takes its two adjacent neighbours' value when they agree and differ from
            // the other two. With a and c 1 and b and d 0, an empty pixel gets ink only in its
            // top-left quarter.
            if (c == a && c != d && a != b) e0 = a;
            if (a == b && a != c && b != d) e1 = b;
            if (d == c && d != b && c != a) e2 = c;
            if (b == d && b != a && d != c) e3 = d;
            PutPixel(big, 2 * x, 2 * y, e0);
            PutPixel(big, 2 * x + 1, 2 * y, e1);
            PutPixel(big, 2 * x, 2 * y + 1, e2);
            PutPixel(big, 2 * x + 1, 2 * y + 1, e3);
        }
    return big;
}

static bool Ink(const Image& mask, int x, int y) { return GetPixel(mask, x, y) != 0; }

static bool NearInk(const Image& mask, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Ink(mask, x + dx, y + dy)) return true;
    return false;
}

void DrawMask(Image& image, int x, int y, const Image& mask, const MaskStyle& style) {
    // Room for the outline plus the farthest shadow: offsets of 2 give 3 pixels on each side.
    int margin = 1 + std::max(std::abs(style.ShadowDx), std::abs(style.ShadowDy));
    for (int my = -margin; my < mask.Height + margin; ++my)
        for (int mx = -margin; mx < mask.Width + margin; ++mx) {
            bool inShape = style.Outline >= 0 ? NearInk(mask, mx, my) : Ink(mask, mx, my);
            if (style.Shadow >= 0 && !inShape) {
                int sx = mx - style.ShadowDx, sy = my - style.ShadowDy;
                if (style.Outline >= 0 ? NearInk(mask, sx, sy) : Ink(mask, sx, sy))
                    PutPixel(image, x + mx, y + my, static_cast<uint8_t>(style.Shadow));
            }
            if (style.Outline >= 0 && !Ink(mask, mx, my) && NearInk(mask, mx, my))
                PutPixel(image, x + mx, y + my, static_cast<uint8_t>(style.Outline));
            if (!Ink(mask, mx, my)) continue;
            int colour = style.Fill(mx, my);
            // Tested before the lowlight, so a stroke one pixel high gets the highlight when both
            // are set.
            if (style.Highlight >= 0 && !Ink(mask, mx, my - 1))
                colour = style.Highlight;
            else if (style.Lowlight >= 0 && !Ink(mask, mx, my + 1))
                colour = style.Lowlight;
            PutPixel(image, x + mx, y + my, static_cast<uint8_t>(colour));
        }
}

uint32_t Random::Next() {
    // State 0 would stay 0 for ever; the constructor turns seed 0 into state 1. Changing the
    // shifts or their order changes the whole sequence.
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return State;
}

// For n of 0 or less no number is drawn, so the sequence does not move on.
int Random::Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
// Divides 24 bits by 2 to the 24th, so the result stays below 1.
double Random::Unit() { return (Next() & 0xFFFFFF) / static_cast<double>(0x1000000); }

}  // namespace datagen
