/*
 * Basic operations on row-major palette-index images. Filling, copying, cropping and mirroring all
 * go through GetPixel and PutPixel, whose bounds tests do the clipping, so callers may pass
 * positions partly or wholly outside an image.
 */
#include "image.h"

namespace datagen {

Image MakeImage(int width, int height, uint8_t fill) {
    Image image;
    image.Width = width;
    image.Height = height;
    image.Pixels.assign(static_cast<size_t>(width) * height, fill);
    return image;
}

uint8_t GetPixel(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) return 0;
    return image.Pixels[static_cast<size_t>(y) * image.Width + x];
}

void PutPixel(Image& image, int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) return;
    image.Pixels[static_cast<size_t>(y) * image.Width + x] = colour;
}

void FillRect(Image& image, int x1, int y1, int x2, int y2, uint8_t colour) {
    // Both corners belong to the rectangle, so equal corners paint one pixel and reversed ones
    // paint nothing.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) PutPixel(image, x, y, colour);
}

void Blit(Image& dst, int x, int y, const Image& src, int transparent) {
    for (int sy = 0; sy < src.Height; ++sy)
        for (int sx = 0; sx < src.Width; ++sx) {
            uint8_t c = GetPixel(src, sx, sy);
            // The pixel is compared as an int, so the default of -1 matches none and everything is
            // copied.
            if (c != transparent) PutPixel(dst, x + sx, y + sy, c);
        }
}

Image Crop(const Image& image, int x, int y, int width, int height) {
    Image part = MakeImage(width, height);
    // The result keeps the requested size; parts outside the source become 0.
    for (int sy = 0; sy < height; ++sy)
        for (int sx = 0; sx < width; ++sx) PutPixel(part, sx, sy, GetPixel(image, x + sx, y + sy));
    return part;
}

Image MirrorX(const Image& image) {
    Image mirrored = MakeImage(image.Width, image.Height);
    // In an 8-pixel row, column 0 lands in column 7.
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) PutPixel(mirrored, image.Width - 1 - x, y, GetPixel(image, x, y));
    return mirrored;
}

}  // namespace datagen
