// The renderer setting under Xvfb, where OpenGL draws in software: "auto"
// takes SDL's own software renderer, which costs less for the same picture.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/common/settings.h"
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

}  // namespace
