// Palette-index images: the sheet, the pictures and every small piece of art.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // row-major palette indices
};

Image MakeImage(int width, int height, uint8_t fill = 0);
// Reads give 0 outside the image; writes outside it are dropped.
uint8_t GetPixel(const Image& image, int x, int y);
void PutPixel(Image& image, int x, int y, uint8_t colour);
// Inclusive corners, clipped.
void FillRect(Image& image, int x1, int y1, int x2, int y2, uint8_t colour);
// Copies src with its top-left corner at (x, y); pixels equal to transparent
// (when 0..255) are skipped.
void Blit(Image& dst, int x, int y, const Image& src, int transparent = -1);
Image Crop(const Image& image, int x, int y, int width, int height);
Image MirrorX(const Image& image);

}  // namespace datagen
