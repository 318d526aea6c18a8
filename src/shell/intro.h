// The logo sequence that the start-up plays before the main menu.
#pragma once

// Called by GameMain with ActivePage = 1; leaves the screen faded out and the
// intro music stopped and freed. Esc during the first stage skips the rest.
void PlayIntro();
