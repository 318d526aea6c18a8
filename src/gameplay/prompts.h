// The status panel and the prompts of play.
#pragma once

void DrawStatusPanel();
void DrawWeaponPanel();
void AskEpisode();
void ShowReadyPrompts();
bool ConfirmQuit();          // true to quit
void ShowEpisodeComplete();
