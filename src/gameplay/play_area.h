// Page 1 as the play area: its pixels decide what is solid, and its 8 x 8
// cells match the level grid. Every access here is safe outside the page and
// the grid.
#pragma once
#include <cstdint>

constexpr int PlayAreaPage = 1;
constexpr uint8_t WallColourThreshold = 200;

// The colour of pixel (x, y) of page 1; 0 outside the page.
uint8_t PlayAreaPixel(int x, int y);
inline bool IsWallPixel(int x, int y) { return PlayAreaPixel(x, y) >= WallColourThreshold; }

// Sets pixel (x, y) of page 1; nothing outside the page.
void SetPlayAreaPixel(int x, int y, uint8_t colour);

// The grid cell under pixel (x, y): false when it lies outside the grid.
bool CellUnderPixel(int x, int y, int& column, int& row);

// Whether any cell that the 8 x 8 box at (x, y) touches holds this code.
bool BoxTouchesCode(int x, int y, int16_t code);

// Puts an 8 x 8 image at cell (column, row) of page 1, leaving page 1 active.
void DrawCellImage(int column, int row, const uint8_t* image);

// The image of tile code 17..101 (TileImages[code - 16]).
const uint8_t* TileImage(int code);
