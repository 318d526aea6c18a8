// LoadLevel: what a stored level becomes on page 1, in the gem list and in
// the players' start values.
#include "play_fixture.h"
#include "gameplay/level.h"
#include "gameplay/play_state.h"
#include "graphics/pages.h"

namespace {

using LoadLevelTest = PlayTest;

TEST_F(LoadLevelTest, StartCellsPlaceThePlayersAndALaterOneWins) {
    for (int k = 1; k <= 4; ++k) Place(k, 100 + 10 * k, 100);
    LoadMap({});
    Cell(3, 2) = 2;     // player 1 facing right
    Cell(7, 5) = 3;     // player 1 again, facing down: this one counts
    Cell(40, 22) = 16;  // player 4 facing left
    WriteLevelFile("LEVEL1.DAT", 1);
    ASSERT_FALSE(LoadLevel());
    EXPECT_EQ(Players[1].x, 48);
    EXPECT_EQ(Players[1].y, 32);
    EXPECT_EQ(Players[1].direction, 3);
    EXPECT_EQ(Players[4].x, 312);
    EXPECT_EQ(Players[4].y, 168);
    EXPECT_EQ(Players[4].direction, 4);
    EXPECT_EQ(Players[2].x, 120);  // no start cell: the default stays
    EXPECT_EQ(Players[2].y, 100);
    EXPECT_EQ(Cell(7, 5), 3);  // start codes stay in the grid
    EXPECT_TRUE(CellShows(7, 5, 0));
}

TEST_F(LoadLevelTest, DrawsTilesAndLeavesCodesWithoutMeaningAlone) {
    ActivePage = 1;
    for (int i = 0; i < 64000; ++i) PagePixels(1)[i] = 77;
    LoadMap({"#DTE6x"});
    EXPECT_TRUE(CellShows(1, 1, WallColour));
    EXPECT_TRUE(CellShows(2, 1, DestructibleColour));
    EXPECT_TRUE(CellShows(3, 1, TeleporterColour));
    EXPECT_TRUE(CellShows(4, 1, PickupColour));
    EXPECT_TRUE(CellShows(5, 1, PickupColour + 94 - 89));
    EXPECT_TRUE(CellShows(6, 1, 0));  // the page was cleared; 120 draws nothing
    EXPECT_EQ(Cell(6, 1), 120);
    EXPECT_TRUE(CellShows(7, 1, 0));
}

TEST_F(LoadLevelTest, GemPlacesBecomeFloorAndJoinTheListInReadingOrder) {
    LoadMap({"....G", "G"});
    ASSERT_EQ(GemCount, 2);
    EXPECT_EQ(GemList[1].column, 5);
    EXPECT_EQ(GemList[1].row, 1);
    EXPECT_EQ(GemList[2].column, 1);
    EXPECT_EQ(GemList[2].row, 2);
    EXPECT_EQ(GemList[1].present, 1);
    EXPECT_EQ(GemList[3].present, 0);
    EXPECT_EQ(Cell(5, 1), 0);
    EXPECT_TRUE(CellShows(5, 1, 0));

    LoadMap({"GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG", "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG"});
    EXPECT_EQ(GemCount, MaxGems);
    EXPECT_EQ(GemList[MaxGems].column, 10);
    EXPECT_EQ(GemList[MaxGems].row, 2);
    EXPECT_EQ(Cell(40, 2), 0);

    LoadMap({"#"});
    EXPECT_EQ(GemCount, 0);
    EXPECT_FALSE(AnyGemPresent());
}

TEST_F(LoadLevelTest, AMissingLevelFailsWithTheAreaCleared) {
    LoadMap({"#"});
    LevelNumber = 2;
    EXPECT_TRUE(LoadLevel());
    EXPECT_TRUE(CellShows(1, 1, 0));
    EpisodeNumber = 7;
    LevelNumber = 1;
    EXPECT_TRUE(LoadLevel());
}

}  // namespace
