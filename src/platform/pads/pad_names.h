// The buttons and axes of a game pad by SDL's names for them (a, b, x, y,
// back, guide, start, leftstick, rightstick, leftshoulder, rightshoulder,
// dpup, dpdown, dpleft, dpright, misc1, paddle1..paddle4, touchpad; leftx,
// lefty, rightx, righty, lefttrigger, righttrigger), in SDL's order.
#pragma once
#include <cstdint>
#include <string>

enum PadButton : uint8_t {
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadGuide,
    PadStart,
    PadLeftStick,
    PadRightStick,
    PadLeftShoulder,
    PadRightShoulder,
    PadDpUp,
    PadDpDown,
    PadDpLeft,
    PadDpRight,
    PadMisc1,
    PadPaddle1,
    PadPaddle2,
    PadPaddle3,
    PadPaddle4,
    PadTouchpad,
    PadButtonCount
};

enum PadAxis : uint8_t { PadLeftX, PadLeftY, PadRightX, PadRightY, PadLeftTrigger, PadRightTrigger, PadAxisCount };

// By name without regard to case; false for other names.
bool PadButtonForName(const std::string& name, PadButton* button);
bool PadAxisForName(const std::string& name, PadAxis* axis);
const char* PadButtonName(PadButton button);
