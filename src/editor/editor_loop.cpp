#include <algorithm>
#include <initializer_list>
#include "editor/editor.h"
#include "editor/editor_actions.h"
#include "editor/editor_draw.h"
#include "editor/editor_state.h"
#include "gameplay/level.h"
#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/mouse.h"
#include "platform/idle.h"
#include "services/screen_steps.h"

EditorState Editor;

namespace {

constexpr int16_t NewLevelTime = 60;
// From this row down a click acts only once the left button is released.
constexpr int ReleaseRow = 178;

void EnterEditor() {
    ActivePage = 0;
    ClearPage();
    // Black until the first redraw fades the palette in.
    BlackenDac();
    Editor = EditorState{};
    TimeLimit = NewLevelTime;
    for (int row = 1; row <= GridRows; ++row)
        for (int column = 1; column <= GridColumns; ++column) Cell(column, row) = 0;
    for (int16_t page : {0, 1, 2}) {
        ActivePage = page;
        ClearPage();
    }
}

// Over the play area the preview tile stands in for the pointer; over the
// panel the pointer shows and the level is shown without the preview.
void FollowMouse(int x, int y) {
    if (y < PlayAreaHeight) {
        if (Editor.PointerShown) {
            Editor.PointerShown = false;
            HidePointer();
        }
        ShowPreview(x, y);
    } else if (!Editor.PointerShown) {
        ShowLevelPage();
        Editor.PointerShown = true;
        ShowPointer();
    }
    ActivePage = 0;
}

// One pass: follow the mouse, then act when a button is down. True when the
// action needs the redraw pass.
bool MousePass() {
    // Paced to the display so that the loop never burns a core; the preview
    // still moves on every refresh.
    WaitRetrace();
    const int x = std::min(MouseX() / 2, 319);
    const int y = std::min<int>(MouseY(), 199);
    FollowMouse(x, y);
    if (ButtonsUp(LeftButton) && ButtonsUp(RightButton)) return false;
    // Panel buttons act once per left click; a held right button repeats them.
    if (y >= ReleaseRow)
        while (!ButtonsUp(LeftButton)) PlatformIdle();
    return ActOnPosition(x, y);
}

}  // namespace

void LevelEditor() {
    EnterEditor();
    RedrawEditor();
    while (!Editor.QuitEditor)
        if (MousePass()) RedrawEditor();
    if (Editor.PointerShown) HidePointer();
    FadeOut();
}
