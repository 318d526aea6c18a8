/*
 * Turns character grids into palette-index images: NumericLegend makes the map from symbol to
 * colour, and GridImage looks up every character of a block in it.
 */
#include "grid_image.h"

#include <cstdlib>

namespace datagen {

ColourMap NumericLegend(const SourceFile& file) {
    ColourMap colours;
    for (const auto& [symbol, value] : file.Legend) {
        char* end = nullptr;
        long index = std::strtol(value.c_str(), &end, 10);
        // An unmoved end pointer means that no number was found. Values too large for a long come
        // back as its limit and fail the range test as well.
        if (end == value.c_str() || index < 0 || index > 255)
            Fail(file.Path + ": legend '" + std::string(1, symbol) + "' is not a colour 0..255");
        colours[symbol] = static_cast<int>(index);
    }
    return colours;
}

Image GridImage(const SourceBlock& block, const ColourMap& colours, int width, int height) {
    int rows = static_cast<int>(block.Rows.size());
    int columns = rows ? static_cast<int>(block.Rows[0].size()) : 0;
    // A size of 0 leaves that dimension free; fonts fix only the height this way.
    if ((height > 0 && rows != height) || (width > 0 && columns != width))
        Fail(block.Where + ": " + block.Kind + " '" + block.Name + "' must be " + std::to_string(width) + " x " +
             std::to_string(height));
    Image image = MakeImage(columns, rows);
    for (int y = 0; y < rows; ++y) {
        // The first row sets the width, and each row is checked before its characters are read, so
        // the indexing below stays inside the row.
        if (static_cast<int>(block.Rows[y].size()) != columns)
            Fail(block.Where + ": rows of '" + block.Name + "' differ in length");
        for (int x = 0; x < columns; ++x) {
            auto it = colours.find(block.Rows[y][x]);
            if (it == colours.end())
                Fail(block.Where + ": '" + std::string(1, block.Rows[y][x]) + "' in '" + block.Name +
                     "' is not in the legend");
            PutPixel(image, x, y, static_cast<uint8_t>(it->second));
        }
    }
    return image;
}

}  // namespace datagen
