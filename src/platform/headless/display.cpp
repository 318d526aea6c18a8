// The display in memory: page 0 and the DAC.
#include <cstdio>
#include <cstring>

#include "platform/journal/backend.h"
#include "platform/media/png.h"
#include "platform/media/screen.h"
#include "platform/menu/player_menu.h"
#include "platform/display.h"
#include "platform/trace.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"

// Composes the 320 by 200 picture in memory: the screen goes through the DAC, the player's menu is
// drawn on top, and the result becomes RGB bytes that a screenshot checksums and encodes. The
// mouse setters change the same device pointer that the next picture reads.
bool BackendDisplayOpen() { return true; }

void BackendDisplaySettingsChanged() {}

bool BackendShowsWindow() { return false; }

void DisplayClose() {}

std::vector<uint8_t> HeadlessScreenRgb() {
    std::vector<uint32_t> screen(PageBytes);
    ComposeScreen(ScreenPixels, ScreenDac, &DevicePointer, screen.data());
    DrawPlayerMenu(screen.data(), ScreenDac);
    std::vector<uint8_t> rgb;
    rgb.reserve(PageBytes * 3);
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF8000 becomes 255,
    // 128, 0.
    for (uint32_t colour : screen)
        rgb.insert(rgb.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
    return rgb;
}

bool HeadlessWriteScreenshot(const char* pngPath) {
    std::vector<uint8_t> rgb = HeadlessScreenRgb();
    // The picture's checksum in the trace, so that a trace compared whole compares the pictures too.
    char crc[16];
    std::snprintf(crc, sizeof crc, "crc=%08x", Crc32(rgb.data(), rgb.size()));
    TraceEvent("Screenshot", crc);
    std::vector<uint8_t> png = EncodePng(rgb.data(), ScreenWidth, ScreenHeight);
    FILE* file = std::fopen(pngPath, "wb");
    // The trace line is already made by now, whether or not the file can be opened.
    if (file == nullptr) return false;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing comes first in the test, so a short write still releases the file, and a failure to
    // flush at the close also gives false.
    return std::fclose(file) == 0 && written;
}

void HeadlessSetMouse(uint16_t x, uint16_t y) { MoveDevicePointer(x, y); }

void HeadlessSetButtons(uint8_t buttons) { DevicePointer.position.buttons = buttons & 7; }

void ResetHeadlessDisplay() {
    std::memset(ScreenPixels, 0, sizeof ScreenPixels);
    std::memset(ScreenDac, 0, sizeof ScreenDac);
    ResetDevicePointer();
}
