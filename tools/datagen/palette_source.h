// Reads a palette written as text (data/palettes/*.txt).
#pragma once
#include <string>
#include "palette.h"

namespace datagen {

// Lines "index r g b" or "first-last r g b [.. r g b]"; '#' starts a comment.
Palette ReadPaletteSource(const std::string& path);

}  // namespace datagen
