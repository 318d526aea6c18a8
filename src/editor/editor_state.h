// The editor's own state, made afresh on every visit, and the screen layout
// that the editor's files share.
#pragma once
#include <cstdint>

struct EditorState {
    int16_t SelectedItem = 1;    // 1..35: what a left click places
    int16_t StartDirection = 1;  // 1 up, 2 right, 3 down, 4 left
    int16_t TileSet = 1;         // 1..4: block of 18 scenery codes
    bool ItemGroup = false;      // false: group A (items 7..14), true: group B (15..22)
    bool GridLinesOn = true;
    bool PointerShown = false;  // the mouse is over the panel
    bool QuitEditor = false;
    bool FirstPass = true;  // the palette has not been faded in yet
};

extern EditorState Editor;

// Rows 0..175 hold the level, 176..178 a gap, 179..199 the panel.
constexpr int16_t CellSize = 8;
constexpr int16_t PlayAreaHeight = 176;
constexpr int16_t PanelTop = 179;
constexpr int16_t ShownRowsBottom = PanelTop - 1;  // last row copied from a page
// Button masks of ButtonsUp.
constexpr uint8_t LeftButton = 1, RightButton = 2;
// The page that holds the drawn level without the preview, and the one that
// adds the preview.
constexpr int16_t LevelPage = 2, PreviewPage = 1;
