#pragma once
// The level editor, entered from the main menu.
void LevelEditor();
