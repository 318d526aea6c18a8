// The screen memory of the display device and its composition with the DAC
// and the pointer.
#include "platform/media/screen.h"

uint8_t ScreenPixels[PageBytes];
uint8_t ScreenDac[768];

namespace {

// Widens 0..63 to the full 0..255 by repeating the top two bits at the bottom: 63 gives 252 | 3 =
// 255 and 32 gives 128 | 2 = 130. Larger values count as 63.
uint8_t Component(uint8_t sixBits) {
    uint8_t v = sixBits > 63 ? 63 : sixBits;
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

uint32_t Colour(const uint8_t* dac, uint8_t index) {
    const uint8_t* entry = dac + index * 3;
    return uint32_t(Component(entry[0])) << 16 | uint32_t(Component(entry[1])) << 8 | Component(entry[2]);
}

// The driver draws the body in "all bits set"; on a game palette that can be
// black, so the body takes the brightest colour of the current DAC instead.
uint8_t BrightestEntry(const uint8_t* dac) {
    // Starting below 0 lets entry 0 win on an all-black DAC; among equals the lowest index stays.
    int best = 0, bestSum = -1;
    for (int i = 0; i < 256; ++i) {
        int sum = Component(dac[i * 3]) + Component(dac[i * 3 + 1]) + Component(dac[i * 3 + 2]);
        if (sum > bestSum) best = i, bestSum = sum;
    }
    return static_cast<uint8_t>(best);
}

void DrawPointer(const PointerStatus& pointer, const uint8_t* pixels, const uint8_t* dac, uint32_t* screen) {
    // The pointer's x counts two steps per screen pixel, its y one; the hot spot is in pixels.
    int left = pointer.position.x / 2 - pointer.hotX;
    int top = pointer.position.y - pointer.hotY;
    uint8_t body = BrightestEntry(dac);
    for (int row = 0; row < 16; ++row) {
        int y = top + row;
        // Skipping row by row and column by column lets the pointer hang over any edge without
        // writing outside screen.
        if (y < 0 || y >= ScreenHeight) continue;
        for (int column = 0; column < 16; ++column) {
            int x = left + column;
            if (x < 0 || x >= ScreenWidth) continue;
            // The highest bit of a mask word is the leftmost column.
            uint16_t bit = static_cast<uint16_t>(0x8000 >> column);
            bool screenBit = pointer.masks[row] & bit;
            bool pointerBit = pointer.masks[16 + row] & bit;
            int at = y * ScreenWidth + x;
            // Both bits set invert the pixel beneath, only the screen bit leaves it alone, only
            // the pointer bit draws the body, and neither draws DAC entry 0.
            if (screenBit && pointerBit) {
                // Inverts the palette index, not the colour: index 0x0F shows entry 0xF0.
                screen[at] = Colour(dac, static_cast<uint8_t>(~pixels[at]));
            } else if (!screenBit) {
                screen[at] = Colour(dac, pointerBit ? body : 0);
            }
        }
    }
}

}  // namespace

uint8_t* DisplayPixels() { return ScreenPixels; }

void DisplaySetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    ScreenDac[index * 3] = red;
    ScreenDac[index * 3 + 1] = green;
    ScreenDac[index * 3 + 2] = blue;
}

const uint8_t* DisplayDac() { return ScreenDac; }

// Converts the DAC once for the whole page, then draws the pointer last so that it lies on top.
// pixels stays unchanged, so the pointer leaves no trace in the next composition.
void ComposeScreen(const uint8_t* pixels, const uint8_t* dac, const PointerStatus* pointer, uint32_t* screen) {
    uint32_t palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = Colour(dac, static_cast<uint8_t>(i));
    for (int i = 0; i < PageBytes; ++i) screen[i] = palette[pixels[i]];
    if (pointer != nullptr && pointer->visible) DrawPointer(*pointer, pixels, dac, screen);
}
