// The status panel below the play area, drawn on the visible screen.
#include "gameplay/play_state.h"
#include "gameplay/prompts.h"
#include "graphics/pages.h"
#include "services/game_state.h"
#include "services/image_sets.h"

namespace {

constexpr int SignImage = 10;  // the glyph after the energy

int16_t PanelColumn(int k) { return int16_t(13 + 72 * (k - 1)); }

// The plate of a player who is not in the game is covered with the panel's
// plain face, as found between the first two plates, so that it reads as
// empty rather than as a player with no score.
void CoverAbsentPlates() {
    ActivePage = 0;
    uint8_t face = GetPixel(uint16_t(PanelColumn(1) + 58), 190);
    for (int k = PlayerCount + 1; k <= 4; ++k)
        for (int16_t y = 181; y <= 197; ++y) HLine(int16_t(PanelColumn(k) - 12), int16_t(PanelColumn(k) + 57), y, face);
}

}  // namespace

void DrawStatusPanel() {
    CoverAbsentPlates();
    for (int k = 1; k <= PlayerCount; ++k) {
        int16_t x0 = PanelColumn(k);
        DrawSmallNumber(x0, 184, Players[k].score, 4);
        DrawSmallNumber(x0, 190, Players[k].energy, 3);
        ActivePage = 0;
        PutImage(int16_t(x0 + 12), 190, 4, 5, SmallNumeralImages[SignImage]);
    }
    DrawWeaponPanel();
}

void DrawWeaponPanel() {
    for (int k = 1; k <= PlayerCount; ++k) {
        int16_t x0 = PanelColumn(k);
        DrawSmallNumber(int16_t(x0 + 25), 184, Players[k].ammo, 2);
        ActivePage = 0;
        int16_t weapon = Players[k].weapon;
        // The top 5 of the icon's 6 rows.
        if (weapon >= 1 && weapon <= 6) PutImage(int16_t(x0 + 27), 190, 28, 5, WeaponIcons[weapon]);
    }
    ActivePage = 1;
}
