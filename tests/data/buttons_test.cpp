// The mouse buttons drawn in the menu, about and instruction pictures lie
// inside the areas that the screens test. Button art uses its own colours
// (192..199 in the menu, 196..199 elsewhere) and nothing else does.
#include <gtest/gtest.h>
#include "game_files.h"

namespace {

struct Area {
    int X1, Y1, X2, Y2;  // screen pixels, inclusive
};

// The menu's areas in mouse units (two per column): the columns whose both
// units lie in the area.
Area MouseArea(int mx1, int mx2, int y1, int y2) { return {(mx1 + 1) / 2, y1, (mx2 - 1) / 2, y2}; }

struct ButtonCase {
    const char* Picture;
    int FirstColour;
    std::vector<Area> Areas;
};

const ButtonCase Cases[] = {
    {"MENU",
     192,
     {MouseArea(58, 274, 115, 128), MouseArea(346, 562, 115, 128), MouseArea(58, 274, 134, 147),
      MouseArea(346, 560, 134, 147), MouseArea(58, 274, 154, 166), MouseArea(346, 562, 153, 166)}},
    {"ABOUT", 196, {{252, 185, 293, 193}, {295, 185, 311, 193}}},
    {"INST01", 196, {{269, 191, 301, 199}, {303, 191, 319, 199}}},
    {"INST02", 196, {{269, 191, 301, 199}, {303, 191, 319, 199}}},
    {"INST03", 196, {{269, 191, 301, 199}, {303, 191, 319, 199}}},
    {"INST04", 196, {{303, 191, 319, 199}}},
};

}  // namespace

TEST(Buttons, LieInsideTheirMouseAreas) {
    for (const ButtonCase& c : Cases) {
        SCOPED_TRACE(c.Picture);
        datagen::Image picture = ReadPicture(c.Picture);
        ASSERT_EQ(picture.Pixels.size(), 64000u);
        std::vector<int> pixelsIn(c.Areas.size(), 0);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                int colour = datagen::GetPixel(picture, x, y);
                if (colour < c.FirstColour || colour > 199) continue;
                bool inside = false;
                for (size_t a = 0; a < c.Areas.size(); ++a) {
                    const Area& r = c.Areas[a];
                    if (x >= r.X1 && x <= r.X2 && y >= r.Y1 && y <= r.Y2) {
                        inside = true;
                        ++pixelsIn[a];
                    }
                }
                EXPECT_TRUE(inside) << "button colour at (" << x << ", " << y << ")";
                if (!inside) return;
            }
        // Each button fills most of its area.
        for (size_t a = 0; a < c.Areas.size(); ++a) {
            const Area& r = c.Areas[a];
            EXPECT_GE(pixelsIn[a], (r.X2 - r.X1 + 1) * (r.Y2 - r.Y1 + 1) / 2) << "area " << a;
        }
    }
}
