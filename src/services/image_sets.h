// The image sets cut from the sprite sheet, and the bitmap text writers.
#pragma once
#include <cstdint>

// Every image is w x h bytes, row-major. Index 0 of the 1-based sets is unused.
extern uint8_t PlayerImages[33][64];
extern uint8_t TileImages[86][64];  // image code - 16 for codes 17..101
extern uint8_t BlankTile[64];
extern uint8_t ExplosionImages[9][64];
extern uint8_t StatusPanelImage[320 * 21];
extern uint8_t EditorPanelImage[320 * 21];
extern uint8_t PlayerLabelImage[35 * 9];
extern uint8_t PlayerNumberImages[5][5 * 9];
extern uint8_t PlayerPromptImage[107 * 9];
extern uint8_t ConfirmBannerImage[182 * 9];
extern uint8_t HighScoreTitleImage[159 * 28];
extern uint8_t WeaponIcons[7][28 * 6];
extern uint8_t SmallNumeralImages[11][4 * 5];  // 0..9, 10 = the sign glyph
extern uint8_t NumeralImages[10][6 * 10];
extern uint8_t FontImages[37][6 * 10];  // 1..26 A..Z, 27..36 0..9

// Requires ActivePage = 1: loads "SPRITES" there, cuts every set, clears the
// page and takes BlankTile from it.
void CutImageSets();

// Draws on ActivePage and leaves it; traced when that is the screen (page 0).
void DrawText(int16_t x, int16_t y, const char* text);
// The number writers draw on the screen (page 0), whatever page is active,
// and leave page 1 active.
void DrawNumber(int16_t x, int16_t y, int16_t value, int16_t width);
void DrawSmallNumber(int16_t x, int16_t y, int16_t value, int16_t width);
