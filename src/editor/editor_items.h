// What each selectable item places and how a cell code looks.
#pragma once
#include <cstdint>

// The tile code that item (1..35) places: players 1..4 as start cells facing
// startDirection, items 5..22 from the block of tileSet, items 23..35 the
// pick-ups, gem place, teleporter and destructible walls (codes 89..101).
int16_t ItemCode(int16_t item, int16_t startDirection, int16_t tileSet);

// The 8 x 8 image the editor draws for a cell code (also the preview of the
// item that places it); nullptr for codes with no picture (above 101), which
// leave the cell as it was.
const uint8_t* CellImage(int16_t code);
