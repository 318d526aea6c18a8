// The prompts of a game. They draw on the visible screen, keep a copy of it on
// page 2 while they overlay it, and leave page 1 active for the play loop.
#include "gameplay/prompts.h"

#include <string>

#include "gameplay/play_keys.h"
#include "gameplay/play_state.h"
#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/keycodes.h"
#include "platform/key_owners.h"
#include "platform/pads.h"
#include "platform/trace.h"
#include "services/frame_clock.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "services/screen_steps.h"

namespace {
constexpr int16_t SavedScreenPage = 2;
}  // namespace

void AskEpisode() {
    ActivePage = 0;
    EpisodeNumber = 1;
    DrawText(94, 50, "TYPE NUMBER OF EPISODE");
    do {
        uint8_t c = ReadKeyRaw();
        EpisodeNumber = int16_t(c >= '0' && c <= '9' ? c - '0' : 0);
    } while (EpisodeNumber < 1);
}

void ShowReadyPrompts() {
    SetKeyOwners(KeyOwners::Players);
    ActivePage = 0;
    for (int k = 1; k <= PlayerCount; ++k) {
        CopyPage(0, SavedScreenPage);
        PutImage(80, 90, 35, 9, PlayerLabelImage);
        PutImage(120, 90, 5, 9, PlayerNumberImages[k]);
        PutImage(130, 90, 107, 9, PlayerPromptImage);
        // For scripts: when to fire, a key passed over, and when the play goes on.
        std::string player = "player=" + std::to_string(k);
        TraceEvent("ReadyPrompt", player);
        for (uint8_t key; (key = PlayKey(ReadPositionKeyCode())) != FireKey(k);)
            TraceEvent("ReadyPromptKey", player + " key=" + std::to_string(key));
        TraceEvent("PlayerReady", player);
        CopyPage(SavedScreenPage, 0);
    }
    ActivePage = 1;
    PadsSetPlay(true);
}

bool ConfirmQuit() {
    PadsSetPlay(false);
    SetKeyOwners(KeyOwners::Host);
    CopyPage(0, SavedScreenPage);
    ActivePage = 0;
    PutImage(69, 95, 182, 9, ConfirmBannerImage);
    TraceEvent("QuitQuestion");
    uint8_t key;
    do key = UpperCaseKey(ReadKeyRaw());
    while (key != 'Y' && key != 'N');
    TraceEvent("QuitAnswer", std::string("key=") + char(key));
    CopyPage(SavedScreenPage, 0);
    ActivePage = 1;
    PadsSetPlay(true);
    SetKeyOwners(KeyOwners::Players);
    return key == 'Y';
}

void ShowEpisodeComplete() {
    FadeOut();
    ClearBothPages();
    LoadPicture("COMPLETE");
    CopyPage(1, 0);
    FadeInPalette("COMPLETE");
    Delay(4000);
    ActivePage = 1;
}
