// keldoran-headless ends with a message when it cannot read its script or
// write its trace or WAV file.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "platform/headless/headless.h"
#include "temp_dir.h"

namespace {

struct RunnerRun {
    int exitCode = -1;
    std::string output;
};

// shell: commands run before the runner in the same shell (limits).
RunnerRun RunRunner(const std::string& arguments, const std::string& shell = "") {
    std::string command = shell + "'" + KELDORAN_HEADLESS + "' --dir '" + KELDORAN_GAME_DIR + "' --max-seconds 2 " +
                          arguments + " 2>&1";
    RunnerRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(RunnerFailures, EndTheRunWithAMessage) {
    TempDir dir;
    std::string longLine(5000, 'w');
    WriteFile(dir / "long.txt", "wait 1\n" + longLine + "\n");
    const struct {
        std::string arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {"--script /dev/zero", 2, "/dev/zero: line 1: longer than 4096 characters"},
        {"--script " + dir / "long.txt", 2, "line 2: longer than 4096 characters"},
        {"--script " + dir.path, 2, "the script " + dir.path + " is a folder"},
        {"--trace /dev/full", HeadlessOutputFailedCode, "cannot write the trace /dev/full: No space left on device"},
        {"--wav /dev/full", HeadlessOutputFailedCode, "cannot write the WAV file /dev/full: No space left on device"},
    };
    for (const auto& c : cases) {
        RunnerRun run = RunRunner(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

// A disk that fills during the run: the file size limit, with its signal
// ignored so that the write fails. No WAV whose header disagrees with its data is left.
TEST(RunnerFailures, AWavThatCannotBeFinishedIsRemoved) {
    TempDir dir;
    std::string wav = dir / "mix.wav";
    RunnerRun run = RunRunner("--wav '" + wav + "' --script /dev/null");
    ASSERT_EQ(run.exitCode, 124) << run.output;  // the time limit, with a whole WAV
    std::string whole = ReadFile(wav);
    ASSERT_GT(whole.size(), 4096u);

    run = RunRunner("--wav '" + wav + "' --script /dev/null", "trap '' XFSZ; ulimit -f 4; ");
    EXPECT_EQ(run.exitCode, HeadlessOutputFailedCode) << run.output;
    EXPECT_NE(run.output.find("cannot write the WAV file"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(wav));
}

}  // namespace
