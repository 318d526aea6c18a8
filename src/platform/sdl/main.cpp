// The game program on the SDL backend.
#include "platform/common/quit_request.h"
#include "platform/common/settings.h"
#include "platform/lifecycle.h"
#include "shell/game_main.h"

int main(int argc, char** argv) {
    InstallQuitSignals();
    LoadSettingsFile();
    PlatformExit(GameMain(argc, argv));
}
