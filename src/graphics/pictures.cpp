#include "graphics/pictures.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/pages.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/idle.h"

constexpr int FadeSteps = 64;
constexpr unsigned FadeStepMilliseconds = 10;

// Opens name + extension for reading, matching the name without regard to
// case; nullptr when it cannot be opened.
static std::FILE* OpenGameFile(const char* name, const char* extension) {
    return OpenFileForReading(std::string(name) + extension, FileOrigin::Shipped);
}

// Reads up to size bytes of name + extension into target. A short file fills
// only the start; false when the file cannot be opened.
static bool ReadGameFile(const char* name, const char* extension, uint8_t* target, size_t size) {
    std::FILE* file = OpenGameFile(name, extension);
    if (file == nullptr) return false;
    if (target != nullptr) {
        [[maybe_unused]] size_t loaded = std::fread(target, 1, size, file);
    }
    std::fclose(file);
    return true;
}

void LoadPicture(const char* name) {
    // With an ActivePage that has no buffer the file is opened but nothing loads.
    ReadGameFile(name, ".AFP", PagePixels(ActivePage), PageBytes);
}

void LoadPalette(const char* name) {
    if (ReadGameFile(name, ".PAL", PaletteBuffer, sizeof PaletteBuffer)) ApplyPalette();
}

// Shows PaletteBuffer with every component clamped to level, then waits one
// fade step (in idle steps, so the wait never burns the processor).
static void ShowFadeLevel(int level) {
    for (int index = 0; index < 256; ++index) {
        const uint8_t* entry = &PaletteBuffer[3 * index];
        SetPaletteEntry(uint8_t(index), uint8_t(std::min<int>(level, entry[0])),
                        uint8_t(std::min<int>(level, entry[1])), uint8_t(std::min<int>(level, entry[2])));
    }
    uint64_t end = ClockMilliseconds() + FadeStepMilliseconds;
    while (ClockMilliseconds() < end) PlatformIdleUntil(end);
}

void FadeOut() {
    for (int level = FadeSteps - 1; level >= 0; --level) ShowFadeLevel(level);
}

void FadeInPalette(const char* name) {
    if (!ReadGameFile(name, ".PAL", PaletteBuffer, sizeof PaletteBuffer)) return;
    for (int level = 0; level < FadeSteps; ++level) ShowFadeLevel(level);
}
