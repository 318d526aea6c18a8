#include <string>
#include "level.h"
#include "picture_kit.h"
#include "pictures.h"
#include "sheet_colours.h"

namespace datagen {

// The menu builds on the sheet's palette so that its tiles and figures can be
// shown; entry 24 (cycled by the menu) lights the title's rim, and 33..39 are
// the segments of the player-count numeral.
namespace {

constexpr int Cycled = 24;
constexpr int Segment = 33;        // top, upper left, upper right, middle, lower left, lower right, bottom
constexpr int Back = PictureFree;  // 176..183, dark to light
constexpr int TitleTop = 184, TitleBottom = 187, TitleDepth = 188, Soft = 189, Pale = 190;
constexpr int KeyLight = 192, KeyFace = 193, KeyDark = 194, KeyInk = 195;

struct MenuButton {
    int MouseX1, MouseX2, Y1, Y2;
    char Key;
    const char* Label;
};

// The menu's mouse areas, in mouse units (two per column).
const MenuButton Buttons[] = {
    {58, 274, 115, 128, 'S', "START GAME"},   {346, 562, 115, 128, 'P', "PLAYERS"},
    {58, 274, 134, 147, 'I', "INSTRUCTIONS"}, {346, 560, 134, 147, 'E', "LEVEL EDITOR"},
    {58, 274, 154, 166, 'A', "ABOUT"},        {346, 562, 153, 166, 'X', "EXIT TO DOS"},
};

void SetColours(Palette& p) {
    p.Entries[Cycled] = {0, 0, 0};
    for (int s = 0; s < 7; ++s) p.Entries[Segment + s] = {25, 0, 0};
    SetRamp(p, Back, Back + 7, {1, 1, 5}, {8, 8, 20});
    p.Entries[TitleTop] = {63, 60, 36};
    p.Entries[TitleTop + 1] = {63, 50, 16};
    p.Entries[TitleTop + 2] = {60, 36, 6};
    p.Entries[TitleBottom] = {44, 20, 2};
    p.Entries[TitleDepth] = {22, 6, 4};
    p.Entries[Soft] = {30, 34, 46};
    p.Entries[Pale] = {52, 54, 60};
    p.Entries[KeyLight] = {63, 63, 56};
    p.Entries[KeyFace] = {52, 48, 36};
    p.Entries[KeyDark] = {24, 20, 12};
    p.Entries[KeyInk] = {10, 4, 2};
    SetButtonColours(p, {14, 18, 34}, {56, 58, 63});
}

void DrawBackground(Image& image, const Assets& assets) {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            int level = (y * 7) / 200;
            int dither = ((x + y) & 3) == 0 && level < 7 && (y * 7) % 200 > 100;
            PutPixel(image, x, y, static_cast<uint8_t>(Back + 7 - level - dither));
        }
    // A frame of castle walls around the screen.
    for (int x = 0; x < 320; x += 8) {
        Blit(image, x, 0, assets.Art.Tiles[x % 48 == 24 ? 22 : 17]);
        Blit(image, x, 192, assets.Art.Tiles[x % 48 == 24 ? 22 : 17]);
    }
    for (int y = 8; y < 192; y += 8) {
        Blit(image, 0, y, assets.Art.Tiles[y % 48 == 32 ? 22 : 18]);
        Blit(image, 312, y, assets.Art.Tiles[y % 48 == 32 ? 22 : 18]);
    }
}

void DrawTitle(Image& image, const Assets& assets) {
    RaisedStyle style;
    style.DepthColour = TitleDepth;
    style.Outline = Cycled;
    style.Face = [](int, int my) { return static_cast<uint8_t>(TitleTop + std::min(3, my / 8)); };
    style.Highlight = sheet::White;
    DrawRaisedText(image, assets, 160, 13, "KELDORAN", 2, style);
    DrawCentred(image, assets.Small, 160, 56, "THE MAZE BATTLE FOR TWO TO FOUR PLAYERS", {{Pale}, Back});
}

// Four fighters around a gem on a strip of floor, with two pick-ups.
void DrawScene(Image& image, const Assets& assets) {
    FillRect(image, 64, 70, 255, 103, sheet::Black);
    FrameRect(image, 63, 69, 256, 104, Cycled);
    for (int x = 64; x < 256; x += 8) {
        Blit(image, x, 70, assets.Art.Tiles[x % 32 == 0 ? 19 : 17]);
        Blit(image, x, 96, assets.Art.Tiles[x % 32 == 16 ? 21 : 17]);
    }
    Blit(image, 108, 82, assets.Art.Tiles[CodeEnergy]);
    Blit(image, 204, 82, assets.Art.Tiles[CodeShield]);
    const int places[4][3] = {{84, 82, 3}, {228, 82, 7}, {132, 82, 3}, {180, 82, 7}};
    for (int player = 1; player <= 4; ++player)
        Blit(image, places[player - 1][0], places[player - 1][1],
             assets.Art.Players[8 * (player - 1) + places[player - 1][2] + (player > 2)]);
    Blit(image, 156, 82, assets.Art.Tiles[97]);
    Blit(image, 150, 86, assets.Art.Explosions[1], 0);
}

// The player-count numeral, each segment in its own palette entry.
void DrawSegments(Image& image, int x, int y) {
    const int bars[7][4] = {{1, 0, 5, 1},  {0, 1, 1, 5},  {5, 1, 6, 5},  {1, 5, 5, 6},
                            {0, 6, 1, 10}, {5, 6, 6, 10}, {1, 10, 5, 11}};
    for (int s = 0; s < 7; ++s)
        FillRect(image, x + bars[s][0], y + bars[s][1], x + bars[s][2], y + bars[s][3],
                 static_cast<uint8_t>(Segment + s));
}

void DrawButtons(Image& image, const Assets& assets) {
    for (const MenuButton& b : Buttons) {
        // Whole columns only: column c covers mouse units 2c and 2c + 1.
        int x1 = (b.MouseX1 + 1) / 2, x2 = (b.MouseX2 - 1) / 2;
        BevelBox(image, x1, b.Y1, x2, b.Y2, ButtonLight, ButtonFace, ButtonDark);
        int cy = (b.Y1 + b.Y2) / 2;
        BevelBox(image, x1 + 2, cy - 5, x1 + 12, cy + 5, KeyLight, KeyFace, KeyDark);
        DrawCentred(image, assets.Small, x1 + 8, cy - 3, std::string(1, b.Key), {{KeyInk}, -1});
        DrawString(image, assets.Small, x1 + 17, cy - 3, b.Label, {{ButtonInk}, ButtonDark});
        if (b.Key == 'P') {
            FillRect(image, x2 - 13, b.Y1 + 1, x2 - 1, b.Y2 - 1, ButtonDark);
            DrawSegments(image, x2 - 10, b.Y1 + 1);
        }
    }
}

}  // namespace

Picture MakeMenu(const Assets& assets) {
    Picture menu;
    menu.Colours = SheetBasedPalette(assets);
    SetColours(menu.Colours);
    DrawBackground(menu.Pixels, assets);
    DrawTitle(menu.Pixels, assets);
    DrawScene(menu.Pixels, assets);
    DrawButtons(menu.Pixels, assets);
    DrawCentred(menu.Pixels, assets.Small, 160, 177, "PRESS THE LETTER OR CLICK A BUTTON", {{Soft}, -1});
    return menu;
}

}  // namespace datagen
