// The display as a window: page 0 through the DAC, with the pointer drawn
// over it, scaled to 4:3 with square-edged pixels and letterboxed.
#include <cstring>

#include "platform/common/screen.h"
#include "platform/display.h"
#include "platform/sdl/internal.h"

namespace {

constexpr uint64_t RefreshMicroseconds = 1000000 / 70;
constexpr int MaxStartScale = 2;

SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
SDL_Texture* Texture = nullptr;

// What is on the window now, to see whether anything changed.
uint8_t ShownPixels[PageBytes];
uint8_t ShownDac[768];
PointerStatus ShownPointer;
bool MustPresent = true;
uint64_t NextPresentAt = 0;
uint32_t Composed[PageBytes];

bool ScreenChanged() {
    return MustPresent || std::memcmp(ShownPixels, ScreenPixels, sizeof ScreenPixels) != 0 ||
           std::memcmp(ShownDac, ScreenDac, sizeof ScreenDac) != 0 || !SamePointerPicture(ShownPointer, DevicePointer);
}

void Present() {
    std::memcpy(ShownPixels, ScreenPixels, sizeof ScreenPixels);
    std::memcpy(ShownDac, ScreenDac, sizeof ScreenDac);
    ShownPointer = DevicePointer;
    MustPresent = false;
    ComposeScreen(ShownPixels, ShownDac, &ShownPointer, Composed);
    SDL_UpdateTexture(Texture, nullptr, Composed, ScreenWidth * 4);
    int width, height;
    SDL_GetRendererOutputSize(Renderer, &width, &height);
    SDL_Rect area = LetterboxRect(width, height);
    // Only the bars of a window that is not 4:3 need clearing.
    if (area.w != width || area.h != height) {
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
    }
    SDL_RenderCopy(Renderer, Texture, nullptr, &area);
    SDL_RenderPresent(Renderer);
}

// The largest whole multiple of 320 x 240 that fits the desktop comfortably,
// at most 640 x 480: a larger window is the player's choice (resize or
// Alt+Enter), since every present of a software renderer scales to its size.
int StartScale() {
    SDL_DisplayMode mode;
    int scale = MaxStartScale;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        while (scale > 1 && (320 * scale > mode.w * 9 / 10 || 240 * scale > mode.h * 9 / 10)) --scale;
    return scale;
}

}  // namespace

SDL_Rect LetterboxRect(int width, int height) {
    SDL_Rect area{0, 0, width, height};
    if (width * 3 > height * 4) area.w = height * 4 / 3;
    else area.h = width * 3 / 4;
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
    int scale = StartScale();
    Window = SDL_CreateWindow("Keldoran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale, 240 * scale,
                              SDL_WINDOW_RESIZABLE);
    if (Window != nullptr) Renderer = SDL_CreateRenderer(Window, -1, 0);
    if (Renderer != nullptr)
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                                    ScreenHeight);
    if (Texture == nullptr) {
        SDL_Log("Cannot open the display: %s", SDL_GetError());
        DisplayClose();
        return false;
    }
    SDL_SetWindowMinimumSize(Window, 320, 240);
    SDL_ShowCursor(SDL_DISABLE);
    MustPresent = true;
    Present();
    return true;
}

void DisplayClose() {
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

SDL_Window* DisplayWindow() { return Window; }

uint64_t ServeDisplay(uint64_t now, uint64_t sleepUntil) {
    if (Window == nullptr) return sleepUntil;
    // Looked at once a refresh at most, changed or not: comparing the screen
    // on every idle step would cost more than presenting it.
    if (now >= NextPresentAt) {
        NextPresentAt = now + RefreshMicroseconds;
        if (ScreenChanged()) Present();
    }
    // A sleep past the next refresh is cut short only for a screen that
    // changed meanwhile, so an unchanged screen costs no wake-ups.
    return NextPresentAt < sleepUntil && ScreenChanged() ? NextPresentAt : sleepUntil;
}

void ForcePresent() { MustPresent = true; }

void ToggleFullscreen() {
    if (Window == nullptr) return;
    bool full = SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    MustPresent = true;
}
