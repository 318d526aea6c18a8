// The pointer as the backends move it.
#include <gtest/gtest.h>

#include "platform/pointer/pointer.h"

namespace {

// Feeds positions on and off the screen to MoveDevicePointer and expects each axis clamped
// separately, to 0..639 and 0..199. DevicePointer is global, hence the closing reset.
TEST(Pointer, BackendPositionsOutsideTheScreenAreHeldAtItsEdge) {
    struct Case {
        int x, y;
        uint16_t expectX, expectY;
    };
    for (Case c : {Case{10, 20, 10, 20}, Case{-5, -1, 0, 0}, Case{640, 200, 639, 199}, Case{100000, -100000, 639, 0}}) {
        MoveDevicePointer(c.x, c.y);
        EXPECT_EQ(DevicePointer.position.x, c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(DevicePointer.position.y, c.expectY) << c.x << "," << c.y;
    }
    ResetDevicePointer();
}

}  // namespace
