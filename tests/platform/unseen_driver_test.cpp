// The drivers SDL falls back to that show or play nothing.
#include "platform/media/unseen_driver.h"

#include <gtest/gtest.h>

namespace {

// The same driver gives opposite answers: "offscreen" is refused when nothing was chosen and
// accepted when "offscreen" itself was. Having no driver at all, the null in the last case, is not
// refused either.
TEST(FallbackDriverShowsNothing, RefusesThemUnlessTheUserChoseThem) {
    const struct {
        const char* driver;
        const char* chosen;
        bool refused;
    } cases[] = {
        {"offscreen", nullptr, true},      {"dummy", nullptr, true},    {"disk", "", true},
        {"x11", nullptr, false},           {"wayland", nullptr, false}, {"pulseaudio", nullptr, false},
        {"offscreen", "offscreen", false}, {"dummy", "dummy", false},   {nullptr, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FallbackDriverShowsNothing(c.driver, c.chosen), c.refused)
            << (c.driver ? c.driver : "(none)") << " chosen " << (c.chosen ? c.chosen : "(unset)");
}

}  // namespace
