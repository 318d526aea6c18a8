/*
 * Shows the final scores over the game-over picture with a sample and music, waits for a key, then
 * fades out and goes on to the high-score update.
 */
#include "shell/high_scores.h"

#include <string>

#include "gameplay/play_state.h"
#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/keycodes.h"
#include "platform/idle.h"
#include "services/frame_clock.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "services/screen_steps.h"
#include "services/sounds.h"

void ShowGameOver() {
    ShowPictureInBlack("GAMEOVER");
    ActivePage = 0;
    for (int p = 1; p <= PlayerCount; ++p) {
        // Players count from 1 and stand 12 lines apart: player 1 at 137, player 2 at 149. The
        // text is drawn before the palette fades in, so it appears together with the picture.
        DrawText(120, int16_t(125 + 12 * p), ("PLAYER " + std::to_string(p)).c_str());
        DrawText(190, int16_t(125 + 12 * p), std::to_string(Players[p].score).c_str());
    }
    FadeInPalette("GAMEOVER");
    PlayScratchSample("M1.AFS", 35);
    ModuleRecord* module = StartMusic("DEAD.AFM");
    Delay(200);
    ActivePage = 0;
    DrawText(127, 189, "Press a key");
    DiscardKeys();
    while (!KeyPressed()) PlatformIdle();  // the key is left for the next screen
    EndMusic(module);
    FadeOut();
    ClearPage();
    UpdateHighScores();
}
