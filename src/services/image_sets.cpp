/*
 * Cuts the sprite sheet into byte arrays once, then draws text and numbers from those arrays.
 * CutImageSets has to run before the writers, because the arrays hold only zeros until then.
 * Cutting reads the active page through GetImage, and the writers pass single glyphs to PutImage.
 * Text goes to whichever page is active, while the number writers switch ActivePage themselves for
 * each numeral.
 */
#include "services/image_sets.h"

#include <cstdio>
#include <string>

#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "platform/trace.h"

uint8_t PlayerImages[33][64];
uint8_t TileImages[86][64];
uint8_t BlankTile[64];
uint8_t ExplosionImages[9][64];
uint8_t StatusPanelImage[320 * 21];
uint8_t EditorPanelImage[320 * 21];
uint8_t PlayerLabelImage[35 * 9];
uint8_t PlayerNumberImages[5][5 * 9];
uint8_t PlayerPromptImage[107 * 9];
uint8_t ConfirmBannerImage[182 * 9];
uint8_t HighScoreTitleImage[159 * 28];
uint8_t WeaponIcons[7][28 * 6];
uint8_t SmallNumeralImages[11][4 * 5];
uint8_t NumeralImages[10][6 * 10];
uint8_t FontImages[37][6 * 10];

namespace {

constexpr int GlyphWidth = 6, GlyphHeight = 10;
constexpr int SmallGlyphWidth = 4, SmallGlyphHeight = 5;

// Copies the w x h rectangle at (x, y) of the active page into image.
void Cut(int x, int y, int w, int h, uint8_t* image) {
    // GetImage takes inclusive corners, hence the - 1: an 8 x 8 cut at (0, 0) ends at (7, 7) and
    // fills 64 bytes.
    GetImage(int16_t(x), int16_t(y), int16_t(x + w - 1), int16_t(y + h - 1), image);
}

void CutTile(int code, int x, int y) { Cut(x, y, 8, 8, TileImages[code - 16]); }

void CutImagesInOrder() {
    // Eight images to a row: i = 10 gives column 1 and row 1, so its cut starts at (8, 8).
    for (int i = 1; i <= 32; ++i) Cut(8 * ((i - 1) % 8), 8 * ((i - 1) / 8), 8, 8, PlayerImages[i]);
    Cut(0, 179, 320, 21, StatusPanelImage);
    Cut(0, 105, 320, 21, EditorPanelImage);
    Cut(60, 127, 35, 9, PlayerLabelImage);
    Cut(110, 127, 107, 9, PlayerPromptImage);
    Cut(60, 137, 182, 9, ConfirmBannerImage);
    Cut(97, 0, 159, 28, HighScoreTitleImage);
    // The digits are 5 wide but stand 6 apart, so number 2 starts at x = 226.
    for (int i = 1; i <= 4; ++i) Cut(220 + 6 * (i - 1), 127, 5, 9, PlayerNumberImages[i]);
    // Icon 6 lies at the top of its column, icon 1 at the bottom.
    for (int i = 6; i >= 1; --i) Cut(0, 143 + 6 * (6 - i), 28, 6, WeaponIcons[i]);
    for (int i = 0; i <= 10; ++i) Cut(4 * i, 137, SmallGlyphWidth, SmallGlyphHeight, SmallNumeralImages[i]);
    for (int i = 0; i <= 9; ++i) Cut(6 * i, 127, GlyphWidth, GlyphHeight, NumeralImages[i]);
    for (int i = 1; i <= 36; ++i) Cut(60 + 6 * (i - 1), 147, GlyphWidth, GlyphHeight, FontImages[i]);
    // Eighteen tiles to a row from y = 57: code 35 is the first of the second row, at (0, 65). The
    // 72 codes fill four rows, and the loops below fetch the remaining codes from other places on
    // the sheet.
    for (int code = 17; code <= 88; ++code) CutTile(code, 8 * ((code - 17) % 18), 57 + 8 * ((code - 17) / 18));
    for (int code = 89; code <= 96; ++code) CutTile(code, 8 * (code - 89), 41);
    for (int code = 97; code <= 98; ++code) CutTile(code, 8 * (code - 97), 33);
    for (int code = 99; code <= 101; ++code) CutTile(code, 8 * (code - 99), 89);
    for (int i = 1; i <= 8; ++i) Cut(8 * (i - 1), 49, 8, 8, ExplosionImages[i]);
}

// The FontImages index of a character already in upper case: A..Z 1..26,
// 0..9 27..36, anything else the image of A.
int FontIndex(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    if (c >= '0' && c <= '9') return c - '0' + 27;
    return 1;
}

// The numbers go straight onto the screen; the page is set per numeral and
// left at 1, as every caller expects.
void DrawNumerals(int16_t x, int16_t y, int16_t value, int16_t width, const uint8_t* images, int w, int h) {
    if (width <= 0) return;
    // The longest int16_t text, "-32768", takes seven bytes with its terminator, so it fits.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", int(value));
    std::string text(digits);
    // Padding on the left aligns the number to the right and guarantees that the loop below finds
    // width characters to read.
    if (int(text.size()) < width) text.insert(0, size_t(width - int(text.size())), ' ');
    for (int i = 0; i < width; ++i) {
        ActivePage = 0;
        char c = text[size_t(i)];
        // The padding spaces fall back to numeral 0, so 7 at width 3 shows as 007.
        int numeral = (c >= '0' && c <= '9') ? c - '0' : 0;
        PutImage(int16_t(x + w * i), y, int16_t(w), int16_t(h), images + numeral * w * h);
        ActivePage = 1;
    }
}

}  // namespace

void CutImageSets() {
    LoadPicture("SPRITES");
    CutImagesInOrder();
    // Clearing must follow the cuts, which read the sheet from this page, and come before
    // BlankTile is taken, which would otherwise receive the pixels of player image 1.
    ClearPage();
    GetImage(0, 0, 7, 7, BlankTile);
}

void DrawText(int16_t x, int16_t y, const char* text) {
    if (ActivePage == 0) {
        TraceEvent("DrawText", "x=" + std::to_string(x) + " y=" + std::to_string(y) + " text=" + text);
    }
    for (int i = 0; text[i] != '\0' && i < 255; ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c >= 'a' && c <= 'z') c = (unsigned char)(c - 'a' + 'A');
        // Skipping still advances i, so a space keeps its 6 pixels: in "A B" the B lands at x +
        // 12.
        if (c == ' ') continue;  // the background shows through
        PutImage(int16_t(x + GlyphWidth * i), y, GlyphWidth, GlyphHeight, FontImages[FontIndex(c)]);
    }
}

// Both numeral sets start at digit 0, unlike the 1-based sets, so the digit itself is the index
// into the flat array passed here.
void DrawNumber(int16_t x, int16_t y, int16_t value, int16_t width) {
    DrawNumerals(x, y, value, width, &NumeralImages[0][0], GlyphWidth, GlyphHeight);
}

void DrawSmallNumber(int16_t x, int16_t y, int16_t value, int16_t width) {
    DrawNumerals(x, y, value, width, &SmallNumeralImages[0][0], SmallGlyphWidth, SmallGlyphHeight);
}
