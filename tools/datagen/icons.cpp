/*
 * Cuts one figure out of the 320-pixel-wide sheet, scales it to each icon size, turns palette
 * indices into RGB and writes one PNG per size.
 */
#include "icons.h"

#include <filesystem>
#include "output.h"
#include "platform/media/png.h"
#include "sheet_layout.h"

namespace datagen {

namespace {

// Every size is a whole multiple of the 8-pixel figure, so it stays sharp.
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int FigureOfPlayerOne = 1;

}  // namespace

bool WriteIcons(const std::string& gameDir, const std::string& outDir) {
    Bytes sheet = ReadBytes(gameDir + "/SPRITES.AFP");
    Bytes palette = ReadBytes(gameDir + "/SPRITES.PAL");
    // The sheet is 320 x 200 indices and the palette 256 colours of 3 bytes. Checking first keeps
    // the look-ups below in range and returns before any folder is made.
    if (sheet.size() != 64000 || palette.size() != 768) return false;
    Rect figure = PlayerRect(FigureOfPlayerOne);
    for (int size : IconSizes) {
        Bytes rgb;
        rgb.reserve(size_t(size) * size * 3);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Each icon pixel takes the nearest source pixel: at size 16 with an 8-pixel
                // figure, rows 0 and 1 read figure row 0, and rows 14 and 15 read row 7.
                int index = sheet[(figure.Y + y * figure.H / size) * 320 + figure.X + x * figure.W / size];
                // Stretches palette levels 0..63 to 0..255, multiplying first to keep precision:
                // 63 gives 255 and 32 gives 129.
                for (int c = 0; c < 3; ++c) rgb.push_back(uint8_t(palette[3 * index + c] * 255 / 63));
            }
        std::string folder = outDir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return false;
        WriteBytes(folder + "/keldoran.png", EncodePng(rgb.data(), size, size));
    }
    return true;
}

}  // namespace datagen
