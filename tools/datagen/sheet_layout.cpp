/*
 * Computes sheet positions from image numbers, so that code writing the sheet and code cutting
 * from it agree.
 */
#include "sheet_layout.h"

namespace datagen {

Rect PlayerRect(int index) { return {8 * ((index - 1) % 8), 8 * ((index - 1) / 8), 8, 8}; }

// Codes 17..88 fill rows of 18 from y = 57: code 40 gives n = 23, hence x = 40, y = 65. The later
// codes sit in three separate strips.
Rect TileRect(int code) {
    if (code <= 88) {
        int n = code - 17;
        return {8 * (n % 18), 57 + 8 * (n / 18), 8, 8};
    }
    if (code <= 96) return {8 * (code - 89), 41, 8, 8};
    if (code <= 98) return {8 * (code - 97), 33, 8, 8};
    return {8 * (code - 99), 89, 8, 8};
}

Rect ExplosionRect(int frame) { return {8 * (frame - 1), 49, 8, 8}; }
// Stacked in reverse: weapon 6 is on top at y = 143, weapon 1 at the bottom at y = 173.
Rect WeaponIconRect(int weapon) { return {0, 143 + 6 * (6 - weapon), 28, 6}; }
Rect SmallNumeralRect(int index) { return {4 * index, 137, 4, 5}; }
Rect NumeralRect(int digit) { return {6 * digit, 127, 6, 10}; }
Rect FontRect(int index) { return {60 + 6 * (index - 1), 147, 6, 10}; }
Rect PlayerNumberRect(int player) { return {220 + 6 * (player - 1), 127, 5, 9}; }

}  // namespace datagen
