/*
 * Translates pad button and axis names to enum values and back through two tables in which an
 * entry's index is its enum value.
 */
#include "platform/pads/pad_names.h"

#include <strings.h>

namespace {

// Must keep the order of PadButton: "back" stands at index 4 because PadBack is 4.
constexpr const char* ButtonNames[PadButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
};
constexpr const char* AxisNames[PadAxisCount] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// Writes found only on a match, so after false the caller's variable keeps its old value.
template <typename Name, int Count>
bool Find(const char* const (&names)[Count], const std::string& name, Name* found) {
    for (int i = 0; i < Count; ++i) {
        if (strcasecmp(names[i], name.c_str()) == 0) {
            *found = static_cast<Name>(i);
            return true;
        }
    }
    return false;
}

}  // namespace

bool PadButtonForName(const std::string& name, PadButton* button) { return Find(ButtonNames, name, button); }

bool PadAxisForName(const std::string& name, PadAxis* axis) { return Find(AxisNames, name, axis); }

// PadButtonCount and anything above it gives "?" instead of a read past the table.
const char* PadButtonName(PadButton button) { return button < PadButtonCount ? ButtonNames[button] : "?"; }
