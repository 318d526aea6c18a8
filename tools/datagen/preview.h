// Pictures for people: a picture file and its palette as a PPM image, to look
// at the art (datagen --view).
#pragma once
#include <string>

namespace datagen {

// Writes picturePath (.AFP) coloured by palettePath (.PAL) to ppmPath,
// enlarged by scale. Returns false when a file cannot be read or written.
bool WritePreview(const std::string& picturePath, const std::string& palettePath, const std::string& ppmPath,
                  int scale);

}  // namespace datagen

namespace datagen {

// Level n of a level file drawn as the play screen shows it (tiles and
// figures from the sprite sheet of gameDir), as a PPM image.
bool WriteLevelPreview(const std::string& gameDir, int episode, int level, const std::string& ppmPath, int scale);

}  // namespace datagen
