#include "graphics/pages.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/display.h"

int16_t PageCount = 0;
int16_t ActivePage = 0;
uint8_t PaletteBuffer[768];

// Buffers of the off-screen pages 1..MaxPages; slot 0 stays empty (page 0 is
// the display's own buffer).
static uint8_t* PageTable[MaxPages + 1];

static void FreePages() {
    for (int page = MaxPages; page >= 1; --page) {
        delete[] PageTable[page];
        PageTable[page] = nullptr;
    }
}

bool InitGraphics(int16_t count) {
    FreePages();
    PageCount = 0;
    if (!DisplayOpen()) return false;
    int wanted = std::min<int>(count, MaxPages);
    for (int page = 1; page <= wanted; ++page) {
        PageTable[page] = new (std::nothrow) uint8_t[PageBytes];
        if (PageTable[page] == nullptr) break;
        ++PageCount;
    }
    return true;
}

void DoneGraphics() {
    // PageCount keeps its value; the emptied slots make every later drawing
    // call on those pages do nothing.
    FreePages();
    DisplayClose();
}

uint8_t* PagePixels(int16_t page) {
    if (page < 0 || page > PageCount) return nullptr;
    return page == 0 ? DisplayPixels() : PageTable[page];
}

static uint8_t* ActivePixels() { return PagePixels(ActivePage); }

static bool RowOnPage(int y) { return y >= 0 && y < ScreenHeight; }

// The part of a run of n columns from column x that lies on the page: skip
// columns cut off at the left, count columns kept (0 when none).
struct ColumnSpan {
    int skip;
    int count;
};

static ColumnSpan ClipColumns(int x, int n) {
    int first = std::max(x, 0);
    int end = std::min(x + n, ScreenWidth);
    return {first - x, std::max(end - first, 0)};
}

void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    DisplaySetDacEntry(index, red, green, blue);
}

void ApplyPalette() {
    for (int index = 0; index < 256; ++index) {
        const uint8_t* entry = &PaletteBuffer[3 * index];
        SetPaletteEntry(uint8_t(index), entry[0], entry[1], entry[2]);
    }
}

void PutPixel(uint16_t x, uint16_t y, uint8_t colour) {
    uint8_t* pixels = ActivePixels();
    if (pixels == nullptr || x >= ScreenWidth || y >= ScreenHeight) return;
    pixels[y * ScreenWidth + x] = colour;
}

uint8_t GetPixel(uint16_t x, uint16_t y) {
    const uint8_t* pixels = ActivePixels();
    if (pixels == nullptr || x >= ScreenWidth || y >= ScreenHeight) return 0;
    return pixels[y * ScreenWidth + x];
}

void HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour) {
    if (x2 < x1) std::swap(x1, x2);
    // Each end is clamped on its own, so a line wholly off one side still
    // sets the edge pixel on that side.
    int left = std::clamp<int>(x1, 0, ScreenWidth - 1);
    int right = std::clamp<int>(x2, 0, ScreenWidth - 1);
    uint8_t* pixels = ActivePixels();
    if (pixels == nullptr || !RowOnPage(y)) return;
    std::memset(pixels + y * ScreenWidth + left, colour, size_t(right - left + 1));
}

void VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour) {
    if (y1 > y2) std::swap(y1, y2);
    // Every pixel is bounded on its own: the on-screen part of the line is drawn.
    int top = std::max<int>(y1, 0);
    int bottom = std::min<int>(y2, ScreenHeight - 1);
    for (int y = top; y <= bottom; ++y) PutPixel(uint16_t(x), uint16_t(y), colour);
}

void ClearPage() {
    uint8_t* pixels = ActivePixels();
    if (pixels != nullptr) std::memset(pixels, 0, PageBytes);
}

void ShowPage(int16_t page) {
    if (page >= 1) CopyPage(page, 0);
}

void CopyPage(int16_t source, int16_t destination) {
    if (source == destination) return;
    uint8_t* from = PagePixels(source);
    uint8_t* to = PagePixels(destination);
    if (from != nullptr && to != nullptr) std::memcpy(to, from, PageBytes);
}

void WaitRetrace() { DisplayWaitRetrace(); }

void PutImage(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* image) {
    uint8_t* pixels = ActivePixels();
    ColumnSpan span = ClipColumns(x, w);
    if (pixels == nullptr || h <= 0 || span.count == 0) return;
    for (int row = 0; row < h; ++row) {
        int screenRow = y + row;
        if (!RowOnPage(screenRow)) continue;
        uint8_t* to = pixels + screenRow * ScreenWidth + x + span.skip;
        const uint8_t* from = image + size_t(row) * size_t(w) + span.skip;
        // Cells and sprites are 8 wide: a copy of fixed size is one move, not a call.
        if (span.count == 8)
            std::memcpy(to, from, 8);
        else
            std::memcpy(to, from, size_t(span.count));
    }
}

void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* image) {
    const uint8_t* pixels = ActivePixels();
    int w = x2 - x1 + 1;
    ColumnSpan span = ClipColumns(x1, w);
    if (pixels == nullptr || y2 < y1 || span.count == 0) return;
    int top = std::max<int>(y1, 0);
    int bottom = std::min<int>(y2, ScreenHeight - 1);
    for (int screenRow = top; screenRow <= bottom; ++screenRow) {
        std::memcpy(image + size_t(screenRow - y1) * size_t(w) + span.skip,
                    pixels + screenRow * ScreenWidth + x1 + span.skip, size_t(span.count));
    }
}

void CopyRect(int16_t sourcePage, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t destinationPage, int16_t dx,
              int16_t dy) {
    if (y2 < y1 || x2 < x1 || x1 < 0 || dx < 0) return;
    const uint8_t* from = PagePixels(sourcePage);
    uint8_t* to = PagePixels(destinationPage);
    if (from == nullptr || to == nullptr) return;
    // Both left edges are at least 0, so only the right side can need clipping.
    int width = x2 - x1 + 1;
    int count = std::min(ClipColumns(x1, width).count, ClipColumns(dx, width).count);
    if (count == 0) return;
    int top = std::max<int>(y1, 0);
    int bottom = std::min<int>(y2, ScreenHeight - 1);
    // Whole rows from one page onto another are one block (a frame's copy
    // onto the screen).
    if (count == ScreenWidth && from != to && top <= bottom && RowOnPage(top - y1 + dy) &&
        RowOnPage(bottom - y1 + dy)) {
        std::memcpy(to + (top - y1 + dy) * ScreenWidth, from + top * ScreenWidth,
                    size_t(bottom - top + 1) * ScreenWidth);
        return;
    }
    for (int row = top; row <= bottom; ++row) {
        int destinationRow = row - y1 + dy;
        if (!RowOnPage(destinationRow)) continue;
        // memmove: a copy within one page may overlap itself.
        std::memmove(to + destinationRow * ScreenWidth + dx, from + row * ScreenWidth + x1, size_t(count));
    }
}
