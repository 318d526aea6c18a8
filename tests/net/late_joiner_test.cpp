// A long session of a headless host, run as fast as it goes: a machine that
// joins once the host keeps only the end of its stream in memory is sent the
// start from the host's temporary file, and ends identical to the host.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/runner.h"
#include "platform/journal/byte_chunks.h"
#include "decoded_stream.h"
#include "loopback.h"

namespace {

// The host idles in the menu (the title and the idle screens in turn) for
// HostSeconds of its virtual clock; the machine joins after JoinSeconds.
constexpr double HostSeconds = 2400, JoinSeconds = 1500;

class LateJoinerTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        if (!FileExists(std::string(KELDORAN_GAME_DIR) + "/SPRITES.AFP")) GTEST_SKIP() << "no game data";
    }
    std::string Machine(const std::string& name) {
        std::string at = Path(name);
        std::filesystem::create_directories(at);
        for (const auto& entry : std::filesystem::directory_iterator(KELDORAN_GAME_DIR))
            if (entry.is_regular_file() && entry.path().filename() != "KELDORAN.HSC")
                std::filesystem::copy_file(entry.path(), at + "/" + entry.path().filename().string());
        WriteConfig(at);
        return at;
    }
};

// The virtual seconds of the last line of a trace being written ("" lines
// and a line cut short count for nothing).
double TracedSeconds(const std::string& path) {
    std::ifstream trace(path);
    double seconds = 0;
    for (std::string line; std::getline(trace, line);)
        if (line.find(' ') != std::string::npos) seconds = TraceSeconds(line);
    return seconds;
}

// How many bytes of the recording the host had written at virtual second at.
size_t RecordedBy(const std::vector<uint8_t>& recording, double at) {
    DecodedStream stream;
    size_t before = 0;
    bool reached = false;
    stream.onRecord = [&](const JournalRecord&, uint64_t ms) { reached = reached || double(ms) >= at * 1000; };
    constexpr size_t Piece = 1024;
    for (size_t fed = 0; fed < recording.size() && !reached; fed += Piece) {
        before = fed;
        DecodedStream::Take(recording.data() + fed, std::min(Piece, recording.size() - fed), &stream);
    }
    return before;
}

TEST_F(LateJoinerTest, AMachineJoiningAfterTheStartWentToDiskEndsIdentical) {
    const std::string host = Machine("host"), joined = Machine("joined");
    const uint16_t port = FreeUdpPort();
    RunOptions hostOptions;
    hostOptions.maxSeconds = HostSeconds;
    hostOptions.runnerArguments = {"--record", host + "/session.rec", "--final-screenshot", host + "/final.png"};
    hostOptions.gameArguments = {"--host", std::to_string(port)};
    GameRun hostRun;
    std::thread hostThread([&] { hostRun = RunGame(host, "", hostOptions); });

    // The host's trace says how far its game has come; a guard of ten minutes
    // against hanging, never part of what is checked.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (TracedSeconds(host + "/.test-trace") < JoinSeconds && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RunOptions joinedOptions;
    joinedOptions.maxSeconds = 2 * HostSeconds;
    joinedOptions.runnerArguments = {"--final-screenshot", joined + "/final.png"};
    joinedOptions.gameArguments = {"--join", "127.0.0.1:" + std::to_string(port)};
    GameRun joinedRun = RunGame(joined, "", joinedOptions);
    hostThread.join();

    // The machine joined late enough that the start was no longer in memory.
    size_t written = RecordedBy(ReadBytes(host + "/session.rec"), JoinSeconds);
    EXPECT_GT(written, (ByteChunks::KeptChunks + 1) * ByteChunks::ChunkBytes);
    EXPECT_NE(joinedRun.output.find("You are player 2"), std::string::npos) << joinedRun.output;
    EXPECT_EQ(joinedRun.exitCode, hostRun.exitCode) << joinedRun.output;
    EXPECT_GE(TraceSeconds(hostRun.trace.back()), HostSeconds - 1);
    EXPECT_TRUE(joinedRun.trace == hostRun.trace)
        << joinedRun.trace.size() << " lines against " << hostRun.trace.size();
    std::vector<uint8_t> picture = ReadBytes(host + "/final.png");
    EXPECT_FALSE(picture.empty());
    EXPECT_TRUE(ReadBytes(joined + "/final.png") == picture);
}

}  // namespace
