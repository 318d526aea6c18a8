// Palette indices of the sprite sheet that the drawing code uses (their
// colours are in data/palettes/sprites.txt).
#pragma once
#include <cstdint>

namespace datagen::sheet {

constexpr uint8_t Black = 0, White = 15;
constexpr uint8_t Grey0 = 3;      // 3..14 dark to light grey
constexpr uint8_t FontRow0 = 16;  // 16..23, one per glyph row
constexpr uint8_t FontShadow = 24;
constexpr uint8_t LcdBack = 25, LcdInk = 26, LcdDim = 27;
constexpr uint8_t AmberInk = 28, AmberMid = 29, AmberDark = 30, Slate = 31;
constexpr uint8_t Steel0 = 32;      // 32..42 dark to light
constexpr uint8_t TitleFirst = 43;  // 43..52 cycled
constexpr uint8_t TitleOutline = 54, TitleShadow = 55, TitleRim = 56;
constexpr uint8_t PlayerColours = 60;  // 6 per player: light main dark skin visor boots
constexpr uint8_t Red = 84, DarkRed = 85;
constexpr uint8_t GridLine = 150;
constexpr uint8_t LightGreen = 170, LightRed = 171, LightAmber = 172, LightCyan = 173;
constexpr uint8_t DimGreen = 174, DimRed = 175;

inline uint8_t Steel(int level) { return static_cast<uint8_t>(Steel0 + level); }  // 0..10
inline uint8_t Grey(int level) { return static_cast<uint8_t>(Grey0 + level); }    // 0..11
inline uint8_t PlayerLight(int player) { return static_cast<uint8_t>(PlayerColours + 6 * (player - 1)); }

}  // namespace datagen::sheet
