/*
 * Translates selectable items into grid codes and codes into pictures; the preview and the placed
 * cell share both steps and so agree.
 */
#include "editor/editor_items.h"
#include "services/image_sets.h"

// Player 3 facing down gives 4 * 2 + 3 = 11, item 5 of set 2 gives 36 + 5 - 6 = 35, and item 23
// gives 89.
int16_t ItemCode(int16_t item, int16_t startDirection, int16_t tileSet) {
    if (item <= 4) return int16_t(4 * (item - 1) + startDirection);
    if (item <= 22) return int16_t(18 * tileSet + item - 6);
    return int16_t(item + 66);
}

const uint8_t* CellImage(int16_t code) {
    if (code == 0) return BlankTile;
    // Start cells show their player facing the start direction (frame 1).
    if (code >= 1 && code <= 16) return PlayerImages[2 * code - 1];
    // Tile codes start at 17, which uses image 1; code 101 uses image 85.
    if (code >= 17 && code <= 101) return TileImages[code - 16];
    return nullptr;
}
