// Proves that a level can be played: the start cells, the gem places, the
// time limit, and that every gem place can be reached from every start cell
// by a figure that moves as the game moves it, and that no figure can walk
// over floor art (it would wipe it out).
#pragma once
#include <string>
#include <vector>
#include "image.h"
#include "level.h"

namespace datagen {

// The pixels of the tile images, codes 17..101, as the game cuts them.
struct TilePixels {
    uint8_t Pixels[102][64] = {};
};
TilePixels TilePixelsFromSheet(const Image& sheet);

// What is wrong with the level; empty when it is fine.
std::vector<std::string> CheckLevel(const Level& level, const TilePixels& tiles);

// Movement, as the play loop does it, on the play-area page that the level
// draws (rows 0..175 of a 320 x 200 page):
//  - the figure is an 8 x 8 box whose corner x runs 0..310 and y 0..168,
//    wrapping at the edges; a step is refused when a pixel of colour 200 or
//    more lies on the leading edge;
//  - it keeps moving until blocked, and where it stands across its way is
//    exact only when walls put it there: a one-cell side passage, which
//    needs pixel-exact timing to enter from a run, does not count, while one
//    at the end of a corridor (where the figure stops against the wall) does;
//  - touching a teleporter moves it to the first other teleporter in reading
//    order, where it stands until it has left the teleporter cells.
struct Reach {
    std::vector<uint8_t> At;  // 311 x 169 positions (y * 311 + x), 1 = can stand there
};
bool TouchesCell(const Reach& reach, int column, int row);
// Cells that a figure may walk over: blank floor, start cells, pick-ups,
// gems, teleporters, and breakable walls (blank once broken).
bool IsPlainCell(int code);

}  // namespace datagen
