// The sprite sheet SPRITES: every small image at the rectangle the game cuts.
#pragma once
#include "assets.h"
#include "image.h"

namespace datagen {

Image MakeSpriteSheet(const Assets& assets);

}  // namespace datagen
