// What recording a session costs: the same scripted headless game run
// plain and with --record, the fastest of a few runs each. The game: the
// intro, a two-player game with keys pressed twice a second until the time
// runs out, the game-over screen, and then the name entry left waiting
// (idle waits, the journal's busiest case) until the time limit ends the run.
// Goal: recording at most 1.5 times the plain game's wall time.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/game_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int Runs = 5;
constexpr int TimeLimitExitCode = 124;  // the runner's, at --max-seconds
constexpr int VirtualSeconds = 3600;

std::string Script() {
    std::string script = "wait 2\nkey Esc\nwait 6\nkey s\nwait 1\nkey 1\nwait 2\nkey q\nkey o\nwait 0.5\n";
    for (int i = 0; i < 60; ++i) script += "key d\nwait 0.5\nkey q\nwait 0.5\n";
    return script;
}

int Skip(const std::string& why) {
    std::printf("skipped: %s\n", why.c_str());
    return 0;
}

// Wall seconds of one run, or -1 when it did not end at the time limit.
double Run(const fs::path& game, const fs::path& script, const std::string& extra) {
    fs::remove(game / "KELDORAN.HSC");
    std::string command = std::string("'" KELDORAN_HEADLESS "' --dir '") + game.string() + "' --script '" +
                          script.string() + "' --max-seconds " + std::to_string(VirtualSeconds) + " " + extra +
                          " >/dev/null";
    auto start = std::chrono::steady_clock::now();
    int result = std::system(command.c_str());
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(result) && WEXITSTATUS(result) == TimeLimitExitCode ? wall : -1;
}

}  // namespace

int main() {
    if (!fs::exists(KELDORAN_HEADLESS)) return Skip("no runner at " KELDORAN_HEADLESS);
    if (!fs::exists(fs::path(KELDORAN_GAME_DIR) / "SPRITES.AFP"))
        return Skip("the game data is not in " KELDORAN_GAME_DIR " yet");

    fs::path work = CopyGameFolder(4);  // sound on, so that the mixer costs the same in both
    if (work.empty()) return Skip("no temporary folder");
    fs::path game = work / "game";
    std::ofstream(work / "script.txt") << Script();

    double plain = 1e9, recorded = 1e9;
    fs::path journal = work / "session.kjn";
    for (int run = 0; run < Runs; ++run) {
        double a = Run(game, work / "script.txt", "");
        double b = Run(game, work / "script.txt", "--record '" + journal.string() + "'");
        if (a < 0 || b < 0) {
            std::printf("run %d: the game did not run to the time limit\n", run + 1);
            fs::remove_all(work);
            return 1;
        }
        plain = std::min(plain, a);
        recorded = std::min(recorded, b);
    }
    std::printf(
        "%d virtual s: plain game %.3f s, recorded %.3f s (%ju bytes): recording costs %.2f times the "
        "plain game (goal <= 1.5; fastest of %d runs each)\n",
        VirtualSeconds, plain, recorded, uintmax_t(fs::file_size(journal)), recorded / plain, Runs);
    fs::remove_all(work);
    return 0;
}
