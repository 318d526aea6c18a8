/*
 * Saves a composed picture as a numbered PNG, enlarged to fill a 4:3 shape. SaveScreenshot makes
 * the folder, picks the first free number, spreads the pixels into an RGB buffer, then encodes and
 * writes it. An error before the encoding returns early and leaves *path untouched.
 */
#include "platform/menu/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/media/png.h"
#include "platform/display.h"
#include "platform/files.h"

namespace {

constexpr int WidthFactor = 5;
constexpr int HeightFactor = 6;
constexpr int MostScreenshots = 9999;

// Makes the folder and those above it; 0 or an errno-style number.
int MakeFolders(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return error.value();
    return std::filesystem::is_directory(folder, error) ? 0 : ENOTDIR;
}

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

std::string ScreenshotFolder() {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    // A relative value is passed over like an unset one, so the folder never depends on the
    // working directory.
    if (pictures != nullptr && pictures[0] == '/') return std::string(pictures) + "/Keldoran";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/Pictures/Keldoran";
    return "";
}

int SaveScreenshot(const uint32_t* picture, const std::string& folder, std::string* path) {
    if (folder.empty()) return ENOENT;
    if (int error = MakeFolders(folder)) return error;
    int number = 1;
    char name[32];
    for (;; ++number) {
        if (number > MostScreenshots) return EEXIST;
        std::snprintf(name, sizeof name, "/keldoran-%04d.png", number);
        // Numbers are tried from 1 up, so a gap left by a deleted file is filled first.
        if (!Exists(folder + name)) break;
    }
    constexpr int Width = ScreenWidth * WidthFactor, Height = ScreenHeight * HeightFactor;
    std::vector<uint8_t> rgb(size_t(Width) * Height * 3);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // Whole-number division repeats each source pixel over a 5 x 6 block: x 1599, y 1199
            // reads column 319, row 199, the last pixel.
            uint32_t colour = picture[(y / HeightFactor) * ScreenWidth + x / WidthFactor];
            uint8_t* at = &rgb[(size_t(y) * Width + x) * 3];
            at[0] = uint8_t(colour >> 16);
            at[1] = uint8_t(colour >> 8);
            at[2] = uint8_t(colour);
        }
    }
    std::vector<uint8_t> png = EncodePng(rgb.data(), Width, Height);
    *path = folder + name;
    return SaveFileSafely(*path, png.data(), png.size());
}
