// What lies under a player: pick-ups, the gem and teleporters.
#include "play_fixture.h"
#include "gameplay/level.h"
#include "gameplay/play_area.h"
#include "gameplay/play_state.h"
#include "gameplay/players.h"
#include "graphics/pages.h"
#include "platform/display.h"
#include "services/image_sets.h"

namespace {

using PickupTest = PlayTest;

// Row 3 holds the pick-up at column 5: a player placed at (32, 16) stands on it.
constexpr int PickupX = 32, PickupY = 16, PickupColumn = 5, PickupRow = 3;

// Energy is capped, so 80 becomes 100 and not 130. At full energy the pick-up is still used up and
// heard.
TEST_F(PickupTest, EnergyAddsFiftyUpToAHundredAndAlwaysSounds) {
    struct Case {
        int16_t before, after;
    };
    for (Case c : {Case{80, 100}, Case{100, 100}, Case{30, 80}, Case{50, 100}}) {
        LoadMap({"", "", "....E"});
        Place(1, PickupX, PickupY);
        Players[1].energy = c.before;
        // Throws away the samples noted so far, so that the next call returns only what this
        // pick-up plays.
        TakeSamples();
        TakePickups(1);
        EXPECT_EQ(Players[1].energy, c.after) << "from " << c.before;
        EXPECT_EQ(TakeSamples(), (std::vector<std::string>{"1 M2.AFS"})) << "from " << c.before;
        EXPECT_EQ(Cell(PickupColumn, PickupRow), 0);
        EXPECT_TRUE(CellShows(PickupColumn, PickupRow, 0));
    }
}

TEST_F(PickupTest, WeaponPickupsGiveTheirWeaponOrAddShots) {
    struct Case {
        char pickup;
        int16_t weapon, ammo;
        int16_t weaponAfter, ammoAfter;
    };
    // Each row gives the pick-up, the weapon and ammo held, then both afterwards. A different
    // weapon replaces the held one and its ammo: 2 over weapon 3 gives 10 shots. The same weapon
    // adds to what is left: 4 + 10 = 14. Weapon 1 stays at 99 in either case.
    const Case cases[] = {
        {'2', 2, 4, 2, 14}, {'2', 3, 4, 2, 10}, {'3', 1, 99, 3, 5}, {'3', 3, 5, 3, 10},
        {'4', 1, 99, 4, 1}, {'4', 4, 1, 4, 2},  {'5', 2, 7, 5, 3},  {'5', 5, 3, 5, 6},
        {'6', 1, 99, 6, 1}, {'6', 6, 1, 6, 2},  {'1', 4, 1, 1, 99}, {'1', 1, 99, 1, 99},
    };
    for (const Case& c : cases) {
        // An array, not a pointer to the literal, because the question mark at index 4, which is
        // column 5, is overwritten.
        char row[] = "....?";
        row[4] = c.pickup;
        LoadMap({"", "", row});
        Place(1, PickupX, PickupY);
        Players[1].weapon = c.weapon;
        Players[1].ammo = c.ammo;
        TakePickups(1);
        EXPECT_EQ(Players[1].weapon, c.weaponAfter) << c.pickup << " over weapon " << c.weapon;
        EXPECT_EQ(Players[1].ammo, c.ammoAfter) << c.pickup << " over weapon " << c.weapon;
        EXPECT_EQ(Cell(PickupColumn, PickupRow), 0);
    }
}

TEST_F(PickupTest, ShieldLastsAHundredAndSeventyThreeFramesInTheSignalColour) {
    LoadMap({"", "", "....S"});
    Place(1, PickupX, PickupY);
    TakePickups(1);
    EXPECT_EQ(TakeSamples(), (std::vector<std::string>{"1 M4.AFS"}));
    EXPECT_EQ(Players[1].shielded, 1);
    // Each ApplyPlayerPalette call uses up one frame of the shield. The 173rd call ends it, so the
    // colour is checked only up to frame 172 and must be black after the loop.
    for (int frame = 1; frame <= 173; ++frame) {
        ASSERT_EQ(Players[1].shielded, 1) << "frame " << frame;
        ApplyPlayerPalette(ShieldSignal);
        if (frame < 173) {
            // The table holds three bytes a colour, so entry 247 starts at byte 741.
            const uint8_t* entry = DisplayDac() + 3 * 247;
            ASSERT_EQ(std::vector<int>(entry, entry + 3), (std::vector<int>{0, 0, 55})) << "frame " << frame;
        }
    }
    EXPECT_EQ(Players[1].shielded, 0);
    const uint8_t* entry = DisplayDac() + 3 * 247;
    EXPECT_EQ(std::vector<int>(entry, entry + 3), (std::vector<int>{0, 0, 0}));
}

TEST_F(PickupTest, StunShowsInTheSignalColourOfItsPlayer) {
    Players[2].stunned = 1;
    // Two frames are the shortest stun that shows both sides: the first call leaves one frame and
    // lights the colour, the second reaches 0, blackens it and ends the stun.
    Players[2].stunTimer = 2;
    ApplyPlayerPalette(StunSignal);
    const uint8_t* entry = DisplayDac() + 3 * 246;
    EXPECT_EQ(std::vector<int>(entry, entry + 3), (std::vector<int>{20, 20, 20}));
    ApplyPlayerPalette(StunSignal);
    // Reads through the pointer taken before the second call, which works only because it points
    // into the live table and not at a copy.
    EXPECT_EQ(std::vector<int>(entry, entry + 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Players[2].stunned, 0);
    EXPECT_EQ(Players[2].stunTimer, 0);
}

TEST_F(PickupTest, TheShownGemScoresAndTheNextOneIsARemainingPlace) {
    LoadMap({"", "", "....G....G....G"});
    ASSERT_EQ(GemCount, 3);
    // Replaces whichever gem the level start chose, so that place 1 is a gem that is present but
    // not shown. Standing on it must neither score nor remove it.
    CurrentGem = 2;
    Place(1, 32, 16);  // on gem place 1, which is not shown
    TakePickups(1);
    EXPECT_EQ(Players[1].score, 0);
    EXPECT_EQ(GemList[1].present, 1);

    Place(1, 72, 16);  // on gem place 2
    // The gem is drawn by hand, once before and once after the switch to page 0, so that the
    // checks below can see it wiped from the level page and from the screen.
    DrawCellImage(10, 3, TileImages[81]);
    ActivePage = 0;
    PutImage(72, 16, 8, 8, TileImages[81]);
    TakeSamples();
    TakePickups(1);
    EXPECT_EQ(Players[1].score, 200);
    EXPECT_EQ(GemList[2].present, 0);
    EXPECT_EQ(TakeSamples(), (std::vector<std::string>{"1 M7.AFS"}));
    EXPECT_TRUE(CellShows(10, 3, 0));
    EXPECT_EQ(ScreenPixel(75, 19), 0);
    // Either remaining place may come next, so the test accepts both and follows CurrentGem from
    // here on.
    EXPECT_TRUE(CurrentGem == 1 || CurrentGem == 3);
    EXPECT_TRUE(AnyGemPresent());

    for (int left = 2; left > 0; --left) {
        // Turns the gem's column back into pixels, column 15 into 112. All three gems lie in row
        // 3, so y stays 16.
        Place(1, 8 * (GemList[CurrentGem].column - 1), 16);
        int16_t score = Players[1].score;
        TakePickups(1);
        EXPECT_EQ(Players[1].score, score + 200);
    }
    EXPECT_FALSE(AnyGemPresent());
}

TEST_F(PickupTest, TeleportersLeadToTheFirstFreeOneInReadingOrder) {
    // A at (5, 3), B at (20, 3), C at (10, 10).
    struct Case {
        const char* what;
        int enterColumn, enterRow;
        int occupiedColumn, occupiedRow;  // player 2 stands there (0: elsewhere)
        bool occupantDead;
        int toColumn, toRow;
    };
    // The search runs row by row and skips the teleporter being entered: A comes first, then B in
    // the same row, then C in row 10. From B with A occupied it therefore goes on to C.
    const Case cases[] = {
        {"A leads to B", 5, 3, 0, 0, false, 20, 3},
        {"B leads to A", 20, 3, 0, 0, false, 5, 3},
        {"C leads to A", 10, 10, 0, 0, false, 5, 3},
        {"B with A occupied leads to C", 20, 3, 5, 3, false, 10, 10},
        {"C with A occupied leads to B", 10, 10, 5, 3, false, 20, 3},
        {"a dead player does not occupy A", 20, 3, 5, 3, true, 5, 3},
    };
    for (const Case& c : cases) {
        LoadMap({"", "", "....T..............T", "", "", "", "", "", "", ".........T"});
        // The occupant stands 3 pixels to the right of the cell's edge: at A it covers x 35 to 42.
        // Covering a teleporter partly must already count as occupying it.
        Place(2, c.occupiedColumn ? 8 * (c.occupiedColumn - 1) + 3 : 200,
              c.occupiedColumn ? 8 * (c.occupiedRow - 1) : 100);
        Players[2].dead = c.occupantDead;
        // Enters at speed 3, so that the speed of 0 checked below shows that the jump stops the
        // player.
        Place(1, 8 * (c.enterColumn - 1), 8 * (c.enterRow - 1), 2, 3);
        TakeSamples();
        TakePickups(1);
        EXPECT_EQ(Players[1].x, 8 * (c.toColumn - 1)) << c.what;
        EXPECT_EQ(Players[1].y, 8 * (c.toRow - 1)) << c.what;
        EXPECT_EQ(Players[1].speed, 0) << c.what;
        EXPECT_EQ(Players[1].teleportLock, 1) << c.what;
        EXPECT_EQ(TakeSamples(), (std::vector<std::string>{"2 M6.AFS"})) << c.what;
    }
}

TEST_F(PickupTest, TheTeleportLockHoldsUntilEveryTeleporterCellIsLeft) {
    LoadMap({"", "", "....T..............T"});
    Place(1, 32, 16, 2, 1);
    TakePickups(1);
    ASSERT_EQ(Players[1].x, 152);
    // The player now stands on the other teleporter, and without the lock this call would send it
    // straight back to 32.
    TakePickups(1);
    EXPECT_EQ(Players[1].x, 152);  // not sent back

    Players[1].x = 156;  // half on the teleporter still
    ReleaseTeleportLocks();
    EXPECT_EQ(Players[1].teleportLock, 1);
    // The teleporter cell covers x 152 to 159, so 160 is the first position where the box no
    // longer touches it.
    Players[1].x = 160;
    ReleaseTeleportLocks();
    EXPECT_EQ(Players[1].teleportLock, 0);

    // With the lock released, stepping onto the same teleporter works again.
    Players[1].x = 152;
    TakePickups(1);
    EXPECT_EQ(Players[1].x, 32);
}

// With no second teleporter there is no jump, and none of its side effects either: the speed
// stays, no lock is set and nothing is played.
TEST_F(PickupTest, ALoneTeleporterLeadsNowhere) {
    LoadMap({"", "", "....T"});
    Place(1, PickupX, PickupY, 2, 2);
    TakePickups(1);
    EXPECT_EQ(Players[1].x, PickupX);
    EXPECT_EQ(Players[1].speed, 2);
    EXPECT_EQ(Players[1].teleportLock, 0);
    EXPECT_TRUE(TakeSamples().empty());
}

}  // namespace
