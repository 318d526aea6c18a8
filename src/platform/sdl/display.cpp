// The display as a window: page 0 through the DAC, with the pointer drawn
// over it, scaled to 4:3 and letterboxed as the display settings of
// KELDORAN.INI say.
#include <algorithm>
#include <cstring>

#include "platform/settings/settings.h"
#include "platform/media/shown_screen.h"
#include "platform/display.h"
#include "platform/sdl/internal.h"

namespace {

constexpr uint64_t RefreshMicroseconds = 1000000 / 70;
constexpr int MaxStartScale = 2;

SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
SDL_Texture* Texture = nullptr;
// Sharp scaling: the screen at a whole multiple, which is then scaled
// smoothly to the window, so that every pixel shows the same size.
SDL_Texture* Sharpened = nullptr;
int SharpenedFactor = 0;

ShownScreen Shown;
uint64_t NextPresentAt = 0;
uint32_t Composed[PageBytes];

// The largest whole multiple of the screen that fits w x h, at least 1.
int WholeFactor(int w, int h) { return std::max(1, std::min(w / ScreenWidth, h / ScreenHeight)); }

// The screen drawn with nearest neighbour into the sharpened texture for an
// area of the window; the plain screen when the renderer has no targets.
SDL_Texture* SharpenedScreen(const SDL_Rect& area) {
    int factor = WholeFactor(area.w, area.h);
    if (Sharpened == nullptr || factor != SharpenedFactor) {
        if (Sharpened != nullptr) SDL_DestroyTexture(Sharpened);
        // In the window's own format, which the software renderer needs
        // for smooth scaling.
        Sharpened = SDL_CreateTexture(Renderer, SDL_GetWindowPixelFormat(Window), SDL_TEXTUREACCESS_TARGET,
                                      ScreenWidth * factor, ScreenHeight * factor);
        SharpenedFactor = factor;
        if (Sharpened != nullptr) SDL_SetTextureScaleMode(Sharpened, SDL_ScaleModeLinear);
    }
    if (Sharpened == nullptr || SDL_SetRenderTarget(Renderer, Sharpened) != 0) return Texture;
    SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
    SDL_SetRenderTarget(Renderer, nullptr);
    return Sharpened;
}

void Present() {
    TakeScreen(&Shown, Composed);
    SDL_UpdateTexture(Texture, nullptr, Composed, ScreenWidth * 4);
    int width, height;
    SDL_GetRendererOutputSize(Renderer, &width, &height);
    SDL_Rect area = LetterboxRect(width, height);
    SDL_Texture* shown = CurrentSettings().scaling == Scaling::Sharp ? SharpenedScreen(area) : Texture;
    // Only the bars of a window that is not 4:3 need clearing.
    if (area.w != width || area.h != height) {
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
    }
    SDL_RenderCopy(Renderer, shown, nullptr, &area);
    SDL_RenderPresent(Renderer);
}

// The largest whole multiple of 320 x 240 that fits the desktop comfortably,
// at most 640 x 480: a larger window is the player's choice (resize or
// Alt+Enter), since every present of a software renderer scales to its size.
int StartScale() {
    if (CurrentSettings().windowScale > 0) return CurrentSettings().windowScale;
    SDL_DisplayMode mode;
    int scale = MaxStartScale;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        while (scale > 1 && (320 * scale > mode.w * 9 / 10 || 240 * scale > mode.h * 9 / 10)) --scale;
    return scale;
}

// Whether the renderer draws in software although it is not SDL's software
// renderer: OpenGL on a software rasteriser, as under Xvfb, costs more than
// SDL's own software renderer for the same picture.
bool DrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GlRenderer = 0x1F01;
    const char* name = glGetString != nullptr ? reinterpret_cast<const char*>(glGetString(GlRenderer)) : nullptr;
    if (name == nullptr) return false;
    for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, rasteriser) != nullptr) return true;
    return false;
}

SDL_Window* CreateWindow() {
    const Settings& settings = CurrentSettings();
    int scale = StartScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | (settings.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return SDL_CreateWindow("Keldoran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale, 240 * scale,
                            flags);
}

// The renderer that the settings ask for. "auto" takes software where the
// accelerated one could not draw on a card, and otherwise tries it and still
// falls back to software when it draws in software anyway, on a new window
// since the old one was made for OpenGL.
SDL_Renderer* CreateRenderer() {
    const Settings& settings = CurrentSettings();
    Uint32 vsync = settings.verticalSync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (settings.renderer == RendererChoice::Software ||
        (settings.renderer == RendererChoice::Auto && !AcceleratedDrawingPossible(Window)))
        return SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE | vsync);
    SDL_Renderer* renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (settings.renderer == RendererChoice::Accelerated || (renderer != nullptr && !DrawsInSoftware(renderer)))
        return renderer != nullptr ? renderer : SDL_CreateRenderer(Window, -1, vsync);
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(Window);
        Window = CreateWindow();
        if (Window == nullptr) return nullptr;
    }
    return SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE | vsync);
}

}  // namespace

SDL_Rect LetterboxRect(int width, int height) {
    SDL_Rect area{0, 0, width, height};
    int whole = std::min(width / ScreenWidth, height / ScreenHeight);
    if (CurrentSettings().scaling == Scaling::Whole && whole >= 1) {
        // 4:3 wants rows 1.2 times as tall as the columns are wide: the
        // nearest whole number of pixels, where the window is tall enough.
        area.w = ScreenWidth * whole;
        area.h = ScreenHeight * std::min((6 * whole + 2) / 5, height / ScreenHeight);
    } else if (width * 3 > height * 4) {
        area.w = height * 4 / 3;
    } else {
        area.h = width * 3 / 4;
    }
    area.x = (width - area.w) / 2;
    area.y = (height - area.h) / 2;
    return area;
}

bool BackendDisplayOpen() {
    if (Window != nullptr) return true;
    if (!StartSdlSubsystem(SDL_INIT_VIDEO)) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // With the software renderer, draw into the window directly rather than
    // through an OpenGL texture of the window's size.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Window = CreateWindow();
    if (Window != nullptr) Renderer = CreateRenderer();
    if (Renderer != nullptr)
        Texture =
            SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    if (Texture == nullptr) {
        SDL_Log("Cannot open the display: %s", SDL_GetError());
        DisplayClose();
        return false;
    }
    SDL_SetWindowMinimumSize(Window, 320, 240);
    SDL_ShowCursor(SDL_DISABLE);
    StartSdlPads();
    Shown.stale = true;
    Present();
    return true;
}

void DisplayClose() {
    StopSdlPads();
    if (Sharpened != nullptr) SDL_DestroyTexture(Sharpened);
    Sharpened = nullptr;
    SharpenedFactor = 0;
    if (Texture != nullptr) SDL_DestroyTexture(Texture);
    if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
    if (Window != nullptr) {
        SDL_DestroyWindow(Window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Texture = nullptr;
    Renderer = nullptr;
    Window = nullptr;
}

bool DisplayIsOpen() { return Window != nullptr; }

bool BackendShowsWindow() { return Window != nullptr; }

SDL_Window* DisplayWindow() { return Window; }

uint64_t ServeDisplay(uint64_t now, uint64_t sleepUntil) {
    if (Window == nullptr) return sleepUntil;
    // Looked at once a refresh at most, changed or not: comparing the screen
    // on every idle step would cost more than presenting it.
    if (now >= NextPresentAt) {
        NextPresentAt = now + RefreshMicroseconds;
        if (ScreenChangedSince(Shown)) Present();
    }
    // A sleep past the next refresh is cut short only for a screen that
    // changed meanwhile, so an unchanged screen costs no wake-ups.
    return NextPresentAt < sleepUntil && ScreenChangedSince(Shown) ? NextPresentAt : sleepUntil;
}

void ForcePresent() { Shown.stale = true; }

void PresentIfChanged() {
    if (Window != nullptr && ScreenChangedSince(Shown)) Present();
}

void BackendDisplaySettingsChanged() {
    if (Window == nullptr) return;
    SDL_SetWindowFullscreen(Window, CurrentSettings().fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Shown.stale = true;
}

void ToggleFullscreen() {
    if (Window == nullptr) return;
    bool full = SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Shown.stale = true;
}
