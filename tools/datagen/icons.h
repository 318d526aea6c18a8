// The desktop icon: player 1's figure from the game's sprite sheet, enlarged
// pixel for pixel to each size a desktop asks for.
#pragma once
#include <string>

namespace datagen {

// Writes OUT/NxN/apps/keldoran.png for N = 16 .. 256 from gameDir's
// SPRITES.AFP and SPRITES.PAL. Returns false when those cannot be read or an
// icon cannot be written.
bool WriteIcons(const std::string& gameDir, const std::string& outDir);

}  // namespace datagen
