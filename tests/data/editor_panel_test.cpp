// Every button of the level editor's panel is drawn over exactly the area
// the editor tests, so what a click does is where it looks to be.
#include <gtest/gtest.h>
#include "datagen/sheet_colours.h"
#include "datagen/sheet_layout.h"
#include "game_files.h"

namespace {

struct Area {
    int X1, Y1, X2, Y2;  // screen pixels, inclusive
    const char* What;
};

const Area Areas[] = {
    {272, 190, 290, 196, "save"},        {272, 182, 290, 188, "load"},        {292, 182, 316, 196, "quit"},
    {173, 182, 179, 188, "player 1"},    {181, 182, 187, 188, "player 2"},    {173, 190, 179, 196, "player 3"},
    {181, 190, 187, 196, "player 4"},    {191, 182, 197, 188, "up"},          {199, 182, 205, 188, "down"},
    {191, 190, 197, 196, "left"},        {199, 190, 205, 196, "right"},       {242, 182, 266, 196, "grid"},
    {109, 182, 115, 188, "group A"},     {109, 190, 115, 196, "group B"},     {49, 190, 54, 196, "tile 1"},
    {49, 181, 54, 188, "tile 2"},        {65, 190, 71, 196, "tile 3"},        {57, 190, 63, 196, "tile 4"},
    {57, 181, 63, 188, "tile 5"},        {65, 181, 71, 188, "tile 6"},        {73, 190, 79, 196, "tile 7"},
    {73, 181, 79, 188, "tile 8"},        {81, 181, 87, 188, "tile 9"},        {81, 190, 87, 196, "tile 10"},
    {121, 182, 127, 188, "rifle"},       {121, 190, 127, 196, "laser"},       {129, 182, 135, 188, "grenades"},
    {129, 190, 135, 196, "stunner"},     {137, 182, 143, 188, "rocket"},      {137, 190, 143, 196, "energy"},
    {145, 182, 151, 188, "teleporter"},  {153, 182, 159, 188, "gem"},         {145, 190, 151, 196, "shield"},
    {153, 190, 159, 196, "breakable 1"}, {161, 190, 167, 196, "breakable 2"}, {161, 182, 167, 188, "breakable 3"},
    {211, 182, 217, 188, "time up"},     {211, 190, 217, 196, "time down"},   {91, 182, 97, 188, "set 1"},
    {99, 182, 105, 188, "set 2"},        {91, 190, 97, 196, "set 3"},         {99, 190, 105, 196, "set 4"},
};

}  // namespace

TEST(EditorPanel, ButtonsCoverTheirAreas) {
    datagen::Image sheet = ReadPicture("SPRITES");
    ASSERT_EQ(sheet.Pixels.size(), 64000u);
    auto at = [&](int x, int y) { return datagen::GetPixel(sheet, x, y - 179 + datagen::EditorPanelRect.Y); };
    // The panel's own background shows nowhere inside a button.
    const int background[] = {datagen::sheet::Steel(4), datagen::sheet::Steel(1)};
    for (const Area& a : Areas)
        for (int y = a.Y1; y <= a.Y2; ++y)
            for (int x = a.X1; x <= a.X2; ++x)
                for (int b : background) ASSERT_NE(at(x, y), b) << a.What << " at (" << x << ", " << y << ")";
    // The time limit is drawn at (223, 190) on the read-out's own back.
    for (int x = 223; x < 235; ++x) EXPECT_EQ(at(x, 192), datagen::sheet::LcdBack);
}
