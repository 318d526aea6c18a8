/*
 * Turns a pixel with a button down into an editor action. FindEditorArea names the area;
 * transfers, cell edits and quitting are handled here, while the remaining actions click and go to
 * ChooseOnPanel, which changes only Editor and TimeLimit. The result tells the mouse pass whether
 * the level picture must be drawn again.
 */
#include "editor/editor_actions.h"
#include <string>
#include "editor/editor_areas.h"
#include "editor/editor_draw.h"
#include "editor/editor_items.h"
#include "editor/editor_state.h"
#include "editor/failed_save.h"
#include "editor/level_slot_prompt.h"
#include "gameplay/level.h"
#include "gameplay/prompts.h"
#include "input/mouse.h"
#include "services/sounds.h"
#include "sound/kit.h"

namespace {

constexpr int16_t FirstSlot = 1, LastSlot = 20;

enum class SlotTransfer { Save, Load };

// The prompt hands back 0 for an empty entry, so pressing Enter at once ends here with the refusal
// sound and no file touched. ActOnPosition still returns true, and the redraw that follows wipes
// the prompt off the screen.
void TransferLevel(SlotTransfer transfer) {
    std::string name;
    int16_t number = 0;
    AskLevelSlot(name, number);
    if (number < FirstSlot || number > LastSlot) {
        PlaySampleAndWait("M10.AFS");
        return;
    }
    if (transfer == SlotTransfer::Save) {
        if (int error = WriteLevelFile(name.c_str(), number)) KeepUnsavedLevel(name, number, error);
    } else {
        // A missing file or slot is not reported: the redraw shows what was read.
        (void)ReadLevelFile(name.c_str(), number);
    }
}

void EditCell(int x, int y) {
    const bool rightPressed = !ButtonsUp(RightButton);
    // Cell counts from 1: pixel (319, 175) gives column 319 / 8 + 1 = 40 and row 175 / 8 + 1 = 22,
    // the last cell. The right button wins when both are down.
    Cell(x / CellSize + 1, y / CellSize + 1) =
        rightPressed ? 0 : ItemCode(Editor.SelectedItem, Editor.StartDirection, Editor.TileSet);
}

void AskToQuit() {
    EditorClick();
    // Hidden and shown again only when it was showing, so that the calls stay paired; PointerShown
    // itself keeps its value.
    if (Editor.PointerShown) HidePointer();
    if (ConfirmQuit()) Editor.QuitEditor = true;
    if (Editor.PointerShown) ShowPointer();
}

}  // namespace

void EditorClick() { PlaySample(3, GameSample("M11.AFS")); }

bool ActOnPosition(int x, int y) {
    const EditorArea* area = FindEditorArea(x, y);
    if (area == nullptr) return false;
    switch (area->action) {
    case EditorAction::Save: TransferLevel(SlotTransfer::Save); return true;
    case EditorAction::Load: TransferLevel(SlotTransfer::Load); return true;
    case EditorAction::EditCell: EditCell(x, y); return true;
    case EditorAction::Quit: AskToQuit(); return false;
    default: break;
    }
    EditorClick();
    ChooseOnPanel(*area);
    if (area->action == EditorAction::ChangeTime) {
        if (Editor.PointerShown) HidePointer();
        DrawTimeLimit();
        if (Editor.PointerShown) ShowPointer();
    }
    // Of the panel choices only the grid lines alter the level picture. The others take effect at
    // the next preview or placed cell, and the time was drawn just above.
    return area->action == EditorAction::SwitchGridLines;
}
