// keldoran-headless: runs the game on the headless backend with scripted
// input, a virtual clock, a trace and screenshots.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/folders.h"
#include "platform/journal/journal.h"
#include "platform/menu/player_menu.h"
#include "platform/runtime/idle_services.h"
#include "platform/runtime/quit_request.h"
#include "platform/settings/settings.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/net/machine_notices.h"
#include "platform/net/net_play.h"
#include "platform/net/session_start.h"
#include "shell/game_main.h"

namespace {

constexpr int UsageError = SessionUsageExitCode;

const char* const Usage =
    "usage: keldoran-headless [--dir DIR] [--script FILE|-] [--clock HH:MM:SS.hh] [--trace FILE]\n"
    "                         [--wav FILE] [--max-seconds N] [--final-screenshot FILE.png]\n"
    "                         [--record FILE] [-- GAME ARGUMENTS]\n"
    "       keldoran-headless --replay FILE [--write-files] [--dir DIR] [--script FILE|-] [--trace FILE]\n"
    "                         [--wav FILE] [--max-seconds N] [--final-screenshot FILE.png]\n"
    "  (a replay writes the files the game saves only with --write-files)\n"
    "network play: GAME ARGUMENTS --host [PORT] or --join HOST[:PORT], each with\n"
    "  [--password-file FILE | --password WORD] (or KELDORAN_PASSWORD); with --host,\n"
    "  [--paced] keeps virtual time no faster than the wall clock and\n"
    "  [--wait-joined N] starts the game once N machines have joined;\n"
    "  [--network-notices] shows on the screen who joins and leaves, as the window does\n";

// What the command line asks for. An empty path means the option was not given, and main then
// skips that output or input.
struct Options {
    std::string directory;
    std::string script;
    // In hundredths of a second since midnight: 4,320,000, which is noon.
    uint32_t timeOfDay = 12u * 60 * 60 * 100;
    std::string trace;
    std::string wav;
    std::string record;
    std::string replay;
    std::string finalScreenshot;
    double maxSeconds = 3600;
    std::vector<std::string> gameArguments;
    SessionOptions session;
    bool paced = false;
    bool writeFiles = false;
    bool networkNotices = false;
    int waitJoined = 0;
};

// Ends the process from wherever it is called, so callers need no error path of their own.
// std::exit does not run the destructors of main's local objects.
[[noreturn]] void Fail(const std::string& message, bool showUsage = false) {
    std::fprintf(stderr, "keldoran-headless: %s\n%s", message.c_str(), showUsage ? Usage : "");
    std::exit(UsageError);
}

// Writes *hundredths only on success, so a refused text leaves the default in place. "01:02:03.5"
// gives 3723 * 100 + 50 = 372350.
bool ParseClock(const std::string& text, uint32_t* hundredths) {
    // sscanf's %u would also take leading spaces and signs, so other characters are ruled out
    // first.
    if (text.find_first_not_of("0123456789:.") != std::string::npos) return false;
    unsigned hours, minutes, seconds, fraction = 0;
    int used = 0;
    // %n stores how many characters have been read and does not count as a field. The second one
    // is reached only after a fraction, so "12:00:00." leaves used at 8 of 9 characters and is
    // refused, as is a third fraction digit.
    int fields = std::sscanf(text.c_str(), "%2u:%2u:%2u%n.%2u%n", &hours, &minutes, &seconds, &used, &fraction, &used);
    if (fields < 3 || static_cast<size_t>(used) != text.size() || hours > 23 || minutes > 59 || seconds > 59)
        return false;
    // ".5" means fifty hundredths, as a decimal fraction reads.
    if (fields == 4 && text.size() - text.find('.') == 2) fraction *= 10;
    *hundredths = ((hours * 60 + minutes) * 60 + seconds) * 100 + fraction;
    return true;
}

// Reads the runner's own options up to "--" and leaves the rest to the game. Checks that involve
// two options wait until the loop is over, so the order on the command line does not matter.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--") {
            options.gameArguments.assign(argv + i + 1, argv + argc);
            break;
        }
        if (option == "--help" || option == "-h") {
            std::fputs(Usage, stdout);
            std::exit(0);
        }
        // Options without a value must be dealt with here, since everything below takes the next
        // argument as its value.
        if (option == "--paced" || option == "--write-files" || option == "--network-notices") {
            (option == "--paced"         ? options.paced
             : option == "--write-files" ? options.writeFiles
                                         : options.networkNotices) = true;
            continue;
        }
        if (i + 1 >= argc) Fail("unknown option or missing value: " + option, true);
        // The value is taken even if it starts with a dash, which is what lets "--script -" work.
        std::string value = argv[++i];
        if (option == "--dir")
            options.directory = value;
        else if (option == "--script")
            options.script = value;
        else if (option == "--trace")
            options.trace = value;
        else if (option == "--wav")
            options.wav = value;
        else if (option == "--record")
            options.session.record = value;
        else if (option == "--replay")
            options.session.replay = value;
        else if (option == "--final-screenshot")
            options.finalScreenshot = value;
        else if (option == "--clock") {
            if (!ParseClock(value, &options.timeOfDay)) Fail("--clock wants HH:MM:SS.hh, not " + value, true);
        } else if (option == "--max-seconds") {
            char* end = nullptr;
            options.maxSeconds = std::strtod(value.c_str(), &end);
            // Written as a negated range so that "nan", which strtod accepts, is refused too:
            // every comparison with it is false. The upper bound also keeps the later conversion
            // to microseconds well inside 64 bits.
            if (value.empty() || *end != '\0' || !(options.maxSeconds > 0 && options.maxSeconds <= 1e7))
                Fail("--max-seconds wants a number of seconds above 0, not " + value, true);
        } else if (option == "--wait-joined") {
            // Takes a single digit only, so the comparison with '0' + MaxJoined holds while
            // MaxJoined is at most 9.
            if (value.size() != 1 || value[0] < '1' || value[0] > '0' + MaxJoined)
                Fail("--wait-joined wants a number of machines from 1 to " + std::to_string(MaxJoined) + ", not " +
                         value,
                     true);
            options.waitJoined = value[0] - '0';
        } else {
            Fail("unknown option " + option, true);
        }
    }
    std::string error;
    // Comes before the checks below, which read the network role. The game arguments are passed by
    // address because the network options are given among them.
    if (!TakeNetPlayOptions(&options.gameArguments, &options.session.net, &error)) Fail(error, true);
    if (options.writeFiles && options.session.replay.empty()) Fail("--write-files is for --replay", true);
    if ((options.paced || options.waitJoined > 0) && options.session.net.role != NetPlayOptions::Role::Host)
        Fail("--paced and --wait-joined are for a host (game arguments --host [PORT])", true);
    if (options.networkNotices && options.session.net.role == NetPlayOptions::Role::None)
        Fail("--network-notices is for network play (game arguments --host or --join)", true);
    return options;
}

// A path from the root ("/x"; on Windows also "C:\x" and "\x") is kept as it is.
std::string Absolute(const std::string& base, const std::string& path) {
    // An empty path stays empty. With base "/home/x", "out/a.txt" becomes "/home/x/out/a.txt".
    std::filesystem::path given(path);
    return path.empty() || given.has_root_directory() || given.has_root_name() ? path : base + "/" + path;
}

// name is the path as the user gave it, for the message.
bool ReadScript(const std::string& path, const std::string& name, const std::string& baseDirectory,
                std::vector<ScriptCommand>* commands, std::string* error) {
    // Tests the name, not the path: by now the path is absolute, and "-" has become a file name in
    // the start directory.
    if (name == "-") return ParseScript(std::cin, baseDirectory, commands, error);
    // A FIFO or device could block the start or never end.
    struct stat info;
    // If stat fails, both checks are passed over and the open below reports the reason.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) Fail("the script " + name + " is a folder");
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) Fail("the script " + name + " is not a file");
    std::ifstream file(path, std::ios::binary);
    if (!file) Fail("cannot read the script " + name + ": " + std::strerror(errno));
    return ParseScript(file, baseDirectory, commands, error);
}

// Creates the output file now, so that a bad path stops the run before it starts.
std::string OutputPath(const char* startDirectory, const std::string& path, const char* what) {
    std::string absolute = Absolute(startDirectory, path);
    // Mode "w" empties a file that already exists, so its old content is gone even if the run
    // stops later during the start.
    FILE* file = std::fopen(absolute.c_str(), "w");
    if (file == nullptr) Fail(std::string("cannot write the ") + what + " " + path + ": " + std::strerror(errno));
    std::fclose(file);
    return absolute;
}

// Sleeps in the idle steps while the virtual clock is ahead of the wall
// clock, counted from the first step.
void PaceToWallClock(void*) {
    static const auto start = std::chrono::steady_clock::now();
    auto virtualNow = start + std::chrono::microseconds(HeadlessNowMicroseconds());
    // At virtual time 2.0 s, with 1.5 s passed on the wall clock, this sleeps for 0.5 s. If the
    // virtual clock is behind, it returns at once and the game runs unhindered until it has caught
    // up.
    if (virtualNow > std::chrono::steady_clock::now()) std::this_thread::sleep_until(virtualNow);
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    // Taken before the chdir below. Script, output and journal paths are resolved against it, so
    // they mean what they meant where the user typed them, even with --dir.
    char startDirectory[PATH_MAX];
    if (getcwd(startDirectory, sizeof startDirectory) == nullptr) Fail("cannot read the current directory");

    std::vector<ScriptCommand> commands;
    if (!options.script.empty()) {
        std::string error;
        std::string scriptPath = Absolute(startDirectory, options.script);
        if (!ReadScript(scriptPath, options.script, startDirectory, &commands, &error)) {
            std::fprintf(stderr, "keldoran-headless: %s: %s\n",
                         options.script == "-" ? "script" : options.script.c_str(), error.c_str());
            return UsageError;
        }
        // A replay's input is the recording's: its script may only wait and take screenshots.
        auto waitsOrShoots = [](ScriptAction action) {
            return action == ScriptAction::Wait || action == ScriptAction::WaitFor ||
                   action == ScriptAction::WaitLimit || action == ScriptAction::Screenshot;
        };
        // The whole script is checked before the game starts, so a command that is not allowed
        // cannot stop a replay halfway.
        for (const ScriptCommand& command : commands)
            if (!options.session.replay.empty() && !waitsOrShoots(command.action))
                Fail("a script for --replay may only wait and take screenshots");
    }
    // From here on relative paths refer to --dir, which is why the output and journal paths below
    // are made absolute first.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0)
        Fail("cannot enter " + options.directory + ": " + std::strerror(errno));

    HeadlessReset();
    EnterGameDataFolder();
    LoadSettingsFile();
    StartPlayerMenu();
    HeadlessSetTimeOfDay(options.timeOfDay);
    // The limit is in microseconds; rounding turns 0.5 s into exactly 500000.
    HeadlessSetTimeLimit(static_cast<uint64_t>(std::llround(options.maxSeconds * 1e6)));
    if (!options.trace.empty()) HeadlessSetTracePath(OutputPath(startDirectory, options.trace, "trace").c_str());
    if (!options.wav.empty()) HeadlessSetWavPath(OutputPath(startDirectory, options.wav, "WAV file").c_str());
    if (!options.finalScreenshot.empty())
        HeadlessSetExitScreenshot(OutputPath(startDirectory, options.finalScreenshot, "screenshot").c_str());
    StartScript(commands);
    // Registered before StartSession, so that the callback is in place for messages that come
    // while the session starts.
    WatchNetMessages(ScriptSawLine);
    InstallQuitSignals();

    // The journal's file is created or read now, so that a bad one stops the
    // run before it starts.
    SessionOptions session = options.session;
    // Only a path that was given is resolved; an empty one has to stay empty, as that means no
    // recording.
    if (!session.record.empty()) session.record = Absolute(startDirectory, session.record);
    if (!session.replay.empty()) session.replay = Absolute(startDirectory, session.replay);
    // A copy that StartSession gets by address; the game is then started with whatever it leaves
    // in the list.
    std::vector<std::string> arguments = options.gameArguments;
    std::string error;
    int exitCode = 0;
    if (!StartSession(session, &arguments, &error, &exitCode)) {
        std::fprintf(stderr, "keldoran-headless: %s\n", error.c_str());
        // The code comes from StartSession through exitCode, not from UsageError, so different
        // failures can end with different codes.
        return exitCode;
    }
    JournalSetReplayWritesFiles(options.writeFiles);
    // ParseOptions lets --paced through only for a host, so no other run gets this service.
    if (options.paced) AddIdleService(PaceToWallClock, nullptr);
    // Off unless asked, so that the screenshots of network tests compare as before.
    if (options.networkNotices) ShowMachineNotices();
    // Called in every run, with 0 unless --wait-joined was given. It has to follow StartSession,
    // which sets up the session that machines join.
    WaitForJoinedMachines(options.waitJoined);
    RunGameAndExit(arguments);
}
