// The status panel below the play area, drawn on the visible screen.
#include "gameplay/play_state.h"
#include "gameplay/prompts.h"
#include "graphics/pages.h"
#include "services/game_state.h"
#include "services/image_sets.h"

namespace {

constexpr int SignImage = 10;  // the glyph after the energy

int16_t PanelColumn(int k) { return int16_t(13 + 72 * (k - 1)); }

}  // namespace

void DrawStatusPanel() {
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
