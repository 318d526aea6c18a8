/*
 * Gives tests a folder of their own and two ways to use it: the fixtures prepare the game's code
 * inside the test process, while RunGame starts the runner as a separate program through the
 * shell. A run leaves its results in files and a pipe; RunGame gathers them into a GameRun, which
 * the trace functions then search. Screenshots are decoded here with just enough PNG support for
 * the runner's own files.
 */
#include "runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "graphics/pages.h"
#include "platform/headless/headless.h"
#include "services/frame_clock.h"
#include "sound/timer.h"

namespace {

constexpr uint64_t InProcessTimeLimit = 600'000'000;  // virtual microseconds

// Inside single quotes the shell takes everything literally except the quote itself, so that one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The caller makes sure that four bytes exist at this place. 00 00 01 02 gives 258.
uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

}  // namespace

void GameFolderTest::SetUp() {
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // letters.
    char pattern[] = "/tmp/keldoran-test-XXXXXX";
    char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder = made;
}

void GameFolderTest::TearDown() {
    std::error_code ignored;
    // With the error code argument a failed removal does not throw out of the teardown.
    std::filesystem::remove_all(folder, ignored);
}

// The server writes its display number to the file "display" in the current directory, and the
// loop waits up to 60 * 0.5 = 30 seconds for it. The server is killed by an EXIT trap, so a script
// that sets its own EXIT trap replaces this one and must kill $xvfb itself.
const char* const StartXvfbShell = R"sh(
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for i in $(seq 60); do [ -s display ] && break; sleep 0.5; done
[ -s display ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat display)"
)sh";

void GameCopyTest::SetUp() {
    GameFolderTest::SetUp();
    for (const auto& entry : std::filesystem::directory_iterator(KELDORAN_GAME_DIR))
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), Path(entry.path().filename()));
    std::filesystem::remove(Path("KELDORAN.HSC"));
    WriteConfig(folder, 4);
}

void HeadlessGameTest::SetUp() {
    GameFolderTest::SetUp();
    previousDirectory = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
    HeadlessReset();
    HeadlessCaptureTrace(1'000'000);
    // A screen that waits for input nobody gives ends the test program with
    // code 124 instead of hanging it.
    HeadlessSetTimeLimit(InProcessTimeLimit);
    ASSERT_TRUE(InitGraphics(2));
    ActivePage = 0;
    InitTimer();
    SetTimerRate(100);
    SetTimerCallback(TimerTick);
}

void HeadlessGameTest::TearDown() {
    DoneTimer();
    DoneGraphics();
    // Leave the folder before the base class deletes it; otherwise the process would stand in a
    // directory that no longer exists, and the next current_path() would fail.
    std::filesystem::current_path(previousDirectory);
    GameFolderTest::TearDown();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) { WriteBytes(path, {text.begin(), text.end()}); }

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

void WriteConfig(const std::string& folder, uint8_t cardType, uint16_t slowdownDelay) {
    // Two-byte values go low byte first: 0x80, 0x3E is 0x3E80 = 16000, and a delay of 300 becomes
    // 0x2C, 0x01.
    WriteBytes(folder + "/KELDORAN.CFG",
               {cardType, 0x20, 0x02, 5, 1, 0x80, 0x3E, uint8_t(slowdownDelay & 0xFF), uint8_t(slowdownDelay >> 8)});
}

GameRun RunGame(const std::string& folder, const std::string& script, const RunOptions& options) {
    std::string scriptPath = folder + "/.test-script";
    std::string tracePath = folder + "/.test-trace";
    WriteText(scriptPath, script);
    std::ostringstream command;
    if (!options.launcher.empty()) command << Quoted(options.launcher) << ' ';
    command << Quoted(options.runner) << " --dir " << Quoted(folder) << " --trace " << Quoted(tracePath)
            << " --max-seconds " << options.maxSeconds;
    if (!script.empty()) command << " --script " << Quoted(scriptPath);
    if (!options.clock.empty()) command << " --clock " << options.clock;
    for (const std::string& argument : options.runnerArguments) command << ' ' << Quoted(argument);
    if (!options.gameArguments.empty()) command << " --";
    for (const std::string& argument : options.gameArguments) command << ' ' << Quoted(argument);
    command << " 2>&1";

    GameRun run;
    FILE* pipe = popen(command.str().c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    // Reads to the end before pclose waits; a program with much output would otherwise block on a
    // full pipe.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream trace(tracePath);
    for (std::string line; std::getline(trace, line);) run.trace.push_back(line);
    std::filesystem::remove(scriptPath);
    // Removed so that a later run in the same folder cannot pick up this trace if it writes none
    // itself.
    std::filesystem::remove(tracePath);
    return run;
}

std::vector<std::string> TraceLines(const GameRun& run, const std::string& event) {
    std::vector<std::string> lines;
    for (const std::string& line : run.trace) {
        size_t start = line.find(' ');
        if (start == std::string::npos) continue;
        size_t end = line.find(' ', start + 1);
        // Compares the whole second word, so "key" does not match "keyboard". In "1.5 key Esc" the
        // word starts at 4 and is 7 - 3 - 1 = 3 long; without a second space it runs to the end of
        // the line.
        if (line.compare(start + 1, end == std::string::npos ? std::string::npos : end - start - 1, event) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string FindTrace(const GameRun& run, const std::string& event, const std::string& text) {
    for (const std::string& line : TraceLines(run, event)) {
        if (line.find(text) != std::string::npos) return line;
    }
    return "";
}

// Conversion stops at the first space. The empty string that FindTrace returns for no match gives
// 0.
double TraceSeconds(const std::string& line) { return std::strtod(line.c_str(), nullptr); }

std::vector<uint8_t> ReadScreenshot(const std::string& path) {
    constexpr int Width = 320, Height = 200;
    std::vector<uint8_t> png = ReadBytes(path);
    if (png.size() < 8) return {};
    // Gather the zlib stream of the IDAT chunks, then unpack its stored blocks.
    std::vector<uint8_t> zlib;
    // The 8-byte signature is followed by chunks of length, type, data and checksum, so each takes
    // 12 bytes more than its length says. The checksums are not compared.
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = BigEndian(png, at);
        if (at + 12 + length > png.size()) return {};
        if (std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8) == "IDAT") {
            zlib.insert(zlib.end(), png.begin() + long(at) + 8, png.begin() + long(at + 8 + length));
        }
        at += 12 + length;
    }
    std::vector<uint8_t> raw;
    // Starts after the two-byte zlib header. A stored block has one byte of flags, two of length
    // and two with the length's complement, hence the step of 5.
    for (size_t at = 2; at + 5 <= zlib.size();) {
        bool last = zlib[at] & 1;
        if ((zlib[at] & 6) != 0) return {};  // compressed: not written by the runner
        size_t length = zlib[at + 1] | zlib[at + 2] << 8;
        at += 5;
        if (at + length > zlib.size()) return {};
        raw.insert(raw.end(), zlib.begin() + long(at), zlib.begin() + long(at + length));
        at += length;
        if (last) break;
    }
    const size_t rowBytes = Width * 3;
    // Each row is preceded by a filter byte: (960 + 1) * 200 = 192200 bytes.
    if (raw.size() != (rowBytes + 1) * Height) return {};
    std::vector<uint8_t> rgb;
    for (int y = 0; y < Height; ++y) {
        if (raw[y * (rowBytes + 1)] != 0) return {};  // only filter "none" is written
        auto row = raw.begin() + long(y * (rowBytes + 1) + 1);
        rgb.insert(rgb.end(), row, row + long(rowBytes));
    }
    return rgb;
}

std::vector<uint8_t> PixelAt(const std::vector<uint8_t>& rgb, int x, int y) {
    // Pixel (10, 2) starts at (2 * 320 + 10) * 3 = 1950. Only the end of the buffer is checked, so
    // x must stay below 320 or the next row is read.
    size_t at = size_t(y * 320 + x) * 3;
    if (at + 3 > rgb.size()) return {};
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}
