/*
 * Compares SDL's reported driver with names that give no output, but only when the user's own
 * setting is unset or empty.
 */
#include "platform/media/unseen_driver.h"

#include <cstring>

namespace {
constexpr const char* DriversOfNothing[] = {"offscreen", "dummy", "disk"};
}  // namespace

bool FallbackDriverShowsNothing(const char* driver, const char* chosen) {
    if (driver == nullptr || (chosen != nullptr && *chosen != '\0')) return false;
    for (const char* name : DriversOfNothing)
        if (std::strcmp(driver, name) == 0) return true;
    return false;
}
