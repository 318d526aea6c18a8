#include "panels.h"

#include "draw.h"
#include "sheet_colours.h"
#include "sheet_layout.h"
#include "sheet_text.h"

namespace datagen {

using namespace sheet;

// Panel coordinates are relative to its top-left corner (0, 179 on screen);
// the read-outs sit where the play loop draws its numbers.
void DrawStatusPanel(Image& sheet, const Assets& assets) {
    Image panel = MakeImage(StatusPanelRect.W, StatusPanelRect.H);
    BevelBox(panel, 0, 0, 319, 20, Steel(9), Steel(5), Steel(1));
    FillRect(panel, 1, 1, 318, 1, Steel(7));
    for (int player = 1; player <= 4; ++player) {
        int x0 = 13 + 72 * (player - 1);
        // The player's plate: figure, score and energy wells, ammo and weapon.
        BevelBox(panel, x0 - 12, 2, x0 + 57, 18, Steel(3), Steel(4), Steel(8), true);
        Image figure = assets.Art.Players[8 * (player - 1) + 5];
        FillRect(panel, x0 - 11, 5, x0 - 2, 15, Black);
        Blit(panel, x0 - 10, 6, figure);
        FillRect(panel, x0 - 11, 4, x0 - 2, 4, PlayerLight(player));
        FillRect(panel, x0 - 11, 16, x0 - 2, 16, static_cast<uint8_t>(PlayerLight(player) + 2));
        BevelBox(panel, x0 - 1, 4, x0 + 16, 10, Steel(1), LcdBack, Steel(7));
        BevelBox(panel, x0 - 1, 10, x0 + 16, 16, Steel(1), LcdBack, Steel(7));
        BevelBox(panel, x0 + 24, 4, x0 + 33, 10, Steel(1), LcdBack, Steel(7));
        BevelBox(panel, x0 + 26, 10, x0 + 55, 16, Steel(1), Black, Steel(7));
        // Read-outs as the game shows them at the start of a level.
        for (int i = 0; i < 4; ++i) Blit(panel, x0 + 4 * i, 5, SmallReadoutGlyph(assets, '0', LcdDim, LcdBack));
        for (int i = 0; i < 3; ++i)
            Blit(panel, x0 + 4 * i, 11, SmallReadoutGlyph(assets, i == 0 ? '1' : '0', LcdDim, LcdBack));
        Blit(panel, x0 + 12, 11, SmallReadoutGlyph(assets, '%', LcdDim, LcdBack));
        for (int i = 0; i < 2; ++i) Blit(panel, x0 + 25 + 4 * i, 5, SmallReadoutGlyph(assets, '9', LcdDim, LcdBack));
        DrawString(panel, assets.Tiny, x0 + 36, 5, "AMMO", {{Steel(10)}, Steel(2)});
    }
    // Time: a clock beside the amber read-out at (295, 185).
    BevelBox(panel, 293, 4, 314, 16, Steel(1), LcdBack, Steel(8));
    FillCircle(panel, 288, 10, 3, Steel(10));
    FillCircle(panel, 288, 10, 2, Slate);
    PutPixel(panel, 288, 9, AmberInk);
    PutPixel(panel, 288, 10, AmberInk);
    PutPixel(panel, 289, 10, AmberInk);
    Blit(sheet, StatusPanelRect.X, StatusPanelRect.Y, panel);
}

}  // namespace datagen
