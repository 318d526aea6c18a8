// Pixel and cell access to the play area on page 1.
#include "gameplay/play_area.h"
#include "gameplay/level.h"
#include "graphics/pages.h"
#include "platform/display.h"
#include "services/image_sets.h"

namespace {
// Turns pixels, counted from 0, into grid cells, counted from 1, and reads or writes page 1. Pixel
// access goes straight to the page's memory and leaves ActivePage alone, while DrawCellImage
// switches it.
bool OnPage(int x, int y) { return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight; }
}  // namespace

uint8_t PlayAreaPixel(int x, int y) {
    const uint8_t* page = PagePixels(PlayAreaPage);
    return page && OnPage(x, y) ? page[y * ScreenWidth + x] : 0;
}

void SetPlayAreaPixel(int x, int y, uint8_t colour) {
    uint8_t* page = PagePixels(PlayAreaPage);
    if (page && OnPage(x, y)) page[y * ScreenWidth + x] = colour;
}

bool CellUnderPixel(int x, int y, int& column, int& row) {
    // Tested before dividing: -3 / 8 is 0 in C++, which would pass as column 1.
    if (x < 0 || y < 0) return false;
    column = x / 8 + 1;
    row = y / 8 + 1;
    return column <= GridColumns && row <= GridRows;
}

// At x = 12 the corners are pixels 12 and 19, so columns 2 and 3 are looked up.
bool BoxTouchesCode(int x, int y, int16_t code) {
    // The box spans at most two cells each way: its corners name them all.
    for (int dy = 0; dy <= 7; dy += 7)
        for (int dx = 0; dx <= 7; dx += 7) {
            int column, row;
            if (CellUnderPixel(x + dx, y + dy, column, row) && Cell(column, row) == code) return true;
        }
    return false;
}

void DrawCellImage(int column, int row, const uint8_t* image) {
    ActivePage = PlayAreaPage;
    PutImage(int16_t(8 * (column - 1)), int16_t(8 * (row - 1)), 8, 8, image);
}

const uint8_t* TileImage(int code) { return TileImages[code - 16]; }
