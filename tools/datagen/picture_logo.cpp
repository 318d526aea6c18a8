#include <cmath>
#include "grid_image.h"
#include "picture_kit.h"
#include "pictures.h"

namespace datagen {

// The intro lights the logo's colours in stages: 10..60 (the world), then 9
// (the title's depth), 2 and 3 (its face), 4..7 (the four fighters), 8 (the
// motto). Everything else stays black, so only 2..60 are drawn.
namespace {

constexpr int Depth = 9, FaceTop = 2, FaceBottom = 3, Fighter = 4, Motto = 8;
constexpr int Sky = 10;    // 10..25, top to horizon
constexpr int Star = 26;   // 26, 27
constexpr int Moon = 28;   // 28..31
constexpr int Ridge = 32;  // 32..37, far to near
constexpr int Glow = 38;
constexpr int Floor = 39;  // 39..46, far to near
constexpr int Grid = 47;   // 47..54, far to near
constexpr int Keep = 55;   // 55..57 fortress, 58..60 its lights
constexpr int Horizon = 118;

void SetColours(Palette& p) {
    p.Entries[Depth] = {34, 4, 10};
    p.Entries[FaceTop] = {63, 58, 30};
    p.Entries[FaceBottom] = {63, 36, 6};
    p.Entries[Fighter] = {63, 20, 16};
    p.Entries[Fighter + 1] = {26, 40, 63};
    p.Entries[Fighter + 2] = {30, 63, 24};
    p.Entries[Fighter + 3] = {54, 30, 63};
    p.Entries[Motto] = {63, 63, 63};
    SetRamp(p, Sky, Sky + 15, {1, 1, 8}, {34, 10, 34});
    p.Entries[Star] = {50, 50, 60};
    p.Entries[Star + 1] = {24, 24, 36};
    SetRamp(p, Moon, Moon + 3, {40, 34, 44}, {63, 60, 54});
    SetRamp(p, Ridge, Ridge + 5, {14, 6, 22}, {4, 2, 8});
    p.Entries[Glow] = {63, 30, 44};
    SetRamp(p, Floor, Floor + 7, {10, 2, 14}, {2, 0, 4});
    SetRamp(p, Grid, Grid + 7, {40, 12, 40}, {20, 50, 63});
    SetRamp(p, Keep, Keep + 2, {3, 1, 6}, {8, 4, 12});
    SetRamp(p, Keep + 3, Keep + 5, {40, 24, 6}, {63, 52, 20});
}

void DrawWorld(Image& image) {
    Random random(1994);
    for (int y = 0; y < Horizon; ++y)
        for (int x = 0; x < 320; ++x) {
            // Ordered dither between neighbouring sky colours.
            double t = y / static_cast<double>(Horizon) * 15.0;
            int band = static_cast<int>(t);
            double frac = t - band;
            int threshold = ((x & 1) * 2 + (y & 1) * 3) % 4;
            PutPixel(image, x, y,
                     static_cast<uint8_t>(Sky + std::min(15, band + (frac * 4 > threshold + 0.5 ? 1 : 0))));
        }
    for (int i = 0; i < 120; ++i) {
        int x = random.Below(320), y = random.Below(Horizon - 30);
        PutPixel(image, x, y, static_cast<uint8_t>(Star + (random.Below(3) ? 1 : 0)));
    }
    // A pale moon with its darker side away from the light.
    for (int y = -14; y <= 14; ++y)
        for (int x = -14; x <= 14; ++x)
            if (x * x + y * y <= 14 * 14) {
                double light = 0.5 + 0.5 * (-(x + y) / 19.8);
                PutPixel(image, 292 + x, 34 + y,
                         static_cast<uint8_t>(Moon + std::clamp(static_cast<int>(light * 4), 0, 3)));
            }
    // Mountain ridges, far ones higher and lighter.
    for (int ridge = 0; ridge < 3; ++ridge)
        for (int x = 0; x < 320; ++x) {
            double h = 18 + ridge * -5 + 10 * std::sin(x * (0.021 + ridge * 0.013) + ridge * 2.1) +
                       6 * std::sin(x * (0.057 + ridge * 0.02) + ridge) + 3 * std::sin(x * 0.19 + ridge * 4);
            int top = Horizon - static_cast<int>(h) - (2 - ridge) * 6;
            for (int y = top; y < Horizon; ++y)
                PutPixel(image, x, y, static_cast<uint8_t>(Ridge + ridge * 2 + (y > top + 2)));
        }
    // The fortress of Keldoran on the horizon, windows lit.
    const int towers[][3] = {{136, 20, 9}, {150, 34, 11}, {166, 42, 12}, {182, 30, 10}, {196, 18, 8}};
    for (const auto& t : towers) {
        FillRect(image, t[0], Horizon - t[1], t[0] + t[2], Horizon - 1, Keep);
        for (int x = t[0]; x <= t[0] + t[2]; x += 3)
            FillRect(image, x, Horizon - t[1] - 2, x + 1, Horizon - t[1] - 1, Keep);
        FillRect(image, t[0] + 1, Horizon - t[1], t[0] + 1, Horizon - 1, Keep + 1);
        for (int y = Horizon - t[1] + 5; y < Horizon - 4; y += 7)
            PutPixel(image, t[0] + t[2] / 2, y, static_cast<uint8_t>(Keep + 3 + (y % 3)));
    }
    FillRect(image, 0, Horizon, 319, Horizon, Glow);
    // The floor: a perspective grid running to the horizon.
    for (int y = Horizon + 1; y < 200; ++y) {
        double depth = (y - Horizon) / 82.0;  // 0 far .. 1 near
        uint8_t floor = static_cast<uint8_t>(Floor + std::min(7, static_cast<int>(depth * 8)));
        uint8_t grid = static_cast<uint8_t>(Grid + std::min(7, static_cast<int>(depth * 8)));
        double z = 40.0 / (y - Horizon + 0.5);
        // Far rows would crowd into noise: the haze near the horizon has none.
        bool row = y - Horizon > 8 && std::fmod(z, 1.6) < 0.09 * (1 + z * 0.1);
        for (int x = 0; x < 320; ++x) {
            double u = (x - 160) * z / 40.0;
            bool column = std::fabs(u - std::round(u / 1.6) * 1.6) < 0.02 * (1 + z);
            PutPixel(image, x, y, row || column ? grid : floor);
        }
    }
}

void DrawTitle(Image& image, const Assets& assets) {
    RaisedStyle style;
    style.Depth = 5;
    style.DepthColour = Depth;
    style.Face = [](int, int my) { return static_cast<uint8_t>(my < 16 ? FaceTop : FaceBottom); };
    DrawRaisedText(image, assets, 160, 18, "KELDORAN", 2, style);
}

// The four fighters on the floor, two facing two, each in one colour.
void DrawFighters(Image& image, const Assets& assets) {
    SourceFile file = ReadSourceFile(assets.SourceDir + "/sprites/fighter.txt", {"shape"});
    Image shape = Scale2x(GridImage(FindBlock(file, "shape", "fighter"), NumericLegend(file)));
    const int places[4] = {40, 96, 192, 248};
    for (int player = 1; player <= 4; ++player) {
        MaskStyle style;
        uint8_t colour = static_cast<uint8_t>(Fighter + player - 1);
        style.Fill = [colour](int, int) { return colour; };
        int x = places[player - 1];
        DrawMask(image, x, 150 - (player == 2 || player == 3 ? 10 : 0), player <= 2 ? shape : MirrorX(shape), style);
    }
}

}  // namespace

Picture MakeLogo(const Assets& assets) {
    Picture logo;
    SetColours(logo.Colours);
    DrawWorld(logo.Pixels);
    DrawTitle(logo.Pixels, assets);
    DrawFighters(logo.Pixels, assets);
    DrawCentred(logo.Pixels, assets.Small, 160, 64, "ONE MAZE  -  FOUR PLAYERS  -  ONE KEYBOARD", {{Motto}, -1});
    return logo;
}

}  // namespace datagen
