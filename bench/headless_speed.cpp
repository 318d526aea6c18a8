// Speed of the headless runner: virtual seconds of the intro and the idle
// main menu (with its high-score display) per wall-clock second, run on a
// copy of the game folder with a silent sound card. Goal: at least 1000.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/game_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int Runs = 3;
// The intro, then about 60 s of the menu left alone, then X quits.
const char* const Script = "wait 70\nkey x\n";

int Skip(const std::string& why) {
    std::printf("skipped: %s\n", why.c_str());
    return 0;
}

// The time of the "exit" line of the trace, or -1.
double ExitSeconds(const std::string& tracePath, bool* reachedMenu) {
    std::ifstream trace(tracePath);
    double seconds = -1;
    for (std::string line; std::getline(trace, line);) {
        if (line.find(" SetMusicVolume volume=64") != std::string::npos) *reachedMenu = true;
        if (line.find(" exit code=0") != std::string::npos) seconds = std::atof(line.c_str());
    }
    return seconds;
}

}  // namespace

int main() {
    if (!fs::exists(KELDORAN_HEADLESS)) return Skip("no runner at " KELDORAN_HEADLESS);
    for (const char* needed : {"LOGO.AFP", "MENU.AFP"})
        if (!fs::exists(fs::path(KELDORAN_GAME_DIR) / needed))
            return Skip(std::string("the game data is not in " KELDORAN_GAME_DIR " yet (no ") + needed + ")");

    fs::path work = CopyGameFolder(0);
    if (work.empty()) return Skip("no temporary folder");
    fs::path game = work / "game";
    std::ofstream(work / "script.txt") << Script;

    int status = 0;
    for (int run = 1; run <= Runs; ++run) {
        std::string command = std::string("'" KELDORAN_HEADLESS "' --dir '") + game.string() + "' --script '" +
                              (work / "script.txt").string() + "' --trace '" + (work / "trace.txt").string() +
                              "' --max-seconds 600 >/dev/null";
        auto start = std::chrono::steady_clock::now();
        int result = std::system(command.c_str());
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bool reachedMenu = false;
        double virtualSeconds = ExitSeconds((work / "trace.txt").string(), &reachedMenu);
        if (!WIFEXITED(result) || WEXITSTATUS(result) != 0 || virtualSeconds < 0 || !reachedMenu) {
            std::printf("run %d: the game did not reach the menu and quit cleanly (status %d)\n", run, result);
            status = 1;
            continue;
        }
        std::printf("run %d: %.1f virtual s in %.3f wall s: %.0f virtual seconds per wall second (goal >= 1000)\n", run,
                    virtualSeconds, wall, virtualSeconds / wall);
    }
    fs::remove_all(work);
    return status;
}
