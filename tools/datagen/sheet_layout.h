// Where every image lies on the sprite sheet: the rectangles the game cuts.
#pragma once

namespace datagen {

struct Rect {
    int X = 0, Y = 0, W = 0, H = 0;
};

Rect PlayerRect(int index);         // 1..32: 8 (p - 1) + 2 (d - 1) + f
Rect TileRect(int code);            // 17..101
Rect ExplosionRect(int frame);      // 1..8
Rect WeaponIconRect(int weapon);    // 1..6, 28 x 6
Rect SmallNumeralRect(int index);   // 0..10, 4 x 5
Rect NumeralRect(int digit);        // 0..9, 6 x 10
Rect FontRect(int index);           // 1..36: A..Z, 0..9
Rect PlayerNumberRect(int player);  // 1..4, 5 x 9

constexpr Rect StatusPanelRect{0, 179, 320, 21};
constexpr Rect EditorPanelRect{0, 105, 320, 21};
constexpr Rect PlayerLabelRect{60, 127, 35, 9};
constexpr Rect PlayerPromptRect{110, 127, 107, 9};
constexpr Rect ConfirmBannerRect{60, 137, 182, 9};
constexpr Rect HighScoreTitleRect{97, 0, 159, 28};

constexpr int WallColourThreshold = 200;

}  // namespace datagen
