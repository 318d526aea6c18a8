// The small art of the sprite sheet, read from the text grids in data/.
#pragma once
#include <string>
#include "image.h"

namespace datagen {

enum class TileKind { None, Wall, Floor, Pickup, Gem, Teleporter, Destructible };

struct SheetArt {
    Image Players[33];  // 1..32 in sheet order
    Image Tiles[102];   // codes 17..101
    TileKind Kinds[102] = {};
    std::string TileNames[102];
    Image Explosions[9];   // 1..8
    Image WeaponIcons[7];  // 1..6
};

// Reads data/tiles/set1..4.txt, items.txt, explosion.txt and
// data/sprites/players.txt and icons.txt below the source directory.
SheetArt LoadSheetArt(const std::string& sourceDir);

}  // namespace datagen
