// What the panel buttons select and which tile code each item places.
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "editor/editor_areas.h"
#include "editor/editor_items.h"
#include "editor/editor_state.h"
#include "gameplay/level.h"
#include "services/image_sets.h"

namespace {

struct ItemCase {
    int16_t item, direction, tileSet, code;
};

TEST(ItemCode, PlacesTheCodeOfEveryKindOfItem) {
    // Players 1 to 4 give 4 * (item - 1) + direction, so item 3 facing 2 is 10. Items 5 to 22 give
    // item + 12 plus 18 for each set after the first, so item 16 in set 3 is 28 + 36 = 64. From
    // item 23 on it is item + 66, whatever the set. The direction counts for players only, as {5,
    // 3, 2, 35} shows.
    const ItemCase cases[] = {
        {1, 1, 1, 1},  {1, 4, 3, 4},   {2, 4, 1, 8},   {3, 2, 1, 10},  {4, 4, 1, 16},  {5, 1, 1, 17},  {22, 1, 1, 34},
        {5, 3, 2, 35}, {16, 1, 3, 64}, {22, 1, 4, 88}, {23, 1, 1, 89}, {25, 1, 1, 91}, {28, 2, 4, 94}, {35, 1, 1, 101},
    };
    for (const ItemCase& c : cases)
        EXPECT_EQ(ItemCode(c.item, c.direction, c.tileSet), c.code)
            << "item " << c.item << " direction " << c.direction << " set " << c.tileSet;
}

TEST(CellImage, ShowsStartCellsAsTheirPlayerAndTilesByCode) {
    // Code 0 is the empty cell. Start codes 1 to 16 use every second player image, 2 * code - 1,
    // so code 8 shows image 15. Tiles from 17 on use code - 16, so 97 shows image 81.
    EXPECT_EQ(CellImage(0), BlankTile);
    EXPECT_EQ(CellImage(1), PlayerImages[1]);
    EXPECT_EQ(CellImage(8), PlayerImages[15]);  // player 2 facing left
    EXPECT_EQ(CellImage(16), PlayerImages[31]);
    EXPECT_EQ(CellImage(17), TileImages[1]);
    EXPECT_EQ(CellImage(97), TileImages[81]);  // the gem place shows its gem
    EXPECT_EQ(CellImage(101), TileImages[85]);
    // Values just outside 0..101 and further off have no image and must give null, not a read
    // beyond the tables.
    for (int16_t code : {-1, 102, 120, 255}) EXPECT_EQ(CellImage(code), nullptr) << code;
}

// Screen pixels of a click, in the order they are made.
using Clicks = std::vector<std::pair<int, int>>;

// A start state and time, the clicks made on them, and what must be selected afterwards. The field
// code is what ItemCode makes of the final item, direction and set together.
struct PanelCase {
    const char* name;
    EditorState start;
    int16_t startTime;
    Clicks clicks;
    int16_t item, code, time;
};

// Builds a state as if earlier clicks had led to it; the direction and the grid lines keep their
// defaults.
EditorState WithItem(int16_t item, bool groupB = false, int16_t tileSet = 1) {
    EditorState state;
    state.SelectedItem = item;
    state.ItemGroup = groupB;
    state.TileSet = tileSet;
    return state;
}

// Applies each click as the mouse pass does for a panel button.
void ClickPanel(const Clicks& clicks) {
    for (auto [x, y] : clicks) {
        const EditorArea* area = FindEditorArea(x, y);
        // A click that hits no area ends this helper only, so the caller still runs its own checks
        // after the failure is reported.
        ASSERT_NE(area, nullptr) << x << "," << y;
        ChooseOnPanel(*area);
    }
}

TEST(PanelButtons, SelectItemsDirectionsSetsGroupsAndTime) {
    // Groups A and B share buttons whose items lie 8 apart, so item 9 becomes 17 when B is chosen
    // and 9 again on the way back, while fixed items such as 6 stay. Time moves by 1 within
    // 1..200: a loaded 250 goes down to 249 but up to 200, and a loaded 0 goes up to 1.
    const PanelCase cases[] = {
        {"start values place player 1 facing up", {}, 60, {}, 1, 1, 60},
        {"set 3 group B, lower left switchable button", WithItem(1, true), 60, {{91, 190}, {57, 190}}, 16, 64, 60},
        {"the same button's far corner", WithItem(1, true, 3), 60, {{63, 196}}, 16, 64, 60},
        {"group A to B moves item 9 to 17", WithItem(9), 60, {{109, 190}}, 17, 29, 60},
        {"and back to A returns it to 9", WithItem(9), 60, {{109, 190}, {109, 182}}, 9, 21, 60},
        {"group B on a fixed item keeps it", WithItem(6), 60, {{109, 196}}, 6, 18, 60},
        {"group A on a group A item keeps it", WithItem(14), 60, {{115, 188}}, 14, 26, 60},
        {"switchable button in group B", WithItem(1, true), 60, {{73, 181}}, 20, 32, 60},
        {"player 2 facing left", {}, 60, {{181, 182}, {191, 190}}, 2, 8, 60},
        {"player 4 facing right", {}, 60, {{199, 196}, {187, 196}}, 4, 14, 60},
        {"player 3 facing down, direction first", {}, 60, {{205, 188}, {173, 190}}, 3, 11, 60},
        {"item 6's button starts a row higher", {}, 60, {{49, 181}}, 6, 18, 60},
        {"item 5 with set 4", {}, 60, {{105, 196}, {54, 190}}, 5, 71, 60},
        {"teleporter", {}, 60, {{145, 182}}, 32, 98, 60},
        {"weapon 4 pick-up", {}, 60, {{135, 196}}, 30, 96, 60},
        {"gem place", {}, 60, {{159, 182}}, 31, 97, 60},
        {"destructible wall", {}, 60, {{161, 182}}, 35, 101, 60},
        {"energy", {}, 60, {{137, 190}}, 23, 89, 60},
        {"time up", {}, 60, {{211, 182}, {217, 188}}, 1, 1, 62},
        {"time up stops at 200", {}, 199, {{211, 182}, {211, 182}}, 1, 1, 200},
        {"time down stops at 1", {}, 2, {{211, 190}, {217, 196}}, 1, 1, 1},
        {"a loaded time above 200 steps down", {}, 250, {{211, 190}}, 1, 1, 249},
        {"a loaded time above 200 steps up to 200", {}, 250, {{211, 182}}, 1, 1, 200},
        {"a loaded time 0 steps up to 1", {}, 0, {{211, 182}}, 1, 1, 1},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor state and the time limit are globals, so both are set anew for each case;
        // otherwise one case's clicks would leak into the next.
        Editor = c.start;
        TimeLimit = c.startTime;
        ClickPanel(c.clicks);
        EXPECT_EQ(Editor.SelectedItem, c.item);
        // Computed from all three choices, so a click that changed the wrong one shows up even
        // when the item is right.
        EXPECT_EQ(ItemCode(Editor.SelectedItem, Editor.StartDirection, Editor.TileSet), c.code);
        EXPECT_EQ(TimeLimit, c.time);
    }
}

TEST(PanelButtons, GridLineButtonSwitchesBothWays) {
    // Grid lines are on by default, so the first click must turn them off. The second hits another
    // corner of the same button and must turn them on again.
    Editor = EditorState{};
    ClickPanel({{242, 182}});
    EXPECT_FALSE(Editor.GridLinesOn);
    ClickPanel({{266, 196}});
    EXPECT_TRUE(Editor.GridLinesOn);
}

// For a pixel in a gap the action is just a filler and is not compared.
struct AreaCase {
    int x, y;
    bool found;
    EditorAction action;
};

TEST(FindEditorArea, PlayAreaPanelButtonsAndTheGaps) {
    // The pixels sit on edges, where a bound wrong by one shows: the play area ends at 319, 175,
    // and Load still answers at y 188 and Save from 190, with 189 belonging to neither.
    const AreaCase cases[] = {
        {0, 0, true, EditorAction::EditCell},
        {319, 175, true, EditorAction::EditCell},
        {100, 176, false, {}},  // between the play area and the panel
        {100, 177, false, {}},
        {292, 177, false, {}},
        {272, 190, true, EditorAction::Save},
        {290, 196, true, EditorAction::Save},
        {272, 188, true, EditorAction::Load},
        {280, 189, false, {}},  // between Load and Save
        {291, 185, false, {}},  // between Load and Quit
        {292, 182, true, EditorAction::Quit},
        {316, 196, true, EditorAction::Quit},
        {317, 190, false, {}},
        {56, 190, false, {}},   // between items 5 and 8
        {57, 180, false, {}},   // above item 9
        {211, 189, false, {}},  // between the time buttons
        {220, 190, false, {}},  // the time display
        {0, 199, false, {}},
    };
    for (const AreaCase& c : cases) {
        const EditorArea* area = FindEditorArea(c.x, c.y);
        EXPECT_EQ(area != nullptr, c.found) << c.x << "," << c.y;
        // Skips the gaps, and keeps a missing area, already reported above, from being read
        // through a null pointer.
        if (area != nullptr && c.found) {
            EXPECT_EQ(area->action, c.action) << c.x << "," << c.y;
        }
    }
}

}  // namespace
