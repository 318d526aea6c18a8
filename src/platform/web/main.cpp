// The game program in the browser. The page has loaded the packed data and
// the saved files before main runs.
#include <emscripten.h>
#include <sys/stat.h>

#include "platform/menu/player_menu.h"
#include "platform/settings/settings.h"
#include "platform/files.h"
#include "platform/lifecycle.h"
#include "platform/web/internal.h"
#include "config/config.h"
#include "shell/game_main.h"

namespace {

// clang-format off
EM_JS(void, GameFolderReady, (), {
    if (Module.onGameFolderReady) Module.onGameFolderReady();
});
// clang-format on

// Sound Blaster 16 at 44100 Hz, for a first visit (there is no set-up program).
SoundConfig DefaultWebConfig() {
    SoundConfig config = DefaultSoundConfig();
    config.CardType = 4;
    config.MixingRate = 44100;
    return config;
}

}  // namespace

// The page's settings form: a new card type and rate, kept for the next
// visit; the page reloads once they are in IndexedDB (Module.whenSaved).
extern "C" EMSCRIPTEN_KEEPALIVE int KeldoranSaveSettings(int cardType, int mixingRate) {
    SoundConfig config = DefaultWebConfig();
    ReadSoundConfig(ResolveFileName(ConfigFileName).c_str(), config);
    config.CardType = static_cast<uint8_t>(cardType);
    config.MixingRate = static_cast<uint16_t>(mixingRate);
    int error = SaveSoundConfig(ConfigFileName, config);
    ServeSavedFiles();
    return error;
}

// The settings as the game reads them, for the form: card type * 65536 + rate.
extern "C" EMSCRIPTEN_KEEPALIVE int KeldoranSettings() {
    SoundConfig config = DefaultWebConfig();
    ReadSoundConfig(ResolveFileName(ConfigFileName).c_str(), config);
    return config.CardType * 65536 + config.MixingRate;
}

int main(int argc, char** argv) {
    // Emscripten starts with umask 0777, which would leave saved files unreadable.
    umask(022);
    PrepareGameFolder();
    LoadSettingsFile();
    StartPlayerMenu();
    SoundConfig config;
    if (ReadSoundConfig(ResolveFileName(ConfigFileName).c_str(), config) == ConfigReadResult::NotOpenable)
        SaveSoundConfig(ConfigFileName, DefaultWebConfig());
    GameFolderReady();
    StartInput();
    PlatformExit(GameMain(argc, argv));
}
