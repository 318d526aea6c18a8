#include <cmath>
#include "picture_kit.h"
#include "pictures.h"
#include "sheet_colours.h"

namespace datagen {

// GAMEOVER and COMPLETE: a large title over a scene, on the sheet's palette
// so that the game's 6 x 10 letters keep their colours.
namespace {

constexpr int Back = PictureFree;  // 176..183 dark to light
constexpr int Face = 184;          // 184..187 light to dark
constexpr int Depth = 188, Rim = 189;
constexpr int Spark = 190;  // 190..194 fireworks, dark to bright
constexpr int Gold = 144;   // 144..149 trophy, dark to light

void TitleColours(Palette& p, Rgb dark, Rgb light, Rgb faceTop, Rgb faceBottom, Rgb depth) {
    SetRamp(p, Back, Back + 7, dark, light);
    SetRamp(p, Face, Face + 3, faceTop, faceBottom);
    p.Entries[Depth] = depth;
    p.Entries[Rim] = {63, 63, 63};
}

void GradientBack(Image& image, int bottom) {
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < 320; ++x) {
            double t = 7.0 * (1.0 - y / static_cast<double>(bottom));
            int level = static_cast<int>(t);
            int bayer[4] = {0, 2, 3, 1};
            if ((t - level) * 4 > bayer[(x & 1) + 2 * (y & 1)]) ++level;
            PutPixel(image, x, y, static_cast<uint8_t>(Back + std::min(7, level)));
        }
}

void Title(Image& image, const Assets& assets, const std::string& text, int y, int doublings) {
    RaisedStyle style;
    style.Depth = 4;
    style.DepthColour = Depth;
    style.Outline = sheet::Black;
    int h = 8 << doublings;
    style.Face = [h](int, int my) { return static_cast<uint8_t>(Face + std::min(3, my * 4 / h)); };
    style.Highlight = Rim;
    DrawRaisedText(image, assets, 160, y, text, doublings, style);
}

// A castle wall blasted into ruins, rising from the black ground, smoke
// curling from its broken top.
void Ruins(Image& image, const Assets& assets) {
    for (int x = 0; x < 320; x += 8) {
        int height = 1 + static_cast<int>(2.0 + 1.4 * std::sin(x * 0.045 + 0.6) + 0.9 * std::sin(x * 0.19));
        for (int row = 0; row < height; ++row) {
            bool top = row == height - 1;
            int code = top ? 25 : (x / 8 + row) % 7 == 3 ? 19 : (x / 8 + row) % 5 == 0 ? 18 : 17;
            Blit(image, x, 104 - 8 * row, assets.Art.Tiles[code]);
        }
        if (x % 48 == 16) Blit(image, x, 104 - 8 * height, assets.Art.Explosions[6 + (x / 48) % 3], 0);
    }
    FillRect(image, 0, 112, 319, 199, sheet::Black);
}

}  // namespace

Picture MakeGameOver(const Assets& assets) {
    Picture over;
    over.Colours = SheetBasedPalette(assets);
    TitleColours(over.Colours, {2, 0, 2}, {22, 2, 6}, {63, 40, 30}, {40, 2, 2}, {14, 0, 2});
    GradientBack(over.Pixels, 112);
    Ruins(over.Pixels, assets);
    Title(over.Pixels, assets, "GAME OVER", 22, 2);
    // The scores go on black below: "PLAYER n" at x 120, the score at 190,
    // rows 137..182, and "Press a key" at (127, 189).
    DrawCentred(over.Pixels, assets.Large, 160, 120, "FINAL SCORES", GoldText());
    FillRect(over.Pixels, 104, 132, 216, 132, Depth);
    return over;
}

Picture MakeComplete(const Assets& assets) {
    Picture done;
    done.Colours = SheetBasedPalette(assets);
    TitleColours(done.Colours, {0, 0, 6}, {6, 10, 30}, {63, 63, 44}, {60, 34, 4}, {22, 10, 2});
    SetRamp(done.Colours, Spark, Spark + 4, {20, 6, 20}, {63, 56, 63});
    SetRamp(done.Colours, Gold, Gold + 5, {24, 14, 2}, {63, 60, 34});
    GradientBack(done.Pixels, 200);
    Random random(2024);
    // Fireworks: bursts of sparks fading outwards.
    const int bursts[5][3] = {{50, 40, 22}, {270, 36, 26}, {110, 130, 16}, {230, 140, 18}, {160, 24, 14}};
    for (const auto& b : bursts)
        for (int ray = 0; ray < 28; ++ray) {
            double angle = ray * 6.2832 / 28 + random.Unit() * 0.1;
            for (int r = 4; r < b[2]; r += 2) {
                int x = b[0] + static_cast<int>(std::lround(std::cos(angle) * r));
                int y = b[1] + static_cast<int>(std::lround(std::sin(angle) * r));
                PutPixel(done.Pixels, x, y, static_cast<uint8_t>(Spark + 4 - r * 5 / (b[2] + 1)));
            }
        }
    Title(done.Pixels, assets, "EPISODE", 52, 1);
    Title(done.Pixels, assets, "COMPLETE!", 74, 2);
    // A trophy brimming with gems, the four fighters beside it.
    int cx = 160;
    for (int y = 0; y < 34; ++y) {
        int half = y < 22 ? 20 - y * y / 30 : y < 28 ? 3 : 12;
        for (int x = -half; x <= half; ++x) {
            int shade = 5 - std::abs(x + half / 3) * 5 / (half + 1);
            PutPixel(done.Pixels, cx + x, 128 + y, static_cast<uint8_t>(Gold + std::clamp(shade, 0, 5)));
        }
    }
    for (int i = 0; i < 5; ++i) Blit(done.Pixels, cx - 20 + i * 8, 122 - (i % 2) * 3, assets.Art.Tiles[97], 0);
    const int fighters[4][2] = {{104, 3}, {124, 3}, {188, 7}, {208, 7}};
    for (int p = 1; p <= 4; ++p)
        Blit(done.Pixels, fighters[p - 1][0], 154, assets.Art.Players[8 * (p - 1) + fighters[p - 1][1]]);
    DrawCentred(done.Pixels, assets.Small, 160, 176, "WELL FOUGHT! THE MAZE BOWS TO YOU.", {{Rim}, sheet::Black});
    return done;
}

}  // namespace datagen
