// The afmplay program: what --info prints, the exit codes, and the WAV file
// that --wav writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "../support/runner.h"
#include "module_builder.h"

namespace {

// afmplay is built next to keldoran-headless.
std::string AfmplayPath() { return (std::filesystem::path(KELDORAN_HEADLESS).parent_path() / "afmplay").string(); }

// status is -1 when the shell did not exit normally, and output holds standard output only. Error
// messages stay in err.txt in the folder, where the test of failed writes reads them.
struct AfmplayRun {
    int status;
    std::string output;
};

// shell: commands run before afmplay in the same shell (limits).
AfmplayRun RunAfmplay(const std::string& folder, const std::string& arguments, const std::string& shell = "") {
    // The commands in shell must end with a separator, as in "ulimit -f 8; ". Both redirections
    // belong to afmplay alone.
    std::string command =
        "cd '" + folder + "' && " + shell + "'" + AfmplayPath() + "' " + arguments + " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    std::ifstream out(folder + "/out.txt");
    std::stringstream text;
    text << out.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// The numbers are those that the --info case expects: 3 orders, 2 instruments, 2 patterns,
// amplification 96, speed 5 and tempo 140. The second instrument has no data but still counts.
Bytes SmallModule() {
    Song song;
    song.Speed = 5;
    song.Tempo = 140;
    song.Amplification = 96;
    song.Orders = {0, 1, 0};
    song.Instruments.push_back({SineData(400, 32), 8363, 64});
    song.Instruments.push_back({SineData(0, 32), 8363, 64});
    song.Patterns.resize(2);
    song.Patterns[0].Cells[0][0] = {49, 1, -1, -1, 0};
    return ModuleBytes(song);
}

class Afmplay : public GameFolderTest {};

TEST_F(Afmplay, InfoAndExitCodes) {
    WriteBytes(Path("S.AFS"), WaveBytes(11025, Bytes(100, 0x80)));
    WriteBytes(Path("M.AFM"), SmallModule());
    Bytes cutShort = WaveBytes(11025, Bytes(100, 0x80));
    // Cuts the file off inside what its 100 bytes of data need, for the case that expects load
    // error 5.
    cutShort.resize(40);
    WriteBytes(Path("BAD.AFS"), cutShort);
    // A file that cannot be loaded gives status 1 with the error on standard output; a bad
    // argument gives 2 and prints nothing there. The period 324 is 3579364 / 11025 = 324.66
    // without its fraction.
    const struct {
        const char* arguments;
        int status;
        const char* output;
    } cases[] = {
        {"S.AFS --info", 0, "SampleLength=100 C2Rate=11025 SamplePeriod=324 SampleVolume=64 SampleFlags=0\n"},
        {"M.AFM --info", 0, "channels=4 orders=3 instruments=2 patterns=2 amplification=96 speed=5 tempo=140\n"},
        {"NONE.AFM --info", 1, "LoadError=3\n"},
        {"BAD.AFS --wav out.wav", 1, "LoadError=5\n"},
        {"--info", 2, ""},
        {"M.AFM --rate 100 --info", 2, ""},
        {"M.AFM --seconds 0 --wav out.wav", 2, ""},
        // The data would pass the 32-bit sizes of a WAV file.
        {"M.AFM --seconds 86400 --rate 96000 --wav big.wav", 2, ""},
    };
    for (const auto& c : cases) {
        AfmplayRun run = RunAfmplay(folder, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.output, c.output) << c.arguments;
    }
    // 86400 s at 96000 frames of 4 bytes would be 33,177,600,000 bytes, while 32 bits reach
    // 4,294,967,295. The request must be refused before the file is created.
    EXPECT_FALSE(FileExists(Path("big.wav")));
}

TEST_F(Afmplay, WavHoldsTheRequestedLength) {
    WriteBytes(Path("M.AFM"), SmallModule());
    ASSERT_EQ(RunAfmplay(folder, "M.AFM --seconds 0.5 --rate 8000 --wav out.wav").status, 0);
    Bytes wav = ReadBytes(Path("out.wav"));
    // Half a second at 8000 is 4000 frames, each of two 16-bit samples, after a header of 44
    // bytes.
    ASSERT_EQ(wav.size(), 44u + 4000 * 4);
    auto le32 = [&](size_t at) { return uint32_t(wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24); };
    // The size at offset 4 leaves out the 8 bytes up to its own end; offset 24 holds the rate and
    // offset 40 the size of the data.
    EXPECT_EQ(le32(4), wav.size() - 8);
    EXPECT_EQ(le32(24), 8000u);
    EXPECT_EQ(le32(40), 4000u * 4);
}

// /dev/full, and a disk that fills part way (the file size limit, with its
// signal ignored so that the write fails).
TEST_F(Afmplay, AFailedWavWriteIsReportedAndLeavesNoWav) {
    WriteBytes(Path("M.AFM"), SmallModule());
    const struct {
        const char* shell;
        const char* wav;
    } cases[] = {{"", "/dev/full"}, {"trap '' XFSZ; ulimit -f 8; ", "out.wav"}};
    // Two seconds at 8000 frames need 64000 bytes of data, far more than 8 blocks of 512 or 1024
    // bytes, so the second case fails after part of the file is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wav);
        AfmplayRun run = RunAfmplay(folder, std::string("M.AFM --seconds 2 --rate 8000 --wav ") + c.wav, c.shell);
        EXPECT_EQ(run.status, 1);
        std::ifstream err(Path("err.txt"));
        std::string message((std::istreambuf_iterator<char>(err)), {});
        // Only the start of the message is fixed; the text after the colon is free to differ.
        EXPECT_EQ(message.rfind(std::string("afmplay: cannot write ") + c.wav + ": ", 0), 0u) << message;
        // After the second case this shows that the partly written file was removed.
        EXPECT_FALSE(std::filesystem::exists(Path("out.wav")));
    }
}

}  // namespace
