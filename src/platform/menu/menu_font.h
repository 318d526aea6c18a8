// The player's menu's own lettering: 5 x 7 capitals, figures and signs in
// cells of MenuCharWidth x MenuLineHeight pixels, drawn into a composed
// 320 x 200 picture (the game's fonts live in layers above the platform).
#pragma once
#include <cstdint>
#include <string>

constexpr int MenuCharWidth = 6;
constexpr int MenuLineHeight = 10;

// Draws text with its top left corner at (x, y) in colour (0x00RRGGBB);
// small letters are drawn as capitals, characters without a glyph as '?',
// and what falls outside the picture is left out.
void DrawMenuText(uint32_t* picture, int x, int y, const std::string& text, uint32_t colour);
