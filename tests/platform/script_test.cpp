// The runner's script: parsing, errors by line, execution on the virtual
// clock; and the runner's options and exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sys/wait.h>

#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/trace.h"
#include "temp_dir.h"

namespace {

// Checks scripts at three levels: ParseScript turning text into commands or one error, StartScript
// running those commands on the virtual clock, and the runner program started through a shell. The
// StartScript tests share the process-wide headless clock, keyboard and mouse, so they reset
// before and after; their time moves through HeadlessAdvance or through a keyboard read that has
// to wait. The program tests each work in a TempDir and judge a run by its exit status, its stderr
// and the files it leaves.
TEST(ParseScript, ReportsTheFirstBadLine) {
    const struct {
        std::string script;
        const char* error;  // empty: the script is good
    } cases[] = {
        {"wait 1.5\nkey Enter\n# comment\n\n   \n", ""},
        {"type " + std::string(4091, 'a') + "\r\n", ""},  // 4096 characters
        {"type " + std::string(4092, 'a') + "\n", "line 1: longer than 4096 characters"},
        {"wait 2 # the intro\r\nkey # # the key is #\ntype a b#c\n", ""},
        {"click 0 0\nclick 639 199 right\nmouse 10 20\npress left\nrelease right\n", ""},
        {"WAIT 1\nKey a\n", ""},
        {"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
        {"wait\n", "line 1: wait needs"},
        {"wait -1\n", "line 1: wait needs"},
        {"wait 1s\n", "line 1: wait needs"},
        {"wait 1 2\n", "line 1: wait needs"},
        {"key\n", "line 1: key needs"},
        {"key Enter Esc\n", "line 1: key takes one key"},
        {"\n\nkey Return\n", "line 3: unknown key 'Return'"},
        {"key Ctrl+Up\n", "line 1: 'Ctrl+Up' gives no keystroke"},
        {"keydown Shift+a # held\nkeyup a\nkeydown #\n", ""},
        {"keydown\n", "line 1: keydown needs a key name"},
        {"keyup a b\n", "line 1: keyup takes one key"},
        {"keydown Ctrl+Up\n", "line 1: 'Ctrl+Up' gives no keystroke"},
        {"keyup Enterr\n", "line 1: unknown key 'Enterr'"},
        {"pad 1 connect Some Pad  # with a name\npad 1 press DPUP\npad 1 axis leftx -1\npad 1 disconnect\n", ""},
        {"pad 0 connect A\n", "line 1: pad needs N (1..8)"},
        {"pad 9 press a\n", "line 1: pad needs N (1..8)"},
        {"pad 1 connect # none\n", "line 1: pad connect needs the pad's name"},
        {"pad 1 press jump\n", "line 1: unknown pad button 'jump'"},
        {"pad 1 axis leftz 0\n", "line 1: unknown pad axis 'leftz'"},
        {"pad 1 axis leftx 2\n", "line 1: pad axis wants a value from -1 to 1"},
        {"pad 1 axis leftx\n", "line 1: pad needs N (1..8)"},
        {"pad 1 disconnect now\n", "line 1: pad needs N (1..8)"},
        {"type\n", "line 1: type needs"},
        {"type caf\xc3\xa9\n", "line 1: type: unknown key"},
        {"mouse 640 0\n", "line 1: mouse needs"},
        {"mouse 0 200\n", "line 1: mouse needs"},
        {"mouse -1 0\n", "line 1: mouse needs"},
        {"mouse 1\n", "line 1: mouse needs"},
        {"mouse 1 2 left\n", "line 1: mouse needs"},
        {"click 1 2 middle\n", "line 1: click needs"},
        {"press\n", "line 1: press needs left or right"},
        {"release up\n", "line 1: release needs left or right"},
        {"screenshot\n", "line 1: screenshot needs one file name"},
        {"screenshot a.png b.png\n", "line 1: screenshot needs one file name"},
        {"wait-for ReadyPrompt player=2  # the joined player's\nwait-limit 0.5\nWAIT-FOR text=TIMES UP\n", ""},
        {"wait-for\n", "line 1: wait-for needs the text"},
        {"wait-for   # a comment only\n", "line 1: wait-for needs the text"},
        {"wait-limit 0\n", "line 1: wait-limit needs a number of seconds above 0"},
        {"wait-limit\n", "line 1: wait-limit needs"},
        {"wait-limit 5 s\n", "line 1: wait-limit needs"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        bool good = ParseScript(c.script, "/base", &commands, &error);
        EXPECT_EQ(good, c.error[0] == '\0') << c.script << " -> " << error;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " -> " << error;
    }
}

// One script line can become several commands: the click gives four (move, press, wait, release),
// "type A b" one key for each of its three characters, and each screenshot one. That makes the
// nine commands which the fixed indices below count on.
TEST(ParseScript, ExpandsClicksTextAndPaths) {
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseScript("click 10 20 right\ntype A b\nscreenshot shots/a.png\nscreenshot /tmp/b.png\n", "/base",
                            &commands, &error))
        << error;
    std::vector<ScriptAction> actions;
    for (const ScriptCommand& command : commands) actions.push_back(command.action);
    using A = ScriptAction;
    EXPECT_EQ(actions, (std::vector<A>{A::Mouse, A::Press, A::Wait, A::Release, A::Key, A::Key, A::Key, A::Screenshot,
                                       A::Screenshot}));
    EXPECT_EQ(commands[0].x, 10);
    EXPECT_EQ(commands[0].y, 20);
    // Buttons are a bit mask: right is 2 here, and the plain left click in the next test reads as
    // 1.
    EXPECT_EQ(commands[1].buttons, 2);
    // A click holds its button for 0.1 s of script time, which also delays whatever follows it in
    // the script.
    EXPECT_EQ(commands[2].microseconds, 100000u);
    EXPECT_EQ(commands[4].key.character, 'A');
    // The capital keeps the scan code of the A key; only the character shows the Shift.
    EXPECT_EQ(commands[4].key.scanCode, 30);
    // The blank inside the text is typed as a key of its own; only the one after the word "type"
    // separates.
    EXPECT_EQ(commands[5].key.character, ' ');
    EXPECT_EQ(commands[6].key.character, 'b');
    // A relative path is joined to the base folder given to ParseScript, while the absolute one
    // below stays as written.
    EXPECT_EQ(commands[7].path, "/base/shots/a.png");
    EXPECT_EQ(commands[8].path, "/tmp/b.png");
}

// Times after the start: key a at 0, key b and the click's press at 0.5 s, the release at 0.6 s,
// key c at 1.6 s. The reads take keys off in order, so each check depends on the ones before it.
TEST(StartScript, RunsCommandsWhenTheyFallDue) {
    HeadlessReset();
    HeadlessAdvance(3000);  // the script's time starts when it is started
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseScript("key a\nwait 0.5\nkey b\nclick 100 50\nwait 1\nkey c\n", "", &commands, &error));
    StartScript(commands);
    HeadlessAdvance(1000);
    EXPECT_TRUE(KeyboardHasKey());
    EXPECT_EQ(KeyboardRead().character, 'a');
    // With the 1000 above this makes 499000 microseconds, so the wait of 0.5 s has one millisecond
    // left to run.
    HeadlessAdvance(498000);  // 0.499 s after the start
    EXPECT_FALSE(KeyboardHasKey());
    // The half second is reached, and all commands up to the click's own wait fall due in this one
    // step.
    HeadlessAdvance(1000);
    EXPECT_EQ(KeyboardRead().character, 'b');
    EXPECT_EQ(MouseDeviceRead().x, 100);
    EXPECT_EQ(MouseDeviceRead().buttons, 1);
    HeadlessAdvance(100000);
    EXPECT_EQ(MouseDeviceRead().buttons, 0);
    uint64_t before = HeadlessNowMicroseconds();
    EXPECT_EQ(KeyboardRead().character, 'c');  // waits for the key
    // The clock stood at 0.6 s and key c is due at 0.5 + 0.1 + 1 = 1.6 s, so the blocking read
    // itself moves the virtual time on by exactly one second.
    EXPECT_EQ(HeadlessNowMicroseconds() - before, 1000000u);
    HeadlessReset();
}

// A wait-for holds the script until a trace line made after it started
// holds its text; what follows counts from that line.
TEST(StartScript, WaitForHoldsTheScriptUntilTheTraceShowsTheText) {
    HeadlessReset();
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(
        ParseScript("wait 1\nwait-for ReadyPrompt player=2 # c\nkey a\nwait 0.5\nkey b\n", "", &commands, &error))
        << error;
    // The awaited text is kept in the path field, with its inner blank but without the trailing
    // comment.
    EXPECT_EQ(commands[1].path, "ReadyPrompt player=2");
    EXPECT_EQ(commands[1].line, 2);
    StartScript(commands);
    // Half a second in, the script is still in its first wait, which ends at 1 s.
    HeadlessAdvance(500000);
    TraceEvent("ReadyPrompt", "player=2");  // before the wait-for: does not count
    // Now at 2 s, so the wait-for has been in force for a second.
    HeadlessAdvance(1500000);
    // Each of these two lines holds only half of the awaited text, one the event and the other the
    // player. The text has to appear in one piece.
    TraceEvent("ReadyPrompt", "player=1");
    TraceEvent("PlayerReady", "player=2");
    HeadlessAdvance(1000000);
    EXPECT_FALSE(KeyboardHasKey());
    TraceEvent("ReadyPrompt", "player=2");
    uint64_t seen = HeadlessNowMicroseconds();
    EXPECT_EQ(KeyboardRead().character, 'a');  // at the next step
    // The script sees the trace line at its next step, one millisecond later, and not inside
    // TraceEvent.
    EXPECT_EQ(HeadlessNowMicroseconds() - seen, 1000u);
    EXPECT_EQ(KeyboardRead().character, 'b');  // 0.5 s after it
    // The 1000 of the step plus the 500000 of the wait: had the wait counted from the script's
    // start, key b would have been due long ago.
    EXPECT_EQ(HeadlessNowMicroseconds() - seen, 501000u);
    HeadlessReset();
}

// The runner program itself: its exit status and what it said on stderr.
struct RunResult {
    // The exit code, or -1 when the program did not exit normally, for instance when a signal
    // ended it.
    int status;
    std::string errors;
};

// shell: commands run before the runner in the same shell (limits).
RunResult RunRunner(const TempDir& work, const std::string& arguments, const std::string& shell = "") {
    // The extra shell commands stand after the cd and before the program, so that a trap or ulimit
    // is inherited by it. Both output files land in the work folder, where stderr.txt is read
    // back.
    std::string command =
        "cd '" + work.path + "' && " + shell + "'" KELDORAN_HEADLESS "' " + arguments + " >stdout.txt 2>stderr.txt";
    // std::system returns a wait status and not the exit code, so it has to be unpacked below.
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(work / "stderr.txt")};
}

TEST(HeadlessRunner, RejectsBadOptionsAndScripts) {
    TempDir work;
    WriteFile(work / "bad.txt", "wait 1\nkey Enter\nwiat 2\n");
    // The length is given because the literal would otherwise be cut at its NUL byte: 7 bytes for
    // the first line and 8 for the second make 15.
    WriteFile(work / "nul.txt", std::string("wait 1\nkey a\0b\n", 15));
    // Nobody ever writes to this FIFO, so a plain open for reading would block and hang the test.
    mkfifo((work / "fifo").c_str(), 0644);
    const struct {
        const char* arguments;
        const char* message;
        // Used by the rows that name no status; the --replay rows set 3.
        int status = 2;
    } cases[] = {
        {"--frobnicate 1", "unknown option --frobnicate"},
        {"--script", "missing value"},
        {"--clock 25:00:00.00", "--clock wants HH:MM:SS.hh"},
        {"--clock 12:00", "--clock wants HH:MM:SS.hh"},
        {"--clock ' 1:00:00'", "--clock wants HH:MM:SS.hh"},
        {"--clock 12:00:00.123", "--clock wants HH:MM:SS.hh"},
        {"--max-seconds 0", "--max-seconds wants"},
        {"--max-seconds ten", "--max-seconds wants"},
        {"--script missing.txt", "cannot read the script missing.txt"},
        {"--script bad.txt", "bad.txt: line 3: unknown command 'wiat'"},
        {"--script nul.txt", "nul.txt: line 2: a NUL byte in the line"},
        {"--script /dev/zero", "the script /dev/zero is not a file"},
        {"--script fifo", "the script fifo is not a file"},
        // A device or FIFO is no recording: neither read for ever nor waited on.
        {"--replay /dev/zero", "cannot read /dev/zero: No such device", 3},
        {"--replay fifo", "fifo: No such device", 3},
        {"--replay .", "Is a directory", 3},
        {"--script .", "the script . is a folder"},
        {"--dir no-such-dir", "cannot enter no-such-dir"},
        {"--trace no-such-dir/run.trace", "cannot write the trace no-such-dir/run.trace"},
        {"--wav no-such-dir/mix.wav", "cannot write the WAV file no-such-dir/mix.wav"},
    };
    for (const auto& c : cases) {
        RunResult result = RunRunner(work, c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        // The message may stand anywhere in stderr, so text printed around it does not matter.
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.arguments << " -> " << result.errors;
    }
}

// Paths are taken from where the runner starts, the game runs in --dir; a
// run that does not end by itself stops at --max-seconds with 124.
TEST(HeadlessRunner, StopsAtTheTimeLimitAndWritesWhereItWasStarted) {
    TempDir work;
    // The game folder and the starting folder are kept apart, so that a path resolved against the
    // wrong one shows up as a missing file.
    std::filesystem::create_directory(work / "game");
    std::filesystem::create_directory(work / "shots");
    // The data begins with a NUL byte, so the length has to be passed or the file would be empty.
    WriteFile(work / "game/KELDORAN.CFG", std::string("\0\x20\x02\x05\x01\x44\xac\0\0", 9));
    WriteFile(work / "game/SPRITES.PAL", std::string(768, '\0'));
    WriteFile(work / "script.txt", "wait 3\nscreenshot shots/menu.png\n");
    RunResult result = RunRunner(work, "--dir game --script script.txt --trace run.trace --max-seconds 4.5");
    EXPECT_EQ(result.status, 124) << result.errors;
    std::string trace = ReadFile(work / "run.trace");
    // The end is traced one millisecond after the limit of 4.5 s.
    EXPECT_NE(trace.find("4.501 exit code=124\n"), std::string::npos) << trace;
    // A PNG file starts with one byte that is no letter, followed by "PNG". On an empty string
    // substr would throw, which fails the test too.
    EXPECT_EQ(ReadFile(work / "shots/menu.png").substr(1, 3), "PNG");
    EXPECT_FALSE(std::filesystem::exists(work / "game/run.trace"));
}

// A wait-for whose line never comes ends the run when its guard runs out,
// saying what it waited for, long before --max-seconds.
TEST(HeadlessRunner, AWaitForThatIsNotAnsweredEndsTheRunAtItsGuard) {
    TempDir work;
    WriteFile(work / "KELDORAN.CFG", std::string("\0\x20\x02\x05\x01\x44\xac\0\0", 9));
    WriteFile(work / "SPRITES.PAL", std::string(768, '\0'));
    WriteFile(work / "script.txt", "wait 1\nwait-limit 2.5\nwait-for NoSuchEvent player=9\nkey x\n");
    // Without --dir the game runs where it starts, so its two data files lie directly in the work
    // folder.
    RunResult result = RunRunner(work, "--script script.txt --trace run.trace --max-seconds 100");
    EXPECT_EQ(result.status, WaitForGuardExitCode) << result.errors;
    // The trace below shows 124, the number the time limit gives as well, so this message and the
    // time are what tell the two endings apart.
    EXPECT_NE(result.errors.find("script line 3: no trace line held \"NoSuchEvent player=9\" within 2.5 s"),
              std::string::npos)
        << result.errors;
    std::string trace = ReadFile(work / "run.trace");
    // The wait-for begins at 1 s and its guard allows 2.5 s, which gives 3.5 s.
    EXPECT_NE(trace.find("3.500 exit code=124\n"), std::string::npos) << trace;
}

// A trace or WAV file that cannot be written in full ends the run with 125:
// /dev/full, and a disk that fills part way (the file size limit, with its
// signal ignored so that the write fails), after which no WAV is left.
TEST(HeadlessRunner, AFailedWriteOfTheTraceOrWavEndsTheRun) {
    TempDir work;
    WriteFile(work / "empty.txt", "");
    // The empty script never ends the run, so a run without a write failure lasts until the limit
    // and gives 124.
    const std::string run = "--dir '" KELDORAN_GAME_DIR "' --max-seconds 2 --script '" + work.path + "/empty.txt' ";
    const struct {
        std::string arguments;
        const char* shell;
        const char* message;
    } cases[] = {
        {"--trace /dev/full", "", "cannot write the trace /dev/full: No space left on device"},
        {"--wav /dev/full", "", "cannot write the WAV file /dev/full: No space left on device"},
        {"--wav mix.wav", "trap '' XFSZ; ulimit -f 4; ", "mix.wav: File too large"},
    };
    for (const auto& c : cases) {
        RunResult result = RunRunner(work, run + c.arguments, c.shell);
        EXPECT_EQ(result.status, HeadlessOutputFailedCode) << c.arguments;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.arguments << " -> " << result.errors;
    }
    // Only the last row names this file, and its write was cut off part way, so a partial WAV
    // would still be here.
    EXPECT_FALSE(std::filesystem::exists(work / "mix.wav"));
    EXPECT_EQ(RunRunner(work, run + "--wav mix.wav").status, 124);  // without the limit: whole
    // ulimit -f counts blocks of 512 or 1024 bytes, depending on the shell, so 4 blocks are 4096
    // bytes at most. A whole file larger than that shows that the limited run had to hit its cap.
    EXPECT_GT(ReadFile(work / "mix.wav").size(), 4096u);
}

}  // namespace
