// The display settings: under Xvfb, where OpenGL draws in software, the
// renderer "auto" takes SDL's own software renderer, which costs less for
// the same picture, without loading OpenGL; the picture's area in the window for each scaling, and
// how even its rows come out in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings/settings.h"
#include "platform/display.h"
#include "platform/sdl/internal.h"

namespace {

std::string RendererName() {
    SDL_RendererInfo info;
    SDL_Renderer* renderer = SDL_GetRenderer(DisplayWindow());
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

// Whether a driver of OpenGL's (Mesa's rasteriser and the LLVM under it) is
// in the process: once loaded, it stays.
bool OpenGlDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("_dri.so") != std::string::npos || line.find("libLLVM") != std::string::npos) return true;
    return false;
}

// No test of this program asks for the accelerated renderer, so OpenGL is
// only loaded by a choice that should not have loaded it.
TEST(SdlRenderer, AutoLeavesSoftwareRasterisedOpenGlForSoftwareWithoutLoadingIt) {
    const struct {
        RendererChoice choice;
        const char* name;
    } cases[] = {{RendererChoice::Auto, "software"}, {RendererChoice::Software, "software"}};
    for (const auto& c : cases) {
        Settings settings = DefaultSettings();
        settings.renderer = c.choice;
        UseSettings(settings);
        ASSERT_TRUE(DisplayOpen()) << SDL_GetError();
        EXPECT_EQ(RendererName(), c.name);
        EXPECT_FALSE(OpenGlDriverLoaded()) << int(c.choice);
        DisplayClose();
    }
    UseSettings(DefaultSettings());
}

TEST(SdlDisplay, PictureAreaFillsFourThirdsOrTakesWholeMultiples) {
    const struct {
        Scaling scaling;
        int width, height;
        SDL_Rect area;
    } cases[] = {
        {Scaling::Fill, 640, 480, {0, 0, 640, 480}},
        {Scaling::Fill, 1000, 700, {33, 0, 933, 700}},
        {Scaling::Fill, 800, 1000, {0, 200, 800, 600}},
        {Scaling::Sharp, 1000, 700, {33, 0, 933, 700}},
        {Scaling::Whole, 640, 480, {0, 40, 640, 400}},    // rows of 2.4 pixels: 2
        {Scaling::Whole, 1000, 700, {20, 50, 960, 600}},  // 3.6 would be 4, but 800 rows do not fit
        {Scaling::Whole, 1000, 900, {20, 50, 960, 800}},  // 3 wide, 4 tall
        {Scaling::Whole, 1920, 1080, {160, 40, 1600, 1000}},
        {Scaling::Whole, 1600, 1200, {0, 0, 1600, 1200}},  // exactly 4:3: 5 wide, 6 tall
        {Scaling::Whole, 320, 240, {0, 20, 320, 200}},
        {Scaling::Whole, 300, 200, {17, 0, 266, 200}},  // smaller than one whole multiple: fill
    };
    for (const auto& c : cases) {
        Settings settings = DefaultSettings();
        settings.scaling = c.scaling;
        UseSettings(settings);
        SDL_Rect area = LetterboxRect(c.width, c.height);
        EXPECT_EQ((std::vector<int>{area.x, area.y, area.w, area.h}),
                  (std::vector<int>{c.area.x, c.area.y, c.area.w, c.area.h}))
            << int(c.scaling) << ": " << c.width << " x " << c.height;
    }
    UseSettings(DefaultSettings());
}

// The screen in rows of white and black, shown in a window of width x
// height: the height in the window of every white row (its brightness
// summed down the middle column between the black pixels around it), as the
// largest less the smallest.
double RowHeightSpread(int width, int height) {
    uint8_t* page = DisplayPixels();
    for (int y = 0; y < ScreenHeight; ++y) std::fill(page + y * ScreenWidth, page + (y + 1) * ScreenWidth, y % 2);
    DisplaySetDacEntry(0, 0, 0, 0);
    DisplaySetDacEntry(1, 63, 63, 63);
    SDL_SetWindowSize(DisplayWindow(), width, height);
    SDL_Renderer* renderer = SDL_GetRenderer(DisplayWindow());
    int w = 0, h = 0;
    // The new size arrives with the window's events.
    for (int i = 0; i < 100000 && (w != width || h != height); ++i) {
        SDL_PumpEvents();
        SDL_GetRendererOutputSize(renderer, &w, &h);
    }
    if (w != width || h != height) return -1;
    // A present at least a refresh after the last one, whatever times the
    // other tests gave the display.
    static uint64_t now = UINT64_MAX / 4;
    now += 1000000;
    ForcePresent();
    ServeDisplay(now, now);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4) != 0) return -1;
    SDL_Rect area = LetterboxRect(width, height);
    std::vector<double> rows;
    double sum = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        double brightness = (pixels[size_t(y) * width + width / 2] & 0xFF) / 255.0;
        if (brightness > 0) sum += brightness;
        if (brightness == 0 && sum > 0) rows.push_back(sum);
        if (brightness == 0) sum = 0;
    }
    if (rows.size() < 90) return -1;  // rows that run together
    auto [smallest, largest] = std::minmax_element(rows.begin(), rows.end());
    return *largest - *smallest;
}

// Nearest neighbour to a 4:3 area gives rows of uneven heights (2 and 3
// pixels at 640 x 480); whole scaling keeps them even, and sharp scaling
// within the rounding of its blended edges.
TEST(SdlDisplay, SharpAndWholeScalingKeepTheRowsEven) {
    const struct {
        Scaling scaling;
        const char* name;
        double largestSpread;  // in window pixels
    } modes[] = {{Scaling::Sharp, "sharp", 0.5}, {Scaling::Whole, "whole", 0}, {Scaling::Fill, "fill", 1}};
    for (const auto& mode : modes) {
        Settings settings = DefaultSettings();
        settings.scaling = mode.scaling;
        settings.renderer = RendererChoice::Software;
        UseSettings(settings);
        ASSERT_TRUE(DisplayOpen()) << SDL_GetError();
        for (auto [width, height] : {std::pair{640, 480}, {1280, 960}, {1920, 1080}}) {
            double spread = RowHeightSpread(width, height);
            std::printf("row height spread, %s at %d x %d: %.2f pixels\n", mode.name, width, height, spread);
            EXPECT_GE(spread, 0) << mode.name << " at " << width << " x " << height << ": " << SDL_GetError();
            EXPECT_LE(spread, mode.largestSpread + 1e-9) << mode.name << " at " << width << " x " << height;
        }
        DisplayClose();
    }
    UseSettings(DefaultSettings());
}

}  // namespace
