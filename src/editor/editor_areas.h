// The clickable areas of the editor's screen and the choices the panel
// buttons make.
#pragma once
#include <cstdint>

enum class EditorAction : uint8_t {
    Save,
    Load,
    EditCell,
    Quit,
    SelectItem,       // value: the item
    SelectGroupItem,  // value: the group A item; group B selects value + 8
    SetDirection,     // value: the start direction
    SwitchGridLines,
    SetGroup,    // value: 0 group A, 1 group B
    ChangeTime,  // value: +1 or -1
    SetTileSet,  // value: the set
};

struct EditorArea {
    int16_t left, right, top, bottom;  // inclusive screen pixels
    EditorAction action;
    int16_t value;
};

// The first area, in the editor's order of checking, that holds the pixel
// (x, y); nullptr where a click does nothing.
const EditorArea* FindEditorArea(int x, int y);

// Applies the choice of a panel button to Editor and TimeLimit (the part of an
// action that neither draws nor sounds). Save, Load, EditCell and Quit change
// nothing here.
void ChooseOnPanel(const EditorArea& area);
