// What a click or a held button does at a screen position.
#pragma once

// Acts on the pixel (x, y) while a button is down: saves, loads, edits the
// cell, asks to quit, or applies a panel button. True when the screen needs
// the redraw pass. Called by the editor's mouse pass.
bool ActOnPosition(int x, int y);

// The editor's click sound.
void EditorClick();
