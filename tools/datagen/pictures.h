// The full-screen pictures with their palettes.
#pragma once
#include "assets.h"
#include "image.h"
#include "palette.h"

namespace datagen {

// Pixels holds palette indices, so an image has meaning only with its own Colours; the two are
// therefore built and returned together, by value.
struct Picture {
    Image Pixels = MakeImage(320, 200);
    Palette Colours;
};

Picture MakeLogo(const Assets& assets);
Picture MakeMenu(const Assets& assets);
Picture MakeGameOver(const Assets& assets);
Picture MakeComplete(const Assets& assets);
Picture MakeAbout(const Assets& assets);
Picture MakeInstructions(const Assets& assets, int page);  // 1..4

}  // namespace datagen
