// Shots: firing, direct hits of every weapon, walls, blasts and impacts.
#include "play_fixture.h"
#include "gameplay/level.h"
#include "gameplay/play_state.h"
#include "gameplay/players.h"
#include "gameplay/shots.h"
#include "graphics/pages.h"
#include "platform/display.h"
#include "services/game_state.h"

namespace {

using ShotTest = PlayTest;

// Moves the shots until none is left (or a frame limit is reached).
void MoveShotsToTheEnd() {
    // The limit of 200 frames keeps a shot that never ends from hanging the test. Slots are
    // counted from 1 to MaxShots.
    for (int frame = 0; frame < 200; ++frame) {
        bool any = false;
        for (int s = 1; s <= MaxShots; ++s) any = any || ShotTable[s].active;
        if (!any) return;
        MoveShots();
    }
}

TEST_F(ShotTest, AShotStartsBeforeTheMiddleOfTheBoxFront) {
    struct Case {
        int direction, x, y;
    };
    // The shot starts one pixel outside the player's 8 x 8 box and three pixels along its front.
    // For the box at (80, 50), facing right gives x = 80 + 8 and y = 50 + 3, facing left x = 80 -
    // 1.
    for (Case c : {Case{1, 83, 49}, Case{2, 88, 53}, Case{3, 83, 58}, Case{4, 79, 53}}) {
        ClearShots();
        Place(1, 80, 50, c.direction);
        FireShot(1);
        ASSERT_TRUE(ShotTable[1].active) << "direction " << c.direction;
        EXPECT_EQ(ShotTable[1].x, c.x) << "direction " << c.direction;
        EXPECT_EQ(ShotTable[1].y, c.y) << "direction " << c.direction;
        EXPECT_EQ(ShotTable[1].direction, c.direction);
        EXPECT_EQ(ShotTable[1].owner, 1);
    }
}

TEST_F(ShotTest, NoShotWhenStunnedDeadEmptyOrEverySlotIsBusy) {
    struct Case {
        const char* what;
        uint8_t stunned, dead;
        int16_t ammo;
        bool slotsBusy, fires;
    };
    const Case cases[] = {
        {"ready", 0, 0, 5, false, true},    {"stunned", 1, 0, 5, false, false},       {"dead", 0, 1, 5, false, false},
        {"no ammo", 0, 0, 0, false, false}, {"all slots busy", 0, 0, 5, true, false},
    };
    for (const Case& c : cases) {
        ClearShots();
        // With every slot taken the number of active shots can't show a refused shot, as it stays
        // at MaxShots; there the missing firing sample is the proof.
        for (int s = 1; s <= MaxShots && c.slotsBusy; ++s) ShotTable[s].active = 1;
        Place(1, 80, 50, 2);
        Players[1].weapon = 3;
        Players[1].ammo = c.ammo;
        Players[1].stunned = c.stunned;
        Players[1].dead = c.dead;
        // Samples of the set-up or an earlier case are dropped here, so the later call returns
        // only what FireShot played.
        TakeSamples();
        FireShot(1);
        int active = 0;
        for (int s = 1; s <= MaxShots; ++s) active += ShotTable[s].active;
        EXPECT_EQ(active, c.slotsBusy ? MaxShots : c.fires ? 1 : 0) << c.what;
        EXPECT_EQ(TakeSamples(), c.fires ? std::vector<std::string>{"3 G3.AFS"} : std::vector<std::string>{}) << c.what;
    }
}

TEST_F(ShotTest, EachWeaponsDirectHit) {
    struct Case {
        int16_t kind;
        int16_t energy;
        uint8_t shielded;
        int16_t energyAfter;
        int16_t ownerScore;
        uint8_t stunned;
        std::vector<std::string> samples;
    };
    // Kinds 1, 2 and 3 take 5, 10 and 20 energy, and kind 4 stuns without harm. Kind 5 takes 45
    // twice and scores 70 twice, so 100 falls to 10 for 140 points; a player with only 45 dies at
    // the first 45 and brings 70. Energy ends at 0, not below. A shielded player loses nothing,
    // brings no score and leaves only the firing sample.
    const Case cases[] = {
        {1, 100, 0, 95, 10, 0, {"3 G1.AFS", "2 H1.AFS"}},
        {1, 50, 0, 45, 10, 0, {"3 G1.AFS", "2 H1.AFS"}},
        {1, 5, 0, 0, 0, 0, {"3 G1.AFS", "2 H1.AFS", "2 M12.AFS"}},
        {2, 100, 0, 90, 20, 0, {"3 G2.AFS", "2 H1.AFS"}},
        {2, 10, 0, 0, 20, 0, {"3 G2.AFS", "2 H1.AFS", "2 M12.AFS"}},
        {3, 100, 0, 80, 40, 0, {"3 G3.AFS", "2 H1.AFS"}},
        {4, 100, 0, 100, 25, 1, {"3 G4.AFS", "2 M5.AFS"}},
        {5, 100, 0, 10, 140, 0, {"3 G5.AFS", "2 H2.AFS"}},
        {5, 45, 0, 0, 70, 0, {"3 G5.AFS", "2 H2.AFS", "2 M12.AFS"}},
        {6, 100, 0, 0, 160, 0, {"3 G6.AFS", "2 H3.AFS", "1 H3.AFS"}},
        {3, 100, 1, 100, 0, 0, {"3 G3.AFS"}},
        {6, 100, 1, 100, 0, 0, {"3 G6.AFS"}},
    };
    for (const Case& c : cases) {
        std::string what = "kind " + std::to_string(c.kind) + ", energy " + std::to_string(c.energy) +
                           (c.shielded ? ", shielded" : "");
        LoadMap({});
        ClearShots();
        Place(1, 16, 16, 2);
        // Player 2 starts with speed 2, so a speed of 0 afterwards shows that death or the stun
        // stopped him. He stands 104 pixels from player 1, who must keep his full energy even when
        // kinds 5 and 6 burst.
        Place(2, 120, 16, 1, 2);
        Players[1].weapon = c.kind;
        Players[2].energy = c.energy;
        Players[2].shielded = c.shielded;
        WhiteFlash = YellowFlash = 0;
        TakeSamples();
        FireShot(1);
        MoveShotsToTheEnd();
        EXPECT_EQ(Players[2].energy, c.energyAfter) << what;
        EXPECT_EQ(Players[2].dead, c.energyAfter == 0) << what;
        if (c.energyAfter == 0) {
            EXPECT_EQ(Players[2].deathFrame, 1) << what;
            EXPECT_EQ(Players[2].speed, 0) << what;
        }
        EXPECT_EQ(Players[1].score, c.ownerScore) << what;
        EXPECT_EQ(Players[1].energy, 100) << what;
        EXPECT_EQ(Players[2].stunned, c.stunned) << what;
        if (c.stunned) {
            EXPECT_EQ(Players[2].stunTimer, 80) << what;
            EXPECT_EQ(Players[2].speed, 0) << what;
        }
        EXPECT_EQ(TakeSamples(), c.samples) << what;
        // The flashes belong to the bursts of kinds 5 and 6. A shield must stop the shot without
        // one, so both counters stay at 0 in the shielded cases.
        EXPECT_EQ(YellowFlash, c.kind == 5 && !c.shielded ? 9 : 0) << what;
        EXPECT_EQ(WhiteFlash, c.kind == 6 && !c.shielded ? 63 : 0) << what;
    }
}

TEST_F(ShotTest, TheBigBlastDamagesEveryoneInRangeAndItsOwnerScoresForEach) {
    // The fixture starts with two players; the third and fourth need both the higher count and a
    // call of Place to take part.
    PlayerCount = 4;
    LoadMap({});
    Place(1, 16, 16, 2);
    Place(2, 120, 16);
    Place(3, 120, 60);  // within 60 pixels of the shot's head
    Place(4, 250, 16);  // out of range
    Players[1].weapon = 6;
    FireShot(1);
    MoveShotsToTheEnd();
    EXPECT_TRUE(Players[2].dead);
    EXPECT_TRUE(Players[3].dead);
    EXPECT_EQ(Players[4].energy, 100);
    EXPECT_EQ(Players[1].score, 160 + 160);
}

TEST_F(ShotTest, AShotWrapsAroundTheOpenRowAndHitsItsOwner) {
    LoadMap({});
    Place(1, 16, 16, 2);
    // Player 2 leaves the row of the shot, where the fixture had put him at (200, 16). The shot
    // then passes the right edge, comes back on the left and reaches its owner from behind: 100 -
    // 5 energy, and 10 points for hitting himself.
    Place(2, 200, 100);
    FireShot(1);
    MoveShotsToTheEnd();
    EXPECT_EQ(Players[1].energy, 95);
    EXPECT_EQ(Players[1].score, 10);
}

TEST_F(ShotTest, ABlastSparesTheShieldedAndHitsItsOwner) {
    PlayerCount = 4;
    LoadMap({});
    Place(1, 100, 96);   // the owner, inside
    Place(2, 110, 100);  // shielded, inside
    Players[2].shielded = 1;
    Place(3, 104, 110);  // inside, at the line 11 rows down
    Place(4, 140, 100);  // outside: 20 pixels from the middle at its left edge
    // Middle (120, 100), radius 20, damage 45, fired by player 1. On the middle row the disc spans
    // x 100 to 139, so player 1's box starting at 100 is inside and player 4's starting at 140 is
    // just outside. The owner scores 70 for himself and 70 for player 3, nothing for the shielded
    // player.
    Blast(120, 100, 20, 45, 1);
    EXPECT_EQ(Players[1].energy, 55);
    EXPECT_EQ(Players[2].energy, 100);
    EXPECT_EQ(Players[3].energy, 55);
    EXPECT_EQ(Players[4].energy, 100);
    EXPECT_EQ(Players[1].score, 140);

    // With 30 energy left a damage of 45 kills and leaves 0, not -15. Player 1 goes from 55 to 10,
    // and player 2 now owns the blast: his shield keeps him unhurt but does not stop him from
    // scoring.
    Players[3].energy = 30;
    Blast(120, 100, 20, 45, 2);
    EXPECT_TRUE(Players[3].dead);
    EXPECT_EQ(Players[3].energy, 0);
    EXPECT_EQ(Players[1].energy, 10);
    EXPECT_EQ(Players[2].score, 2 * 70);  // also for the player who died
}

TEST_F(ShotTest, ABlastOpensWallsAndRedrawsPickupsAndTeleporters) {
    // The filled rows 13 to 17 cover y 96 to 135 and the ten columns x 0 to 79. The blast at (36,
    // 116) is therefore centred in the teleporter's cell, column 5, row 15, with the pickup above
    // it and the destructible wall below.
    LoadMap({"", "", "", "", "", "", "", "", "", "", "", "", "##########", "####E#####", "####T#####", "####D#####",
             "##########"});
    Blast(36, 116, 20, 45, 1);
    EXPECT_EQ(PlayPixel(44, 116), 0);  // the middle row
    EXPECT_EQ(PlayPixel(16, 116), 0);  // h = 20 on the middle row: 16..55
    EXPECT_EQ(PlayPixel(56, 116), WallColour);
    EXPECT_EQ(PlayPixel(36, 97), 0);  // i = 20: h = 0, pixels 35 and 36
    EXPECT_EQ(PlayPixel(37, 97), WallColour);
    EXPECT_EQ(PlayPixel(36, 96), WallColour);     // outside the disc
    EXPECT_TRUE(CellShows(5, 14, PickupColour));  // redrawn
    EXPECT_TRUE(CellShows(5, 15, TeleporterColour));
    EXPECT_TRUE(CellShows(5, 16, 0));  // a destructible wall stays black
    EXPECT_EQ(Cell(5, 16), 99);
    EXPECT_EQ(Cell(3, 14), 17);         // walls keep their codes
    // The box covers x 28 to 35, half of it over a cell that still has wall code 17. It is free
    // because solidity goes by the colours on the page, and the blast has painted that wall black.
    EXPECT_FALSE(BoxBlocked(28, 112));  // and are open
}

TEST_F(ShotTest, DestructibleWallsFallToSomeWeapons) {
    struct Case {
        int16_t kind;
        bool breaks;
    };
    for (Case c : {Case{1, false}, Case{2, true}, Case{3, true}, Case{4, false}, Case{5, true}, Case{6, true}}) {
        LoadMap({"", "", ".........D"});
        ClearShots();
        ClearImpacts();
        Place(1, 16, 16, 2);
        // Player 2 is moved off the row so that the shot meets the wall at column 10, x 72 to 79,
        // and not a player.
        Place(2, 200, 100);
        Players[1].weapon = c.kind;
        FireShot(1);
        TakeSamples();
        MoveShotsToTheEnd();
        std::string what = "kind " + std::to_string(c.kind);
        EXPECT_EQ(Cell(10, 3), c.breaks ? 0 : 99) << what;
        // A broken wall starts an impact in the first free slot. Its counter still stands at the
        // starting value 8, because MoveShotsToTheEnd never calls AdvanceImpacts.
        EXPECT_EQ(ImpactTable[1].counter, c.breaks ? 8 : 0) << what;
        if (c.breaks) {
            EXPECT_TRUE(CellShows(10, 3, 0)) << what;
            std::vector<std::string> samples = TakeSamples();
            EXPECT_EQ(samples.back(), "2 H2.AFS") << what;
        } else {
            EXPECT_TRUE(CellShows(10, 3, DestructibleColour)) << what;
        }
    }
}

TEST_F(ShotTest, AShotEndsOnAWallAndAKindFiveShotBurstsThere) {
    // The wall begins at x 32, nine pixels from the last column of player 1's box at x 23. A wall,
    // unlike a destructible one, keeps its code when the shot ends on it.
    LoadMap({"", "", "....#"});
    Place(1, 16, 16, 2);
    Place(2, 200, 100);
    Players[1].weapon = 5;
    FireShot(1);
    TakeSamples();
    MoveShotsToTheEnd();
    EXPECT_EQ(Cell(5, 3), 17);
    EXPECT_EQ(Players[1].energy, 55);  // the burst at (32, 19) reaches back to him
    EXPECT_EQ(Players[1].score, 70);
    EXPECT_EQ(YellowFlash, 9);
    EXPECT_EQ(TakeSamples(), (std::vector<std::string>{"2 H2.AFS"}));
}

TEST_F(ShotTest, ImpactsShowEightFramesThenAnEmptyCellAndAFullTableDropsTheNewOne) {
    LoadMap({});
    StartImpact(3, 4);
    for (int frame = 1; frame <= 8; ++frame) {
        AdvanceImpacts();
        // The first seven calls leave the colours 91 to 97 in the cell; the eighth paints it black
        // and brings the counter to 0, which frees the slot.
        EXPECT_TRUE(CellShows(3, 4, frame < 8 ? ExplosionColour + frame : 0)) << "frame " << frame;
    }
    EXPECT_EQ(ImpactTable[1].counter, 0);

    for (int i = 1; i <= MaxImpacts; ++i) StartImpact(i, 1);
    TakeSamples();
    // With the table full the new impact still plays its sample, but no slot may take its
    // position: slot i keeps x = 8 * (i - 1).
    StartImpact(20, 20);
    EXPECT_EQ(TakeSamples(), (std::vector<std::string>{"2 H2.AFS"}));
    for (int i = 1; i <= MaxImpacts; ++i) EXPECT_EQ(ImpactTable[i].x, 8 * (i - 1));
}

TEST_F(ShotTest, ShotsAreDrawnOverTheirBackgroundAndGiveItBackEvenAtTheEdges) {
    struct Case {
        int16_t kind, direction, x, y;
        std::vector<std::pair<int, int>> pixels;
        uint8_t colour;
    };
    // Each case lists the pixels that remain after clipping. Kind 3 is three pixels long, trailing
    // behind its head: moving down at (7, 1) it shows y 1 and 0, and the third pixel, at y -1, is
    // left out rather than written before the page.
    const Case cases[] = {
        {1, 2, 319, 178, {{319, 178}}, 15},
        {2, 2, 0, 0, {{0, 0}}, 2},
        {2, 2, 1, 5, {{1, 5}, {0, 5}}, 2},
        {3, 3, 7, 1, {{7, 1}, {7, 0}}, 1},
        {3, 1, 50, 177, {{50, 177}, {50, 178}, {50, 179}}, 1},
        {2, 4, 318, 9, {{318, 9}, {319, 9}}, 2},
        {4, 1, 319, 178, {{319, 178}, {319, 179}}, 1},
        {6, 3, 100, 60, {{100, 60}, {101, 60}, {100, 61}, {101, 61}}, 1},
    };
    for (const Case& c : cases) {
        uint8_t* page = PagePixels(1);
        // Neighbouring pixels get different values, so a background saved or restored one pixel
        // off shows up in the final comparison.
        for (int i = 0; i < 64000; ++i) page[i] = uint8_t(i * 7 % 199);
        std::vector<uint8_t> before(page, page + 64000);
        ClearShots();
        ShotTable[1] = Shot{1, c.x, c.y, Direction(c.direction), 0, 1, c.kind, 0, 0, {}};
        // A second shot on the same spot: erased in reverse, both give back the original.
        ShotTable[2] = ShotTable[1];
        DrawShots();
        std::string what = "kind " + std::to_string(c.kind) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
        for (auto [x, y] : c.pixels) EXPECT_EQ(PlayPixel(x, y), c.colour) << what;
        int changed = 0;
        for (int i = 0; i < 64000; ++i) changed += page[i] != before[i];
        // The count is only an upper limit, since a background pixel may already have the colour
        // of the shot. It catches pixels drawn outside the listed ones, such as a tail carried
        // over to the next row.
        EXPECT_LE(changed, int(c.pixels.size())) << what;
        EraseShots();
        EXPECT_TRUE(std::equal(before.begin(), before.end(), page)) << what;
    }
}

}  // namespace
