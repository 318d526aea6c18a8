// Helpers for tests that run the whole game through keldoran-headless: a
// temporary game folder, the run itself, its trace and its screenshots.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A fresh temporary folder per test, removed afterwards.
class GameFolderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    std::string folder;
};

// The build's game folder copied into the fresh folder, without high scores
// and with a Sound Blaster 16 in KELDORAN.CFG: whole sessions of the game.
class GameCopyTest : public GameFolderTest {
  protected:
    void SetUp() override;
};

// For in-process tests of screens: the headless backend reset, the folder as
// the current directory, the graphics mode with two off-screen pages and the
// 100 Hz timer with TimerTick (the sound kit stays closed).
// After 600 virtual seconds the test program ends with code 124.
class HeadlessGameTest : public GameFolderTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string previousDirectory;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadBytes(const std::string& path);  // empty when missing
bool FileExists(const std::string& path);

// KELDORAN.CFG for the given card type (0: no sound), 220h, IRQ 5, DMA 1,
// 16000 Hz and the slowdown delay.
void WriteConfig(const std::string& folder, uint8_t cardType = 0, uint16_t slowdownDelay = 0);

struct GameRun {
    int exitCode = -1;
    std::string output;              // what the game wrote to the console
    std::vector<std::string> trace;  // "<seconds> <event> <fields>" lines
};

struct RunOptions {
    std::vector<std::string> gameArguments;
    std::string clock;                         // --clock HH:MM:SS.hh when not empty
    double maxSeconds = 120;                   // --max-seconds
    std::vector<std::string> runnerArguments;  // more options of the runner (--record FILE, ...)
    std::string runner = KELDORAN_HEADLESS;
    std::string launcher;  // a program that starts the runner ("wine"), when not empty
};

// Runs keldoran-headless in folder with the script (its lines as the runner
// takes them; none when empty) and returns the exit code, console output and
// trace.
GameRun RunGame(const std::string& folder, const std::string& script, const RunOptions& options = {});

// The trace lines of one event, in order.
std::vector<std::string> TraceLines(const GameRun& run, const std::string& event);
// The first trace line of the event whose fields contain text ("" when none).
std::string FindTrace(const GameRun& run, const std::string& event, const std::string& text = "");
// The virtual time in seconds at the start of a trace line.
double TraceSeconds(const std::string& line);

// Shell lines that start an X server of the script's own (Xvfb) and export
// its DISPLAY, for scripts that drive the game's window with xdotool.
extern const char* const StartXvfbShell;

// A screenshot written by the runner as 320 x 200 RGB triples (empty when the
// file is missing or not a PNG of stored blocks, as the runner writes them).
std::vector<uint8_t> ReadScreenshot(const std::string& path);
// The RGB triple of pixel (x, y) of a screenshot.
std::vector<uint8_t> PixelAt(const std::vector<uint8_t>& rgb, int x, int y);
