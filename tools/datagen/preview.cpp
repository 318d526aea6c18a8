#include "preview.h"

#include <fstream>
#include "output.h"

namespace datagen {

bool WritePreview(const std::string& picturePath, const std::string& palettePath, const std::string& ppmPath, int scale) {
    Bytes picture = ReadBytes(picturePath), palette = ReadBytes(palettePath);
    if (picture.size() != 64000 || palette.size() != 768 || scale < 1) return false;
    std::ofstream out(ppmPath, std::ios::binary);
    out << "P6\n" << 320 * scale << " " << 200 * scale << "\n255\n";
    for (int y = 0; y < 200 * scale; ++y)
        for (int x = 0; x < 320 * scale; ++x) {
            int index = picture[(y / scale) * 320 + x / scale];
            for (int c = 0; c < 3; ++c) out.put(static_cast<char>(palette[3 * index + c] * 255 / 63));
        }
    return static_cast<bool>(out);
}

}  // namespace datagen
