// LoadSample and FreeSample on sample files that the tests write.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "kit_fixture.h"
#include "module_builder.h"
#include "platform/headless/headless.h"

namespace {

// The bytes climb by 7 and wrap at 256, so a test can work out the expected value at any index
// without keeping the data.
Bytes Ramp(size_t n) {
    Bytes data(n);
    for (size_t i = 0; i < n; ++i) data[i] = uint8_t(i * 7);
    return data;
}

// The canonical file with one header field changed.
Bytes WaveWith(size_t offset, uint32_t value, int width, size_t dataBytes = 100) {
    Bytes file = WaveBytes(11025, Ramp(dataBytes));
    // Writes the value low byte first, as WAV headers store numbers. The data itself stays as long
    // as dataBytes says, so a changed size field can claim more than the file holds.
    for (int i = 0; i < width; ++i) file[offset + i] = uint8_t(value >> (8 * i));
    return file;
}

// The 16 bytes of the canonical "fmt " chunk.
Bytes PcmFormat() {
    Bytes file = WaveBytes(11025, {});
    // Skips the 12-byte RIFF header and the 8-byte chunk header; the 16 format bytes follow at 20
    // to 35.
    return Bytes(file.begin() + 20, file.begin() + 36);
}

// A valid WAV file, but the extra chunk takes 8 + 10 bytes and moves the data chunk's header from
// byte 36 to 54.
Bytes WaveWithChunkBeforeData() {
    Bytes fmt = PcmFormat();
    return Riff("WAVE", {Chunk("fmt ", fmt), Chunk("LIST", Bytes(10, 'x')), Chunk("data", Ramp(100))});
}

// The two added bytes make the format chunk 18 long, which moves the data chunk's header from byte
// 36 to 38.
Bytes WaveWithLongFormat() {
    Bytes fmt = PcmFormat();
    fmt.push_back(0);
    fmt.push_back(0);
    return Riff("WAVE", {Chunk("fmt ", fmt), Chunk("data", Ramp(100))});
}

Bytes Prefixed(size_t junk, Bytes file) {
    file.insert(file.begin(), junk, 0xEE);
    return file;
}

// The sizes in the header keep their old values: cut to 44 + 60 bytes, a file still announces 100
// bytes of data.
Bytes Truncated(Bytes file, size_t keep) {
    file.resize(keep);
    return file;
}

// One file and what loading it at Offset must give. When Error is not 0, the last three fields are
// not compared.
struct SampleCase {
    const char* Name;
    Bytes File;
    int32_t Offset;
    int16_t Error;  // 0: loads
    uint32_t Length;
    uint16_t C2Rate, Period;
};

// GoogleTest finds this by argument type and shows the name in failures instead of the raw bytes
// of the struct.
void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.Name; }

// The rate is kept in 16 bits, so 70000 is stored as 4464, while the expected period 51 still
// belongs to 70000: 324 * 11025 / 70000 is about 51. Of the size fields changed to 64 KiB and
// beyond, 65536 must fail like empty data with 1, and 65537 with 5.
const SampleCase Cases[] = {
    {"Canonical", WaveBytes(11025, Ramp(1000)), 0, 0, 1000, 11025, 324},
    {"LongestData", WaveBytes(8000, Ramp(65535)), 0, 0, 65535, 8000, 447},
    {"RateAbove16Bits", WaveBytes(70000, Ramp(10)), 0, 0, 10, 70000 & 0xFFFF, 51},
    {"AtOffset", Prefixed(37, WaveBytes(22050, Ramp(50))), 37, 0, 50, 22050, 162},
    {"SixteenBit", WaveWith(34, 16, 2), 0, 4, 0, 0, 0},
    {"Stereo", WaveWith(22, 2, 2), 0, 4, 0, 0, 0},
    {"NotPcm", WaveWith(20, 3, 2), 0, 4, 0, 0, 0},
    {"RateZero", WaveWith(24, 0, 4), 0, 4, 0, 0, 0},
    {"NotRiff", WaveWith(0, 0x58464952, 4), 0, 4, 0, 0, 0},
    {"NotWave", WaveWith(8, 0x45564157 + 1, 4), 0, 4, 0, 0, 0},
    {"ChunkBeforeData", WaveWithChunkBeforeData(), 0, 4, 0, 0, 0},
    {"EighteenByteFormat", WaveWithLongFormat(), 0, 4, 0, 0, 0},
    {"NoData", WaveBytes(11025, {}), 0, 1, 0, 0, 0},
    {"Exactly64KiB", WaveWith(40, 65536, 4), 0, 1, 0, 0, 0},
    {"Over64KiB", WaveWith(40, 65537, 4), 0, 5, 0, 0, 0},
    {"DataCutShort", Truncated(WaveBytes(11025, Ramp(100)), 44 + 60), 0, 5, 0, 0, 0},
    {"HeaderCutShort", Truncated(WaveBytes(11025, Ramp(100)), 40), 0, 5, 0, 0, 0},
    {"OffsetPastEnd", WaveBytes(11025, Ramp(100)), 1000, 5, 0, 0, 0},
    {"NegativeOffset", WaveBytes(11025, Ramp(100)), -1, 5, 0, 0, 0},
};

class SampleLoad : public OfflineKitTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleLoad, ReadsTheFixedHeader) {
    const SampleCase& c = GetParam();
    WriteBytes(Path("S.AFS"), c.File);
    // Cleared first, so that the value checked later comes from this load and not from an earlier
    // one.
    LoadError = 0;
    SampleRecord* s = LoadSample(Path("S.AFS").c_str(), c.Offset);
    if (c.Error) {
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(LoadError, c.Error);
        // There is no record to look at after a refusal, so the field checks below must not be
        // reached.
        return;
    }
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(LoadError, 0);
    EXPECT_EQ(s->SampleLength, c.Length);
    EXPECT_EQ(s->C2Rate, c.C2Rate);
    EXPECT_EQ(s->SamplePeriod, c.Period);
    EXPECT_EQ(s->SampleVolume, 64);
    EXPECT_EQ(s->SampleFlags, 0);
    EXPECT_EQ(s->LoopStart, 0u);
    EXPECT_EQ(s->LoopEnd, 0u);
    EXPECT_STREQ(s->SourceName, "S.AFS");
    // Unsigned file bytes become signed: 0x80 is silence.
    ASSERT_NE(s->SampleData, nullptr);
    // Steps of 97 keep the longest sample quick to check and still meet varied values: at 97 the
    // file byte is 679 mod 256 = 0xA7, which becomes 0x27.
    for (uint32_t i = 0; i < s->SampleLength; i += 97) EXPECT_EQ(s->SampleData[i], int8_t(uint8_t(i * 7) ^ 0x80));
    FreeSample(s);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, SampleLoad, ::testing::ValuesIn(Cases),
                         [](const auto& test) { return std::string(test.param.Name); });

class SampleFiles : public GameFolderTest {};

// The missing file must give 3 although the kit is closed too; only a file that exists brings out
// the closed kit's error 2.
TEST_F(SampleFiles, MissingFileAndClosedKit) {
    WriteBytes(Path("S.AFS"), WaveBytes(11025, Ramp(10)));
    LoadError = 0;
    EXPECT_EQ(LoadSample(Path("NONE.AFS").c_str(), 0), nullptr);
    EXPECT_EQ(LoadError, 3);
    EXPECT_EQ(LoadSample(Path("S.AFS").c_str(), 0), nullptr);
    EXPECT_EQ(LoadError, 2);
    FreeSample(nullptr);
}

TEST_F(SampleFiles, NamesMatchWithoutRegardToCase) {
    ASSERT_EQ(SoundOpenOffline(44100), 0);
    WriteBytes(Path("g1.afs"), WaveBytes(11025, Ramp(10)));
    std::string previous = std::filesystem::current_path();
    // The name is given without a folder, so it is looked up in the current directory.
    std::filesystem::current_path(folder);
    SampleRecord* s = LoadSample("G1.AFS", 0);
    // Put back before the check, so later tests do not start in a folder that is removed.
    std::filesystem::current_path(previous);
    EXPECT_NE(s, nullptr);
    FreeSample(s);
    SoundDone();
}

// Where the data lives after a load, by driver: the loader's buffer with a
// Sound Blaster, the kit's copy with the Gravis Ultrasound, nowhere with the
// silent driver.
TEST_F(SampleFiles, StorageByCardType) {
    struct Storage {
        uint8_t Card;
        int Expected;
        bool Data, KitCopy;
    };
    // Card 255 stands for a type outside the known ones and must behave like card 0.
    const Storage table[] = {{0, 2, false, false}, {1, 1, true, false},  {4, 1, true, false},
                             {5, 2, true, true},   {6, 2, false, false}, {255, 2, false, false}};
    WriteBytes(Path("S.AFS"), WaveBytes(11025, Ramp(300)));
    for (const Storage& t : table) {
        SCOPED_TRACE("card " + std::to_string(t.Card));
        HeadlessReset();
        SoundCardInfo card{};
        card.CardType = t.Card;
        card.MixingRate = 22050;
        // Each pass must start from a closed kit, which is why the SoundDone at the end of the
        // loop is checked as well.
        ASSERT_EQ(SoundInit(card), 0);
        EXPECT_EQ(SampleStorage(), t.Expected);
        SampleRecord* s = LoadSample(Path("S.AFS").c_str(), 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->SampleData != nullptr, t.Data);
        EXPECT_EQ(s->KitHandle != nullptr, t.KitCopy);
        if (t.Data) {
            EXPECT_EQ(s->SampleData[1], int8_t(7 ^ 0x80));
        }
        FreeSample(s);
        EXPECT_EQ(SoundDone(), 0);
        EXPECT_EQ(SampleStorage(), 0);
    }
}

}  // namespace
