// The SDL backend's game pads for real: virtual game controllers attached
// to SDL under Xvfb go through SDL's game controller events, the pads of
// platform/pads and the typematic repeat into the keyboard queue. And the
// host's key repeat events are left out.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/pads/pad_input.h"
#include "platform/display.h"
#include "platform/idle.h"
#include "platform/keyboard.h"
#include "platform/pads.h"

namespace {

class SdlPadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DisplayOpen()) << SDL_GetError();
        PadsSetPlay(false);
    }
    void TearDown() override {
        for (SDL_Joystick* joystick : joysticks) SDL_JoystickClose(joystick);
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        DisplayClose();
        PadsReset();
    }

    // Attaches a virtual game controller with every button and axis; returns
    // its instance id once the backend has given it a player.
    SDL_JoystickID Attach(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = name;
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        joysticks.push_back(SDL_JoystickOpen(index));
        ServeUntil([id] { return PadPlayer(id) != 0; });
        return id;
    }

    void Detach(SDL_JoystickID id) {
        for (size_t i = 0; i < joysticks.size(); ++i) {
            if (SDL_JoystickInstanceID(joysticks[i]) != id) continue;
            SDL_JoystickClose(joysticks[i]);
            joysticks.erase(joysticks.begin() + long(i));
            break;
        }
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
        ServeUntil([id] { return PadPlayer(id) == 0; });
    }

    SDL_Joystick* Joystick(SDL_JoystickID id) { return SDL_JoystickFromInstanceID(id); }

    // Presses and releases a button; returns the keystrokes that came of it.
    std::string Tap(SDL_JoystickID id, SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(Joystick(id), button, SDL_PRESSED);
        ServeUntil([] { return KeyboardHasKey(); });
        SDL_JoystickSetVirtualButton(Joystick(id), button, SDL_RELEASED);
        ServeSteps(20);
        return ReadKeys();
    }

    std::string Tilt(SDL_JoystickID id, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(Joystick(id), axis, value);
        ServeUntil([] { return KeyboardHasKey(); });
        SDL_JoystickSetVirtualAxis(Joystick(id), axis, 0);
        ServeSteps(20);
        return ReadKeys();
    }

    // Idle steps until the condition holds; a bound in steps, not in time,
    // keeps a broken backend from hanging the test.
    template <typename Condition>
    void ServeUntil(Condition condition) {
        for (int step = 0; step < 5000 && !condition(); ++step) PlatformIdle();
    }
    void ServeSteps(int steps) {
        for (int step = 0; step < steps; ++step) PlatformIdle();
    }

    static std::string ReadKeys() {
        std::string keys;
        while (KeyboardHasKey()) keys += char(KeyboardRead().character);
        return keys;
    }

    std::vector<SDL_Joystick*> joysticks;
};

TEST_F(SdlPadsTest, ButtonsAndStickBecomeThePlayersKeys) {
    SDL_JoystickID first = Attach("Keldoran Test Pad");
    SDL_JoystickID second = Attach("Keldoran Test Pad");
    EXPECT_EQ(PadPlayer(first), 1);
    EXPECT_EQ(PadPlayer(second), 2);

    EXPECT_EQ(Tap(first, SDL_CONTROLLER_BUTTON_START), "S");
    EXPECT_EQ(Tilt(first, SDL_CONTROLLER_AXIS_LEFTY, -32768), "1");
    EXPECT_EQ(Tap(second, SDL_CONTROLLER_BUTTON_A), "o");
    PadsSetPlay(true);
    EXPECT_EQ(Tap(first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "d");
    EXPECT_EQ(Tilt(second, SDL_CONTROLLER_AXIS_LEFTX, -32768), "l");
    EXPECT_EQ(Tap(second, SDL_CONTROLLER_BUTTON_START), "\x1b");
}

TEST_F(SdlPadsTest, PadPluggedBackGetsItsPlayerBack) {
    SDL_JoystickID first = Attach("Keldoran Test Pad");
    SDL_JoystickID second = Attach("Another Test Pad");
    ASSERT_EQ(PadPlayer(second), 2);
    Detach(first);
    Detach(second);
    SDL_JoystickID again = Attach("Another Test Pad");
    EXPECT_NE(again, second);
    EXPECT_EQ(PadPlayer(again), 2);
    PadsSetPlay(true);
    EXPECT_EQ(Tap(again, SDL_CONTROLLER_BUTTON_X), "o");
}

TEST_F(SdlPadsTest, HostKeyRepeatIsIgnored) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_PushEvent(&event);
    event.key.repeat = 1;
    for (int i = 0; i < 5; ++i) SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.repeat = 0;
    SDL_PushEvent(&event);
    ServeSteps(20);  // all in one pump, so no typematic repeat falls due between
    EXPECT_EQ(ReadKeys(), "a");
}

}  // namespace
