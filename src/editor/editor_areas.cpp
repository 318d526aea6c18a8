/*
 * Holds the screen layout as a table and applies what its entries stand for. FindEditorArea maps a
 * pixel to an entry, and ChooseOnPanel takes that entry and changes the shared Editor state or
 * TimeLimit by its action and value. Neither draws or plays anything, so the caller has to show
 * the result.
 */
#include "editor/editor_areas.h"
#include <algorithm>
#include <iterator>
#include "editor/editor_state.h"
#include "gameplay/level.h"

namespace {

constexpr int16_t MinTimeLimit = 1, MaxTimeLimit = 200;

using enum EditorAction;

// Checked in this order; the areas do not overlap.
constexpr EditorArea Areas[] = {
    {272, 290, 190, 196, Save, 0},
    {272, 290, 182, 188, Load, 0},
    {0, 319, 0, PlayAreaHeight - 1, EditCell, 0},
    {292, 316, 182, 196, Quit, 0},
    {173, 179, 182, 188, SelectItem, 1},
    {181, 187, 182, 188, SelectItem, 2},
    {173, 179, 190, 196, SelectItem, 3},
    {181, 187, 190, 196, SelectItem, 4},
    {191, 197, 182, 188, SetDirection, 1},
    {199, 205, 182, 188, SetDirection, 3},
    {191, 197, 190, 196, SetDirection, 4},
    {199, 205, 190, 196, SetDirection, 2},
    {242, 266, 182, 196, SwitchGridLines, 0},
    {109, 115, 182, 188, SetGroup, 0},
    {109, 115, 190, 196, SetGroup, 1},
    {49, 54, 190, 196, SelectItem, 5},
    {49, 54, 181, 188, SelectItem, 6},
    {65, 71, 190, 196, SelectGroupItem, 7},
    {57, 63, 190, 196, SelectGroupItem, 8},
    {57, 63, 181, 188, SelectGroupItem, 9},
    {65, 71, 181, 188, SelectGroupItem, 10},
    {73, 79, 190, 196, SelectGroupItem, 11},
    {73, 79, 181, 188, SelectGroupItem, 12},
    {81, 87, 181, 188, SelectGroupItem, 13},
    {81, 87, 190, 196, SelectGroupItem, 14},
    {121, 127, 182, 188, SelectItem, 26},
    {121, 127, 190, 196, SelectItem, 27},
    {129, 135, 182, 188, SelectItem, 29},
    {129, 135, 190, 196, SelectItem, 30},
    {137, 143, 182, 188, SelectItem, 28},
    {137, 143, 190, 196, SelectItem, 23},
    {145, 151, 182, 188, SelectItem, 32},
    {153, 159, 182, 188, SelectItem, 31},
    {145, 151, 190, 196, SelectItem, 24},
    {153, 159, 190, 196, SelectItem, 33},
    {161, 167, 190, 196, SelectItem, 34},
    {161, 167, 182, 188, SelectItem, 35},
    {211, 217, 182, 188, ChangeTime, 1},
    {211, 217, 190, 196, ChangeTime, -1},
    {91, 97, 182, 188, SetTileSet, 1},
    {99, 105, 182, 188, SetTileSet, 2},
    {91, 97, 190, 196, SetTileSet, 3},
    {99, 105, 190, 196, SetTileSet, 4},
};

// The switchable buttons keep their place when the group changes: group B's
// item is group A's plus 8.
constexpr int16_t GroupStep = 8;
// Group B's range follows from these as 7 + 8 = 15 to 14 + 8 = 22, directly after group A's, so an
// item belongs to one group at most.
constexpr int16_t GroupAFirst = 7, GroupALast = 14;

}  // namespace

// Both ends of an area count. Pixel (175, 185) lies in 173..179 by 182..188 and selects item 1,
// while (180, 185) falls in the gap between two buttons and gives nullptr. The result points into
// the constant table, so it stays valid and must not be freed.
const EditorArea* FindEditorArea(int x, int y) {
    auto holds = [x, y](const EditorArea& area) {
        return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
    };
    const EditorArea* found = std::find_if(std::begin(Areas), std::end(Areas), holds);
    return found == std::end(Areas) ? nullptr : found;
}

void ChooseOnPanel(const EditorArea& area) {
    // A reference, so the assignments to item below write straight into the editor's state.
    int16_t& item = Editor.SelectedItem;
    switch (area.action) {
    case SelectItem: item = area.value; break;
    // The table stores the group A item: the button with value 9 selects 9 in group A and 17 in
    // group B.
    case SelectGroupItem: item = int16_t(area.value + (Editor.ItemGroup ? GroupStep : 0)); break;
    case SetDirection: Editor.StartDirection = area.value; break;
    case SwitchGridLines: Editor.GridLinesOn = !Editor.GridLinesOn; break;
    case SetGroup:
        // The selected item moves along with the group, so that it stays on the same button: item
        // 10 becomes 18 in group B and 10 again in group A. Pressing the active group once more
        // changes nothing, because each test looks for items of the other group only. Items
        // outside 7..22 are left alone.
        Editor.ItemGroup = area.value != 0;
        if (!Editor.ItemGroup && item >= GroupAFirst + GroupStep && item <= GroupALast + GroupStep)
            item = int16_t(item - GroupStep);
        if (Editor.ItemGroup && item >= GroupAFirst && item <= GroupALast) item = int16_t(item + GroupStep);
        break;
    // At 200 the + button leaves 200, and at 1 the - button leaves 1. A loaded 250 goes to 249
    // with - but straight to 200 with +; a loaded 0 becomes 1 with either.
    case ChangeTime:
        // Each button only guards its own end: a loaded time above 200 steps down
        // one at a time.
        TimeLimit = area.value > 0 ? std::min<int16_t>(int16_t(TimeLimit + 1), MaxTimeLimit)
                                   : std::max<int16_t>(int16_t(TimeLimit - 1), MinTimeLimit);
        break;
    case SetTileSet: Editor.TileSet = area.value; break;
    // ActOnPosition handles these four before it gets here. Naming them instead of using a default
    // lets a compiler that checks enum switches point out an action added later.
    case Save:
    case Load:
    case EditCell:
    case Quit: break;
    }
}
