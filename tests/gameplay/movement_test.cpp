// Movement: speed, walls found by colour, the wrap with its look-ahead at the
// edges, and players blocking each other.
#include "play_fixture.h"
#include "gameplay/level.h"
#include "gameplay/play_keys.h"
#include "gameplay/play_state.h"
#include "gameplay/players.h"
#include "graphics/pages.h"

namespace {

using MovementTest = PlayTest;

// A player moves by the current speed, which then grows by one up to 3: the steps are 1, 2, 3, 3
// and 3.
TEST_F(MovementTest, SpeedGrowsToThreePixelsAFrame) {
    LoadMap({});
    Place(1, 100, 100, 2, 1);
    std::vector<int> xs;
    for (int frame = 0; frame < 5; ++frame) {
        MovePlayer(1);
        xs.push_back(Players[1].x);
    }
    EXPECT_EQ(xs, (std::vector<int>{101, 103, 106, 109, 112}));
    EXPECT_EQ(Players[1].speed, 3);
}

TEST_F(MovementTest, APlayerPressingOnAWallStaysAndStartsSlowlyInAFreeDirection) {
    LoadMap({"", "", "", "", "", "", "", "", "", "", "", "", "", "...................#"});
    Place(1, 144, 104, 2, 3);  // right edge of the box at 151, the wall at 152
    // The player arrives at speed 3, but a blocked step sets the speed back to 1, and it does not
    // build up while the player keeps pressing.
    for (int frame = 0; frame < 3; ++frame) {
        MovePlayer(1);
        EXPECT_EQ(Players[1].x, 144);
        EXPECT_EQ(Players[1].speed, 1);
    }
    SteerByKey('S');
    std::vector<int> ys;
    for (int frame = 0; frame < 3; ++frame) {
        MovePlayer(1);
        ys.push_back(Players[1].y);
    }
    // The steps are 1, 2 and 3 pixels, as from a standing start.
    EXPECT_EQ(ys, (std::vector<int>{105, 107, 110}));
}

TEST_F(MovementTest, WallsAreFoundByColourNotByTheGrid) {
    LoadMap({"", "", "", "", "", "", "", "", "", "", "", "", "", "...................#"});
    // A blast has blackened the wall: its code stays, but it is open now.
    for (int y = 104; y < 112; ++y)
        for (int x = 152; x < 160; ++x) PagePixels(1)[y * 320 + x] = 0;
    Place(1, 144, 104, 2, 3);
    MovePlayer(1);
    // The box now covers x 147 to 154, which lies partly in the cell whose grid code is still a
    // wall.
    EXPECT_EQ(Players[1].x, 147);
    // And a solid pixel where the grid holds floor blocks.
    PagePixels(1)[107 * 320 + 155] = 255;
    // The next step would bring in column 155, and the box spans rows 104 to 111, so the single
    // pixel at (155, 107) is enough to stop it.
    MovePlayer(1);
    EXPECT_EQ(Players[1].x, 147);
    EXPECT_EQ(Players[1].speed, 1);
}

// Crossing an edge puts the player at the opposite end: 310 and 0 across, 168 and 0 down. The cell
// next to the landing box matters too: landing at x 0 covers 0 to 7, yet a wall in column 2, at 8
// to 15, blocks the wrap. A blocked wrap leaves the player at the edge with speed 1. From 309 at
// speed 3 one pixel leads to 310 and the next wraps to 0, where the frame's move ends.
TEST_F(MovementTest, WrapsAtTheEdgesUnlessTheFarSideIsBlocked) {
    struct Case {
        const char* what;
        int x, y, direction, speed;
        int wallColumn, wallRow;  // a wall cell, 0 for none
        int endX, endY, endSpeed;
    };
    const Case cases[] = {
        {"right, free", 310, 16, 2, 1, 0, 0, 0, 16, 2},
        {"right at speed 3 from 309", 309, 16, 2, 3, 0, 0, 0, 16, 3},
        {"right, wall in the box beyond", 310, 16, 2, 1, 1, 3, 310, 16, 1},
        {"right, wall beside the box beyond", 310, 16, 2, 1, 2, 3, 310, 16, 1},
        {"right at speed 3 from 309, blocked beyond", 309, 16, 2, 3, 1, 3, 310, 16, 1},
        {"left, free", 0, 16, 4, 1, 0, 0, 310, 16, 2},
        {"left, wall in the box beyond", 0, 16, 4, 1, 40, 3, 0, 16, 1},
        {"left, wall across the edge of the box beyond", 0, 16, 4, 1, 39, 3, 0, 16, 1},
        {"up, free", 40, 0, 1, 1, 0, 0, 40, 168, 2},
        {"up, wall in the box beyond", 40, 0, 1, 1, 6, 22, 40, 0, 1},
        {"up, wall above the box beyond", 40, 0, 1, 1, 6, 21, 40, 0, 1},
        {"down, free", 40, 168, 3, 1, 0, 0, 40, 0, 2},
        {"down, wall in the box beyond", 40, 168, 3, 1, 6, 1, 40, 168, 1},
        {"down, wall below the box beyond", 40, 168, 3, 1, 6, 2, 40, 168, 1},
    };
    for (const Case& c : cases) {
        LoadMap({});
        // Walls are found by colour, so setting the cell alone would block nothing. The level is
        // stored and loaded again to get the wall drawn.
        if (c.wallColumn) {
            Cell(c.wallColumn, c.wallRow) = 17;
            WriteLevelFile("LEVEL1.DAT", 1);
            ASSERT_FALSE(LoadLevel());
        }
        Place(1, c.x, c.y, c.direction, c.speed);
        // Keeps player 2 away from every landing box, so that only walls can block.
        Place(2, 160, 80);
        MovePlayer(1);
        EXPECT_EQ(Players[1].x, c.endX) << c.what;
        EXPECT_EQ(Players[1].y, c.endY) << c.what;
        EXPECT_EQ(Players[1].speed, c.endSpeed) << c.what;
    }
}

TEST_F(MovementTest, PlayersWalkingIntoEachOtherStopTouching) {
    struct Case {
        int offsetY;
        bool meet;
    };
    // Boxes are 8 pixels high, so offsets up to 7 either way collide, while at 8 the players pass
    // with their edges touching.
    for (Case c : {Case{0, true}, Case{4, true}, Case{-7, true}, Case{8, false}, Case{-8, false}}) {
        LoadMap({});
        Place(1, 100, 60, 2, 1);
        Place(2, 140, 60 + c.offsetY, 4, 1);
        // Twelve frames carry a free player 1 + 2 + 10 * 3 = 33 pixels, so passing players end at
        // 133 and 107. Meeting players have only 32 pixels between them to close.
        for (int frame = 0; frame < 12; ++frame) {
            MovePlayer(1);
            MovePlayer(2);
            bool overlap = Players[1].x + 7 >= Players[2].x && Players[2].x + 7 >= Players[1].x &&
                           Players[1].y + 7 >= Players[2].y && Players[2].y + 7 >= Players[1].y;
            ASSERT_FALSE(overlap) << "offset " << c.offsetY << ", frame " << frame;
        }
        if (c.meet)
            EXPECT_EQ(Players[2].x - Players[1].x, 8) << "offset " << c.offsetY;
        else
            EXPECT_GT(Players[1].x, Players[2].x) << "offset " << c.offsetY;
    }
}

TEST_F(MovementTest, DeadPlayersDoNotBlockAndStunnedOnesDoNotMove) {
    LoadMap({});
    Place(1, 100, 60, 2, 3);
    // Player 2 stands right against player 1, whose box ends at 107, so a living one would stop
    // the very first pixel.
    Place(2, 108, 60);
    Players[2].dead = 1;
    MovePlayer(1);
    EXPECT_EQ(Players[1].x, 103);

    Players[1].stunned = 1;
    MovePlayer(1);
    EXPECT_EQ(Players[1].x, 103);
}

}  // namespace
