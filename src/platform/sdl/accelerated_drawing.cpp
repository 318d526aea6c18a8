// Whether an accelerated renderer could draw on a graphics card here, told
// without loading OpenGL: loaded only to find that it draws in software, the
// OpenGL stack stays in the process (some 70 MiB and a thread per core,
// unloading does not give them back) and delays the first picture.
#include "platform/sdl/internal.h"

#if defined(__linux__)
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <filesystem>
#include <string>
#endif

namespace {

#if defined(__linux__)
// Mesa draws on a card only through a node under /dev/dri, NVIDIA's own
// driver through /dev/nvidia0.
bool GraphicsDeviceNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

// An X server lets OpenGL draw on the card through DRI3 or DRI2 (Mesa) or
// NVIDIA's GLX; without them (Xvfb, VNC servers) it draws in software.
bool XServerRendersDirectly(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // SDL loaded Xlib for itself; the game does not link it.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return true;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
    bool direct = query == nullptr;
    int opcode, firstEvent, firstError;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
        if (!direct && query(info.info.x11.display, name, &opcode, &firstEvent, &firstError)) direct = true;
    dlclose(xlib);
    return direct;
#else
    (void)window;
    return true;
#endif
}
#endif

}  // namespace

bool AcceleratedDrawingPossible(SDL_Window* window) {
#if defined(__linux__)
    return GraphicsDeviceNode() && XServerRendersDirectly(window);
#else
    (void)window;
    return true;
#endif
}
