// The game program on the SDL backend. --record FILE journals the session,
// --replay FILE plays a journal back at its recorded pace (Esc stops it),
// --host [PORT] and --join HOST[:PORT] play one game on several machines,
// --trace FILE writes the headless runner's trace lines as the game goes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/journal/backend.h"
#include "platform/menu/player_menu.h"
#include "platform/runtime/quit_request.h"
#include "platform/settings/settings.h"
#include "platform/net/machine_notices.h"
#include "platform/net/session_start.h"
#include "platform/display.h"
#include "platform/sdl/trace.h"
#include "shell/game_main.h"

namespace {

const char* const Usage =
    "usage: keldoran [--trace FILE] [--host [PORT] | --join HOST[:PORT]] [--password-file FILE | --password WORD]\n"
    "                [--record FILE | --replay FILE] [-slowdown]\n"
    "  (without a password option, network play takes KELDORAN_PASSWORD when it is set)\n";

// Takes --trace FILE off the front of the arguments and starts the trace.
void TakeTraceOption(std::vector<std::string>* arguments) {
    if (arguments->empty() || (*arguments)[0] != "--trace") return;
    std::string error;
    if (arguments->size() < 2 || !SdlTraceTo((*arguments)[1], &error)) {
        std::fprintf(stderr, "keldoran: %s\n%s", arguments->size() < 2 ? "--trace needs a file" : error.c_str(), Usage);
        std::exit(SessionUsageExitCode);
    }
    arguments->erase(arguments->begin(), arguments->begin() + 2);
}

// Takes --host or --join, then --record FILE or --replay FILE off the front
// of the arguments.
SessionOptions TakeSessionOptions(std::vector<std::string>* arguments) {
    SessionOptions options;
    std::string error;
    if (!TakeNetPlayOptions(arguments, &options.net, &error)) {
        std::fprintf(stderr, "keldoran: %s\n%s", error.c_str(), Usage);
        std::exit(SessionUsageExitCode);
    }
    if (arguments->empty() || ((*arguments)[0] != "--record" && (*arguments)[0] != "--replay")) return options;
    if (arguments->size() < 2) {
        std::fprintf(stderr, "%s", Usage);
        std::exit(SessionUsageExitCode);
    }
    ((*arguments)[0] == "--record" ? options.record : options.replay) = (*arguments)[1];
    arguments->erase(arguments->begin(), arguments->begin() + 2);
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    InstallQuitSignals();
    // The settings are the game folder's (or the player's), wherever the game was started from.
    // The game enters that folder for good later, once the journal and network took their paths.
    std::error_code ignored;
    std::filesystem::path start = std::filesystem::current_path(ignored);
    EnterGameDataFolder();
    LoadSettingsFile();
    std::filesystem::current_path(start, ignored);
    StartPlayerMenu();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    TakeTraceOption(&arguments);
    SessionOptions options = TakeSessionOptions(&arguments);
    std::string error;
    int exitCode = 0;
    if (!StartSession(options, &arguments, &error, &exitCode)) {
        std::fprintf(stderr, "keldoran: %s\n", error.c_str());
        // A player who started the game from a desktop sees no terminal.
        if (options.net.role == NetPlayOptions::Role::Join && exitCode == NetPlayFailedExitCode &&
            BackendDisplayOpen()) {
            ShowFinalNotice("Could not join the network game", error);
            DisplayClose();
        }
        return exitCode;
    }
    if (options.net.role != NetPlayOptions::Role::None) ShowMachineNotices();
    RunGameAndExit(arguments);
}
