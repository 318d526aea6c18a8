// The status panel and the prompts of play. All draw on the screen (page 0).
#pragma once

// The panel's numbers and icons; leave page 1 active.
void DrawStatusPanel();
void DrawWeaponPanel();
// Leaves page 0 active; the level start sets the page it draws on.
void AskEpisode();
// Overlay the screen, keeping it on page 2 meanwhile; leave page 1 active.
void ShowReadyPrompts();
bool ConfirmQuit();  // true to quit
// Clears both pages, loads the picture on page 1 and copies it to the screen;
// leaves page 1 active.
void ShowEpisodeComplete();
