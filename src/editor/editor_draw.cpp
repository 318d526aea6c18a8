/*
 * Builds the editor's screen from layers. The level and its lines are kept on LevelPage, which is
 * copied to the visible page 0; the preview goes onto a second copy, so following the mouse never
 * spoils the drawn level. The panel is drawn directly on page 0, below the rows that are copied.
 */
#include "editor/editor_draw.h"
#include "editor/editor_items.h"
#include "editor/editor_state.h"
#include "gameplay/level.h"
#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/mouse.h"
#include "services/image_sets.h"

namespace {

constexpr uint8_t GridLineColour = 150;
// Rows 179..199: the panel starts at PanelTop and ends with the screen.
constexpr int16_t PanelHeight = 21;
constexpr int16_t TimeX = 223, TimeY = 190, TimeWidth = 3;

}  // namespace

void DrawEditorLevel() {
    ActivePage = LevelPage;
    for (int row = 1; row <= GridRows; ++row)
        for (int column = 1; column <= GridColumns; ++column)
            if (const uint8_t* image = CellImage(Cell(column, row)))
                PutImage(int16_t(CellSize * (column - 1)), int16_t(CellSize * (row - 1)), CellSize, CellSize, image);
}

void DrawGridLines() {
    // Set before the early return, so that page 2 is active afterwards whether or not lines are
    // drawn.
    ActivePage = LevelPage;
    if (!Editor.GridLinesOn) return;
    for (int16_t x = 0; x < CellSize * GridColumns; x += CellSize) VLine(x, 0, PlayAreaHeight - 1, GridLineColour);
    for (int16_t y = 0; y < PlayAreaHeight; y += CellSize) HLine(0, 319, y, GridLineColour);
}

// Stops at row 178, which leaves the panel on page 0 untouched.
void ShowLevelPage() { CopyRect(LevelPage, 0, 0, 319, ShownRowsBottom, 0, 0, 0); }

void DrawTimeLimit() { DrawSmallNumber(TimeX, TimeY, TimeLimit, TimeWidth); }

void RedrawEditor() {
    if (Editor.PointerShown) HidePointer();
    DrawEditorLevel();
    // The panel goes to the screen page; DrawGridLines then switches back to page 2. The lines
    // must come after the tiles, which would otherwise be drawn over them, and before the copy to
    // the screen.
    ActivePage = 0;
    PutImage(0, PanelTop, 320, PanelHeight, EditorPanelImage);
    DrawGridLines();
    ShowLevelPage();
    DrawTimeLimit();
    // The palette is black on entry, so fading in only now reveals a finished screen.
    if (Editor.FirstPass) {
        FadeInPalette("SPRITES");
        Editor.FirstPass = false;
    }
    if (Editor.PointerShown) ShowPointer();
}

// Starting from a fresh copy of the level page removes the previous preview. The position is
// rounded down to its cell: (100, 50) puts the image at (96, 48).
void ShowPreview(int x, int y) {
    CopyPage(LevelPage, PreviewPage);
    ActivePage = PreviewPage;
    const int16_t code = ItemCode(Editor.SelectedItem, Editor.StartDirection, Editor.TileSet);
    PutImage(int16_t(x - x % CellSize), int16_t(y - y % CellSize), CellSize, CellSize, CellImage(code));
    CopyRect(PreviewPage, 0, 0, 319, ShownRowsBottom, 0, 0, 0);
}
