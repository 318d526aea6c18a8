// The colour rules the game relies on: walls are found by colour, some
// palette entries are lit or cycled by the game, and the sheet's letters are
// drawn on other pictures too.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include "datagen/art_sources.h"
#include "datagen/picture_kit.h"
#include "datagen/sheet_layout.h"
#include "game_files.h"

using datagen::Rect;

namespace {

struct Colour {
    int R, G, B;
    bool operator==(const Colour&) const = default;
};

Colour Entry(const datagen::Bytes& palette, int i) { return {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]}; }

std::set<int> ColoursIn(const datagen::Image& sheet, Rect r) {
    std::set<int> colours;
    for (int y = r.Y; y < r.Y + r.H; ++y)
        for (int x = r.X; x < r.X + r.W; ++x) colours.insert(datagen::GetPixel(sheet, x, y));
    return colours;
}

class SheetColours : public ::testing::Test {
  protected:
    datagen::Image Sheet = ReadPicture("SPRITES");
    datagen::Bytes Palette = ReadGameFile("SPRITES.PAL");
    void SetUp() override {
        ASSERT_EQ(Sheet.Pixels.size(), 64000u);
        ASSERT_EQ(Palette.size(), 768u);
    }
};

}  // namespace

TEST_F(SheetColours, FixedEntriesHaveTheirMeaning) {
    EXPECT_EQ(Entry(Palette, 0), (Colour{0, 0, 0}));
    for (int signal = 244; signal <= 247; ++signal) EXPECT_EQ(Entry(Palette, signal), (Colour{0, 0, 0})) << signal;
    // Shots must stand out on the black floor, stars and grid lines show.
    for (int shot : {1, 2, 15}) {
        Colour c = Entry(Palette, shot);
        EXPECT_GE(std::max({c.R, c.G, c.B}), 55) << shot;
        EXPECT_GE(c.R + c.G + c.B, 110) << shot;
    }
    for (int star : {57, 58, 59})
        EXPECT_GE(Entry(Palette, star).R + Entry(Palette, star).G + Entry(Palette, star).B, 30) << star;
    Colour grid = Entry(Palette, 150);
    EXPECT_GE(grid.R + grid.G + grid.B, 30);
}

// Solid means colour 200 or more: scenery that is walked over, pick-ups,
// the gem, the teleporter and explosions (drawn on the play area while the
// figures move) must have none; walls must have some.
TEST_F(SheetColours, OnlyWallsUseWallColours) {
    datagen::SheetArt art = datagen::LoadSheetArt(std::string(KELDORAN_SOURCE_DIR) + "/data");
    auto solidPixels = [&](Rect r) {
        int count = 0;
        for (int c : ColoursIn(Sheet, r)) count += c >= 200;
        return count;
    };
    int walls = 0, floors = 0;
    for (int code = 17; code <= 101; ++code) {
        SCOPED_TRACE(code);
        bool wall = art.Kinds[code] == datagen::TileKind::Wall || art.Kinds[code] == datagen::TileKind::Destructible;
        (wall ? walls : floors)++;
        if (wall)
            EXPECT_GT(solidPixels(datagen::TileRect(code)), 0);
        else
            EXPECT_EQ(solidPixels(datagen::TileRect(code)), 0);
    }
    EXPECT_GE(walls, 4 * 8 + 3);
    EXPECT_GE(floors, 4 * 3 + 10);
    for (int code : {89, 90, 91, 92, 93, 94, 95, 96, 97, 98})
        EXPECT_NE(art.Kinds[code], datagen::TileKind::Wall) << code;
    for (int frame = 1; frame <= 8; ++frame) EXPECT_EQ(solidPixels(datagen::ExplosionRect(frame)), 0) << frame;
    // A figure's only "solid" colours are its signal colour, which the game
    // never finds on the play area because figures are erased before moving.
    for (int image = 1; image <= 32; ++image) {
        int player = (image - 1) / 8 + 1;
        std::set<int> colours = ColoursIn(Sheet, datagen::PlayerRect(image));
        EXPECT_TRUE(colours.count(248 - player)) << image;
        for (int c : colours) EXPECT_TRUE(c < 200 || c == 248 - player) << image << " colour " << c;
    }
}

// The stun lights the signal colour only dimly (20, 20, 20), so the signal
// must cover much of each figure for a stunned player to be seen at a glance.
TEST_F(SheetColours, TheSignalColourCoversAThirdOfEveryFigure) {
    for (int image = 1; image <= 32; ++image) {
        int player = (image - 1) / 8 + 1;
        Rect r = datagen::PlayerRect(image);
        int figure = 0, signal = 0;
        for (int y = r.Y; y < r.Y + r.H; ++y)
            for (int x = r.X; x < r.X + r.W; ++x) {
                int c = datagen::GetPixel(Sheet, x, y);
                figure += c != 0;
                signal += c == 248 - player;
            }
        EXPECT_GE(3 * signal, figure) << "figure " << image << ": " << signal << " of " << figure;
    }
}

TEST_F(SheetColours, TheIdleDisplayCyclesOnlyTheTitle) {
    std::set<int> title = ColoursIn(Sheet, datagen::HighScoreTitleRect);
    int cycled = 0;
    for (int c = 43; c <= 53; ++c) cycled += title.count(c);
    EXPECT_GE(cycled, 8);
    for (int index = 1; index <= 36; ++index)
        for (int c : ColoursIn(Sheet, datagen::FontRect(index))) EXPECT_TRUE(c < 43 || c > 59) << index;
}

// GAMEOVER and ABOUT get the 6 x 10 letters drawn over them by the game.
TEST_F(SheetColours, LettersLookTheSameOnEveryPictureThatShowsThem) {
    std::set<int> letterColours;
    for (int index = 1; index <= 36; ++index)
        for (int c : ColoursIn(Sheet, datagen::FontRect(index))) letterColours.insert(c);
    ASSERT_GE(letterColours.size(), 3u);
    for (const char* picture : {"GAMEOVER", "ABOUT"}) {
        datagen::Bytes palette = ReadGameFile(std::string(picture) + ".PAL");
        ASSERT_EQ(palette.size(), 768u);
        for (int c : letterColours) EXPECT_EQ(Entry(palette, c), Entry(Palette, c)) << picture << " colour " << c;
    }
}

TEST(PictureColours, TheLogoUsesOnlyTheColoursTheIntroReveals) {
    datagen::Image logo = ReadPicture("LOGO");
    ASSERT_EQ(logo.Pixels.size(), 64000u);
    std::set<int> used(logo.Pixels.begin(), logo.Pixels.end());
    for (int c : used) EXPECT_TRUE(c == 0 || (c >= 2 && c <= 60)) << c;
    // Every stage adds something: 10..60, 9, 2 and 3, 4..7, 8.
    const std::vector<std::vector<int>> stages{{10, 60}, {9, 9}, {2, 3}, {4, 7}, {8, 8}};
    for (const auto& stage : stages) {
        int shown = 0;
        for (int c = stage[0]; c <= stage[1]; ++c) shown += used.count(c);
        EXPECT_GT(shown, 0) << stage[0];
    }
}

TEST(PictureColours, TheMenuDrawsTheCountSegmentsAndTheCycledColour) {
    datagen::Image menu = ReadPicture("MENU");
    ASSERT_EQ(menu.Pixels.size(), 64000u);
    std::set<int> used(menu.Pixels.begin(), menu.Pixels.end());
    for (int c = 33; c <= 39; ++c) EXPECT_TRUE(used.count(c)) << c;
    EXPECT_TRUE(used.count(24));
}

// Every figure on the menu's strip (between its two rows of wall, on black)
// has pixels at least a third as bright as white: none is lost in the dark.
TEST(PictureColours, TheMenuStripShowsEveryFigure) {
    datagen::Image menu = ReadPicture("MENU");
    datagen::Bytes palette = ReadGameFile("MENU.PAL");
    ASSERT_EQ(menu.Pixels.size(), 64000u);
    ASSERT_EQ(palette.size(), 768u);
    auto brightness = [&](int x, int y) {
        int i = datagen::GetPixel(menu, x, y);
        return 0.299 * palette[3 * i] + 0.587 * palette[3 * i + 1] + 0.114 * palette[3 * i + 2];
    };
    // Figures are the runs of columns that hold anything but black.
    double brightest = 0;
    int figures = 0;
    for (int x = 64; x <= 256; ++x) {
        double column = 0;
        for (int y = 78; x < 256 && y < 96; ++y) column = std::max(column, brightness(x, y));
        if (column > 0) {
            brightest = std::max(brightest, column);
            continue;
        }
        if (brightest == 0) continue;
        ++figures;
        EXPECT_GE(brightest, 63 / 3.0) << "the figure that ends at x = " << x;
        brightest = 0;
    }
    EXPECT_GE(figures, 7);
}

// The page that says stunned fighters turn grey and shielded ones glow blue
// shows both, in the colours the game lights them in.
TEST(PictureColours, TheControlsPageShowsTheStunAndTheShield) {
    datagen::Image page = ReadPicture("INST02");
    datagen::Bytes palette = ReadGameFile("INST02.PAL");
    ASSERT_EQ(page.Pixels.size(), 64000u);
    std::set<int> used(page.Pixels.begin(), page.Pixels.end());
    EXPECT_TRUE(used.count(datagen::StunColour));
    EXPECT_TRUE(used.count(datagen::ShieldColour));
    EXPECT_EQ(Entry(palette, datagen::StunColour), (Colour{20, 20, 20}));
    EXPECT_EQ(Entry(palette, datagen::ShieldColour), (Colour{0, 0, 55}));
}
