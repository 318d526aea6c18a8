// The game program on the SDL backend. --record FILE journals the session,
// --replay FILE plays a journal back at its recorded pace (Esc stops it).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/journal.h"
#include "platform/common/quit_request.h"
#include "platform/lifecycle.h"
#include "shell/game_main.h"

namespace {

constexpr int UsageError = 2;

// Takes --record FILE or --replay FILE off the front of the arguments;
// returns the game's own arguments.
std::vector<std::string> StartJournal(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || (arguments[0] != "--record" && arguments[0] != "--replay")) return arguments;
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: keldoran [--record FILE | --replay FILE] [-slowdown]\n");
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

}  // namespace

int main(int argc, char** argv) {
    InstallQuitSignals();
    std::vector<std::string> arguments = StartJournal(argc, argv);
    std::vector<char*> gameArgv{argv[0]};
    for (std::string& argument : arguments) gameArgv.push_back(argument.data());
    gameArgv.push_back(nullptr);
    PlatformExit(GameMain(int(gameArgv.size() - 1), gameArgv.data()));
}
