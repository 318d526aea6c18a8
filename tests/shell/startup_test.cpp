// The start-up and the end of the game program, run through keldoran-headless.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../support/runner.h"
#include "shell_files.h"

namespace {

class StartupTest : public GameFolderTest {
  protected:
    // The files include a valid configuration, which single tests then rename, replace or remove.
    void SetUp() override {
        GameFolderTest::SetUp();
        WriteShellFiles(folder);
    }
    // The x is pressed once the menu is up, where it chooses to quit, so the run ends by itself
    // with exit code 0.
    GameRun RunToQuit(const RunOptions& options = {}) { return RunGame(folder, ToTheMenu() + "key x\n", options); }
};

TEST_F(StartupTest, BannerNamesTheSlowdownOptionOnlyWhenItIsTheOneParameter) {
    struct Case {
        std::vector<std::string> arguments;
        bool slowdown;
    };
    // The option counts only when it is the sole argument and spelt in lower case with its dash; a
    // repeated or accompanied option is ignored, and the game still starts.
    const Case cases[] = {
        {{}, false},
        {{"-slowdown"}, true},
        {{"-SLOWDOWN"}, false},
        {{"-slowdown", "-slowdown"}, false},
        {{"-slowdown", "x"}, false},
        {{"slowdown"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        RunOptions options;
        options.gameArguments = c.arguments;
        GameRun run = RunToQuit(options);
        EXPECT_EQ(run.exitCode, 0);
        // The whole output is compared, so an additional message in a case without the option
        // fails too.
        EXPECT_EQ(run.output, BannerText() + (c.slowdown ? "Manual Slowdown option enabled.\n" : ""));
    }
}

TEST_F(StartupTest, BannerIsFollowedByOneSecondBeforeTheFiles) {
    GameRun run = RunToQuit();
    std::string init = FindTrace(run, "SoundInit");
    // FindTrace gives an empty string when no line matches, so this has to stop the test before
    // TraceSeconds reads a time from it.
    ASSERT_NE(init, "");
    EXPECT_DOUBLE_EQ(TraceSeconds(init), 1.0);
    EXPECT_NE(init.find("card=0"), std::string::npos);
}

TEST_F(StartupTest, ConfigurationProblemsEndTheProgramBeforeTheSoundKit) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;  // empty: no file at all
        int exitCode;
        std::vector<std::string> messages;
    };
    // The exit code decides whether a file is written. The "empty" case has an empty vector like
    // "missing", but its code of 100 makes the loop write a file of zero bytes. A folder under the
    // configuration's name is expected to count as no file.
    const Case cases[] = {
        {"missing", {}, 0, {"\nNO CONFIGURATION FILE!! Run Setup program.\n"}},
        {"8 bytes",
         {0, 0x20, 0x02, 5, 1, 0x80, 0x3E, 0},
         100,
         {"KELDORAN.CFG", "ead error 100", "Runtime error 100: disk read error\n"}},
        {"empty", {std::vector<uint8_t>{}}, 100, {"KELDORAN.CFG", "Runtime error 100"}},
        {"a folder", {}, 0, {"\nNO CONFIGURATION FILE!! Run Setup program.\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what SetUp or the previous case left at this path. Without it the "missing" case
        // would find the valid configuration from SetUp.
        std::filesystem::remove_all(Path("KELDORAN.CFG"));
        if (c.exitCode != 0) WriteBytes(Path("KELDORAN.CFG"), c.file);
        if (std::string(c.name) == "a folder") std::filesystem::create_directory(Path("KELDORAN.CFG"));
        GameRun run = RunToQuit();
        EXPECT_EQ(run.exitCode, c.exitCode);
        // rfind with position 0 can match only at the start, so this checks that the output begins
        // with the banner.
        EXPECT_EQ(run.output.rfind(BannerText(), 0), 0u) << run.output;
        for (const std::string& message : c.messages)
            EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        // No SoundInit line means that the program gave up before it opened the sound kit.
        EXPECT_EQ(FindTrace(run, "SoundInit"), "");
    }
}

// Started from another folder: the program's own folder serves when the
// current one holds none of the game's files; when neither does, the game
// says where it looked.
TEST_F(StartupTest, TheProgramsFolderServesWhenTheCurrentOneHoldsNoGameFiles) {
    // The copy sits beside the game files in the test's folder, which makes that folder the
    // program's own. The run starts in an empty subfolder, so the files can only be found through
    // the program's location.
    std::filesystem::copy_file(KELDORAN_HEADLESS, Path("keldoran-headless"));
    std::filesystem::create_directory(Path("elsewhere"));
    RunOptions options;
    options.runner = Path("keldoran-headless");
    GameRun run = RunGame(Path("elsewhere"), ToTheMenu() + "key x\n", options);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, BannerText());
    EXPECT_NE(FindTrace(run, "SoundInit"), "");

    // The second run uses the default runner, whose own folder is the build folder. Neither place
    // holds the game files, and the message has to name both. The script needs no wait for the
    // menu because the run ends before it.
    std::string builtIn = std::filesystem::path(KELDORAN_HEADLESS).parent_path().string();
    run = RunGame(Path("elsewhere"), "key x\n");
    EXPECT_EQ(run.exitCode, ENOENT);
    EXPECT_NE(
        run.output.find("The game's files are missing: SPRITES.AFP and the other pictures and sounds are not in " +
                        Path("elsewhere") + " nor in " + builtIn + ".\n"),
        std::string::npos)
        << run.output;
    EXPECT_EQ(FindTrace(run, "SoundInit"), "");
}

// The window's program with a device it cannot open: without a display SDL
// would fall back to its off-screen driver and the game would run unseen for
// ever; without a sound device the player learns how to play silently.
TEST_F(StartupTest, WithoutADisplayOrASoundDeviceTheGameSaysSoAndEnds) {
    // Each case breaks one device. With card type 0 the missing display is the failure that shows;
    // with card type 1 the unknown audio driver fails first, while the dummy video driver keeps
    // the display out of the matter.
    const struct {
        const char* what;
        uint8_t cardType;  // the sound starts before the display
        const char* environment;
        std::vector<std::string> messages;
    } cases[] = {
        {"no display",
         0,
         "-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER",
         {"The display could not be opened.\n", "only SDL's \"offscreen\" driver"}},
        {"no sound device",
         1,
         "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=none-such ASAN_OPTIONS=detect_leaks=0",
         {"Error Initializing the Sound System.\n"
          "To play without sound, run setup and choose the sound card \"None\".\n"}},
    };
    for (const auto& c : cases) {
        WriteConfig(folder, c.cardType);
        // env removes or sets the variables for this one command. If the game kept running,
        // timeout would end it after 120 seconds and return 124, which fails the check for 0.
        // Standard error joins the pipe so that messages on either stream are seen.
        std::string command =
            "cd '" + folder + "' && env " + c.environment + " timeout 120 '" KELDORAN_GAME_DIR "/keldoran' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        // Reads until the program closes its end. Closing the pipe earlier could make the program
        // fail while it is still writing.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        int status = pclose(pipe);
        // An end by a signal has no exit code and is turned into -1, so it cannot pass for 0.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << c.what << ": " << output;
        for (const std::string& message : c.messages)
            EXPECT_NE(output.find(message), std::string::npos) << c.what << ": " << output;
    }
}

TEST_F(StartupTest, FileNamesAreMatchedWithoutRegardToCase) {
    // Only the case of the name changes, so a SoundInit line shows that the configuration was
    // still found.
    std::rename(Path("KELDORAN.CFG").c_str(), Path("keldoran.cfg").c_str());
    GameRun run = RunToQuit();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(FindTrace(run, "SoundInit"), "");
}

TEST_F(StartupTest, AHighScoreFileOf100BytesStartsTheGameNormally) {
    // The contents are filler: the file must neither stop the start nor add a line to the output.
    WriteBytes(Path("KELDORAN.HSC"), std::vector<uint8_t>(100, 'Q'));
    GameRun run = RunToQuit();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, BannerText());
    EXPECT_NE(FindTrace(run, "SoundInit"), "");
}

TEST_F(StartupTest, EscInTheFirstStageOfTheLogoSkipsTheRest) {
    struct Case {
        const char* script;
        bool skipped;
    };
    // Stage 1 runs from 1 s to about 2.3 s; the whole logo ends at about 6.4 s.
    const Case cases[] = {
        {"wait 1.5\nkey Esc\n", true},
        {"wait 1.5\nkey x\n", false},  // read and dropped
        {"wait 3\nkey Esc\n", false},  // stage 2 does not look at the keys
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The wait of 9 seconds outlasts the whole logo even when nothing was skipped, so the last
        // x reaches the menu and quits. The x in the second case comes during the logo and must
        // not count as that choice.
        GameRun run = RunGame(folder, std::string(c.script) + "wait 9\nkey x\n");
        EXPECT_EQ(run.exitCode, 0);
        // The logo's end is read from the time of the StopMusic line: before 2.3 s the first stage
        // was cut short, after 6.0 s the logo ran on to its end.
        std::string end = FindTrace(run, "StopMusic");
        ASSERT_NE(end, "");
        if (c.skipped) {
            EXPECT_LT(TraceSeconds(end), 2.3);
        } else {
            EXPECT_GT(TraceSeconds(end), 6.0);
        }
    }
}

TEST_F(StartupTest, QuitShutsDownAndEndsWithCodeZero) {
    GameRun run = RunToQuit();
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.trace.empty());
    // Choice 2 is what the x at the menu gives. The exit line has to be the last of the trace, so
    // nothing is logged after it.
    EXPECT_NE(FindTrace(run, "MenuChoice", "choice=2"), "");
    EXPECT_NE(FindTrace(run, "SoundDone"), "");
    EXPECT_NE(run.trace.back().find("exit code=0"), std::string::npos) << run.trace.back();
}

TEST_F(StartupTest, TerminationRequestShutsDownCleanly) {
    // The menu idles for hours of virtual time; SIGTERM arrives meanwhile.
    std::string trace = Path("trace.txt");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Keeps the game's output from mixing with the test's own.
        std::freopen("/dev/null", "w", stdout);
        execl(KELDORAN_HEADLESS, KELDORAN_HEADLESS, "--dir", folder.c_str(), "--trace", trace.c_str(), "--max-seconds",
              "10000000", nullptr);
        // Reached only when execl fails. _exit leaves at once, so the child does not go on to run
        // the remaining tests as a second copy of this process.
        _exit(127);
    }
    // Once the trace shows the game running, its quit handler is in place,
    // however long a loaded machine takes to get there.
    int status = 0;
    pid_t ended = 0;
    // waitpid gives 0 while the child runs. If the child ends early the loop stops with its id in
    // ended, and the assertion below fails before a signal goes to an id that is no longer the
    // child's.
    while (ReadBytes(trace).size() < 100 && (ended = waitpid(child, &status, WNOHANG)) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ended, 0) << "the run ended before it was asked to";
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    GameRun run;  // only its trace
    std::vector<uint8_t> bytes = ReadBytes(trace);
    std::string lines(bytes.begin(), bytes.end());
    // Takes only lines closed by a newline; the last two must be SoundDone and the exit line, in
    // that order.
    for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
        run.trace.push_back(lines.substr(start, end - start));
    }
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_NE(run.trace[run.trace.size() - 2].find("SoundDone"), std::string::npos);
    EXPECT_NE(run.trace.back().find("exit code=0"), std::string::npos);
}

}  // namespace
