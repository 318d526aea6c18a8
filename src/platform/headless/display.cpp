// The display in memory: page 0, the DAC and a retrace at 70 Hz of virtual time.
#include <cstdio>
#include <cstring>

#include "platform/common/png.h"
#include "platform/common/screen.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"

namespace {

constexpr uint64_t RefreshesPerSecond = 70;


}  // namespace

bool DisplayOpen() { return true; }

void DisplayClose() {}

void DisplayWaitRetrace() {
    // Refresh n starts at n / 70 s (rounded up to a whole microsecond); the
    // clock is stepped exactly to the start of the next one.
    uint64_t next = VirtualNow * RefreshesPerSecond / 1000000 + 1;
    uint64_t start = (next * 1000000 + RefreshesPerSecond - 1) / RefreshesPerSecond;
    while (VirtualNow < start) VirtualStep(start - VirtualNow < 1000 ? start - VirtualNow : 1000);
}

std::vector<uint8_t> HeadlessScreenRgb() {
    std::vector<uint32_t> screen(PageBytes);
    ComposeScreen(ScreenPixels, ScreenDac, &DevicePointer, screen.data());
    std::vector<uint8_t> rgb;
    rgb.reserve(PageBytes * 3);
    for (uint32_t colour : screen) rgb.insert(rgb.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
    return rgb;
}

bool HeadlessWriteScreenshot(const char* pngPath) {
    std::vector<uint8_t> png = EncodePng(HeadlessScreenRgb().data(), ScreenWidth, ScreenHeight);
    FILE* file = std::fopen(pngPath, "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

void HeadlessSetMouse(uint16_t x, uint16_t y) {
    DevicePointer.position.x = x > 639 ? 639 : x;
    DevicePointer.position.y = y > 199 ? 199 : y;
}

void HeadlessSetButtons(uint8_t buttons) { DevicePointer.position.buttons = buttons & 7; }

void ResetHeadlessDisplay() {
    std::memset(ScreenPixels, 0, sizeof ScreenPixels);
    std::memset(ScreenDac, 0, sizeof ScreenDac);
    ResetDevicePointer();
}
