// The screen (page 0), the off-screen pages 1..PageCount, the palette and the
// drawing primitives. Every primitive has its own fixed bound checks; none
// reports an error.
#pragma once
#include <cstdint>

constexpr int MaxPages = 4;

extern int16_t PageCount;           // off-screen pages allocated by InitGraphics
extern int16_t ActivePage;          // the page the drawing primitives work on
extern uint8_t PaletteBuffer[768];  // the palette the game wants shown, 6-bit RGB

// Graphics mode on and count (capped at 4) off-screen pages; PageCount holds
// how many were obtained. ActivePage is not touched. False when the display
// cannot be opened.
bool InitGraphics(int16_t count);
// Frees the pages and returns to text mode.
void DoneGraphics();

// The 64000 bytes of a page (0 = screen), or nullptr outside 0..PageCount.
uint8_t* PagePixels(int16_t page);

void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void ApplyPalette();

void PutPixel(uint16_t x, uint16_t y, uint8_t colour);
uint8_t GetPixel(uint16_t x, uint16_t y);
void HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour);
void VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour);
void ClearPage();
void ShowPage(int16_t page);
void CopyPage(int16_t source, int16_t destination);
void WaitRetrace();
// image holds w x h bytes, row-major.
void PutImage(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* image);
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* image);
void CopyRect(int16_t sourcePage, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t destinationPage, int16_t dx,
              int16_t dy);
