// What the editor draws: the level with its grid lines, the panel, the
// preview tile and the time limit.
#pragma once
#include <cstdint>

// Every cell of LevelGrid on page 2 (codes without a picture keep what the
// page held), leaving page 2 active. Called by the redraw pass.
void DrawEditorLevel();
// The cell lines on page 2 (colour 150, on the top row and left column of
// every cell) when Editor.GridLinesOn. Leaves page 2 active.
void DrawGridLines();
// The redraw pass: level, panel, lines and time limit onto the screen; fades
// the palette in on the first pass of a visit. Leaves page 1 active.
void RedrawEditor();
// The selected item's image in the cell under (x, y) over the drawn level,
// drawn on page 1 and copied onto the screen; leaves page 1 active. Called
// while the mouse is over the play area.
void ShowPreview(int x, int y);
// The drawn level (page 2) without the preview, onto the screen; the active
// page stays.
void ShowLevelPage();
// TimeLimit as three numerals on the panel (page 0); leaves page 1 active.
void DrawTimeLimit();
