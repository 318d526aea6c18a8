// The player's menu in the window: the close button during play asks through
// it, and the held game's clock stands still.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/menu/menu_view.h"
#include "platform/menu/player_menu.h"
#include "platform/runtime/quit_request.h"
#include "platform/settings/settings.h"
#include "platform/pointer/pointer.h"
#include "platform/pointer/pointer_buttons.h"
#include "platform/display.h"
#include "platform/idle.h"
#include "platform/pads.h"
#include "platform/sdl/internal.h"

// Last: Xlib's macros (None, Status) would break the headers above.
#include <SDL_syswm.h>

namespace {

class SdlPlayerMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DisplayOpen()) << SDL_GetError();
        StartPlayerMenu();
    }
    void TearDown() override {
        PadsSetPlay(false);
        ResetPlayerMenu();
        DisplayClose();
    }

    static void Push(Uint32 type, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }

    // A bound in steps, not in time, keeps a broken backend from hanging the test.
    template <typename Step, typename Condition>
    static void StepUntil(Step step, Condition condition) {
        for (int i = 0; i < 2000 && !condition(); ++i) step();
    }
};

// The close button as the window manager presses it: WM_DELETE_WINDOW.
void SendCloseMessage() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(DisplayWindow(), &info));
    Display* display = info.info.x11.display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, info.info.x11.window, False, NoEventMask, &event);
    XFlush(display);
}

TEST_F(SdlPlayerMenuTest, CloseButtonDuringPlayAsksFirst) {
    const std::function<void()> closes[] = {[] { Push(SDL_QUIT); }, SendCloseMessage};
    for (const auto& close : closes) {
        PadsSetPlay(true);
        close();
        StepUntil(PlatformIdle, PlayerMenuIsOpen);
        ASSERT_TRUE(PlayerMenuIsOpen());
        EXPECT_EQ(CurrentMenuView().title, "Quit the game?");
        EXPECT_FALSE(QuitRequestPending());
        Push(SDL_KEYDOWN, SDL_SCANCODE_N);
        Push(SDL_KEYUP, SDL_SCANCODE_N);
        StepUntil(BackendMenuStep, [] { return !PlayerMenuIsOpen(); });
        EXPECT_FALSE(PlayerMenuIsOpen());
        EXPECT_FALSE(QuitRequestPending());
    }
}

TEST_F(SdlPlayerMenuTest, F10OpensItAndTheHeldGamesClockStandsStill) {
    Push(SDL_KEYDOWN, SDL_SCANCODE_F10);
    Push(SDL_KEYUP, SDL_SCANCODE_F10);
    StepUntil(PlatformIdle, PlayerMenuIsOpen);
    ASSERT_TRUE(PlayerMenuIsOpen());
    BackendHoldGame(true);
    uint64_t held = BackendMicroseconds();
    for (int i = 0; i < 3; ++i) BackendMenuStep();
    EXPECT_EQ(BackendMicroseconds(), held);
    auto released = std::chrono::steady_clock::now();
    BackendHoldGame(false);
    uint64_t after = BackendMicroseconds();
    auto since = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - released);
    // The clock goes on from where it stood, without the time held.
    EXPECT_GE(after, held);
    EXPECT_LE(after - held, uint64_t(since.count()) + 1);
}

// Quick clicks are each a click: the pointer's shortest press is timed on
// the game's clock, which stands still while the menu holds the game.
TEST_F(SdlPlayerMenuTest, EveryQuickClickCounts) {
    OpenPlayerMenu();
    BackendHoldGame(true);
    // The X server's own pointer events would move the pointer elsewhere.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const int soundRow = 3;
    bool right;
    DevicePointer.position.y = 0;
    while (DevicePointer.position.y < 199 && MenuRowAt(100, DevicePointer.position.y, &right) != soundRow)
        ++DevicePointer.position.y;
    DevicePointer.position.x = 100;
    for (bool muted : {true, false}) {
        PressPointerButton(0, BackendMicroseconds());
        ReleasePointerButton(0, BackendMicroseconds());
        BackendMenuStep();
        EXPECT_EQ(CurrentSettings().mute, muted);
    }
    BackendHoldGame(false);
    UseSettings(DefaultSettings());
}

}  // namespace
