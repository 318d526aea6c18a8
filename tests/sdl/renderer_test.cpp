// The display settings: under Xvfb, where OpenGL draws in software, the
// renderer "auto" takes SDL's own software renderer, which costs less for
// the same picture; the picture's area in the window for each scaling.
#include <gtest/gtest.h>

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

TEST(SdlRenderer, AutoLeavesSoftwareRasterisedOpenGlForSoftware) {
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
        DisplayClose();
    }
    UseSettings(DefaultSettings());
}

TEST(SdlDisplay, PictureAreaFillsFourThirdsOrTakesWholeMultiples) {
    const struct {
        bool whole;
        int width, height;
        SDL_Rect area;
    } cases[] = {
        {false, 640, 480, {0, 0, 640, 480}},      {false, 1000, 700, {33, 0, 933, 700}},
        {false, 800, 1000, {0, 200, 800, 600}},   {true, 1000, 700, {180, 110, 640, 480}},
        {true, 1920, 1080, {320, 60, 1280, 960}}, {true, 320, 240, {0, 0, 320, 240}},
        {true, 300, 200, {17, 0, 266, 200}},  // smaller than one whole multiple: fill
    };
    for (const auto& c : cases) {
        Settings settings = DefaultSettings();
        settings.wholeNumberScaling = c.whole;
        UseSettings(settings);
        SDL_Rect area = LetterboxRect(c.width, c.height);
        EXPECT_EQ((std::vector<int>{area.x, area.y, area.w, area.h}),
                  (std::vector<int>{c.area.x, c.area.y, c.area.w, c.area.h}))
            << (c.whole ? "whole " : "fill ") << c.width << " x " << c.height;
    }
    UseSettings(DefaultSettings());
}

}  // namespace
