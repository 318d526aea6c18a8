// The status panel's numbers and icons on the visible screen.
#include "play_fixture.h"
#include "gameplay/play_state.h"
#include "gameplay/prompts.h"
#include "graphics/pages.h"
#include "services/game_state.h"

namespace {

using StatusPanelTest = PlayTest;

// The numerals drawn from (x, y), 4 pixels apart, read back by colour.
std::string SmallNumeralsAt(int x, int y, int width) {
    std::string text;
    for (int i = 0; i < width; ++i) {
        int colour = PagePixels(0)[y * 320 + x + 4 * i] - SmallNumeralColour;
        text += colour >= 0 && colour <= 9 ? char('0' + colour) : '?';
    }
    return text;
}

TEST_F(StatusPanelTest, ShowsEveryPlayersFiguresInTheirColumn) {
    struct Case {
        int16_t score, energy, ammo, weapon;
        const char *scoreText, *energyText, *ammoText;
    };
    const Case cases[] = {
        {42, 5, 99, 1, "0042", "005", "99"},
        {12345, 100, 100, 4, "1234", "100", "10"},
        {0, 0, 7, 6, "0000", "000", "07"},
    };
    PlayerCount = 3;
    for (int k = 1; k <= 3; ++k) {
        Players[k].score = cases[k - 1].score;
        Players[k].energy = cases[k - 1].energy;
        Players[k].ammo = cases[k - 1].ammo;
        Players[k].weapon = cases[k - 1].weapon;
    }
    ActivePage = 0;
    DrawStatusPanel();
    EXPECT_EQ(ActivePage, 1);
    for (int k = 1; k <= 3; ++k) {
        const Case& c = cases[k - 1];
        int x0 = 13 + 72 * (k - 1);
        EXPECT_EQ(SmallNumeralsAt(x0, 184, 4), c.scoreText) << "player " << k;
        EXPECT_EQ(SmallNumeralsAt(x0, 190, 3), c.energyText) << "player " << k;
        EXPECT_EQ(ScreenPixel(x0 + 12, 190), SmallNumeralColour + 10) << "player " << k;
        EXPECT_EQ(SmallNumeralsAt(x0 + 25, 184, 2), c.ammoText) << "player " << k;
        EXPECT_EQ(ScreenPixel(x0 + 27, 190), WeaponIconColour + c.weapon) << "player " << k;
        EXPECT_EQ(ScreenPixel(x0 + 54, 194), WeaponIconColour + c.weapon) << "player " << k;
        EXPECT_EQ(ScreenPixel(x0 + 27, 195), 0) << "player " << k << ": only 5 rows of the icon";
    }
    // Nothing for a player who is not in the game.
    EXPECT_EQ(ScreenPixel(13 + 72 * 3, 184), 0);
}

// The panel picture shows a plate for each of the four players; the plates
// of players who are not in the game become the panel's plain face.
TEST_F(StatusPanelTest, ColumnsOfAbsentPlayersLookEmpty) {
    constexpr uint8_t Face = 40, Plate = 41;
    for (int players = 2; players <= 4; ++players) {
        SCOPED_TRACE(std::to_string(players) + " players");
        PlayerCount = int16_t(players);
        ActivePage = 0;
        for (int16_t y = 179; y < 200; ++y) HLine(0, 319, y, Face);
        for (int k = 1; k <= 4; ++k)
            for (int16_t y = 181; y <= 197; ++y) HLine(int16_t(1 + 72 * (k - 1)), int16_t(70 + 72 * (k - 1)), y, Plate);
        DrawStatusPanel();
        for (int k = 1; k <= 4; ++k) {
            int plateLeft = 1 + 72 * (k - 1), plates = 0;
            for (int y = 181; y <= 197; ++y)
                for (int x = plateLeft; x <= plateLeft + 69; ++x) plates += ScreenPixel(x, y) == Plate;
            if (k <= players)
                EXPECT_GT(plates, 0) << "player " << k;
            else
                EXPECT_EQ(plates, 0) << "player " << k;
        }
    }
}

}  // namespace
