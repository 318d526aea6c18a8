// The game program on the SDL backend. --record FILE journals the session,
// --replay FILE plays a journal back at its recorded pace (Esc stops it),
// --host [PORT] and --join HOST[:PORT] play one game on several machines.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/menu/player_menu.h"
#include "platform/journal/backend.h"
#include "platform/journal/journal.h"
#include "platform/runtime/quit_request.h"
#include "platform/settings/settings.h"
#include "platform/display.h"
#include "platform/lifecycle.h"
#include "platform/net/net_play.h"
#include "shell/game_main.h"

namespace {

constexpr int UsageError = 2;
const char* const Usage =
    "usage: keldoran [--host [PORT] | --join HOST[:PORT]] [--record FILE | --replay FILE] [-slowdown]\n";

// Takes --record FILE or --replay FILE off the front of the arguments;
// returns the game's own arguments.
std::vector<std::string> StartJournal(std::vector<std::string> arguments) {
    if (arguments.empty() || (arguments[0] != "--record" && arguments[0] != "--replay")) return arguments;
    if (arguments.size() < 2) {
        std::fprintf(stderr, "%s", Usage);
        std::exit(UsageError);
    }
    std::string option = arguments[0], path = arguments[1];
    arguments.erase(arguments.begin(), arguments.begin() + 2);
    std::string error;
    if (option == "--record") {
        JournalSetGameArguments(arguments);
        if (JournalRecordTo(path, &error)) return arguments;
    } else if (arguments.empty() && JournalReplayFrom(path, &error)) {
        return JournalGameArguments();
    } else if (error.empty()) {
        error = "--replay takes the game's arguments from the recording";
    }
    std::fprintf(stderr, "keldoran: %s\n", error.c_str());
    std::exit(option == "--record" ? UsageError : JournalFailedExitCode);
}

// Takes --host or --join off the front of the arguments.
NetPlayOptions TakeNetwork(std::vector<std::string>* arguments) {
    NetPlayOptions options;
    std::string error;
    if (TakeNetPlayOptions(arguments, &options, &error)) return options;
    std::fprintf(stderr, "keldoran: %s\n%s", error.c_str(), Usage);
    std::exit(UsageError);
}

// A joined machine plays with the host's game arguments.
void StartNetwork(const NetPlayOptions& options, bool recording, std::vector<std::string>* arguments) {
    std::string error;
    if (options.role != NetPlayOptions::Role::None &&
        (JournalReplaying() || (recording && options.role == NetPlayOptions::Role::Join))) {
        std::fprintf(stderr, "keldoran: network play takes no --replay, and a joined machine no --record\n");
        std::exit(UsageError);
    }
    if (options.role == NetPlayOptions::Role::Host && !recording) {
        JournalSetGameArguments(*arguments);
        JournalRecordTo("", &error);
    }
    if (!StartNetPlay(options, arguments, &error)) {
        std::fprintf(stderr, "keldoran: %s\n", error.c_str());
        // A player who started the game from a desktop sees no terminal.
        if (options.role == NetPlayOptions::Role::Join && BackendDisplayOpen()) {
            ShowFinalNotice("Could not join the network game", error);
            DisplayClose();
        }
        std::exit(NetPlayFailedExitCode);
    }
}

}  // namespace

int main(int argc, char** argv) {
    InstallQuitSignals();
    LoadSettingsFile();
    StartPlayerMenu();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    NetPlayOptions network = TakeNetwork(&arguments);
    bool recording = !arguments.empty() && arguments[0] == "--record";
    arguments = StartJournal(arguments);
    StartNetwork(network, recording, &arguments);
    std::vector<char*> gameArgv{argv[0]};
    for (std::string& argument : arguments) gameArgv.push_back(argument.data());
    gameArgv.push_back(nullptr);
    PlatformExit(GameMain(int(gameArgv.size() - 1), gameArgv.data()));
}
