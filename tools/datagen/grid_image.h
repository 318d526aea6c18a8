// Pixel grids of the text sources turned into images.
#pragma once
#include <map>
#include "image.h"
#include "source_file.h"

namespace datagen {

using ColourMap = std::map<char, int>;

// The legend of a file whose values are palette indices.
ColourMap NumericLegend(const SourceFile& file);
// The block's rows as an image; every character must be in the map, and the
// rows must have the expected size (when width/height > 0).
Image GridImage(const SourceBlock& block, const ColourMap& colours, int width = 0, int height = 0);

}  // namespace datagen
