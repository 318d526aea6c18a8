// The files the generator writes: sizes and the layouts the loaders and
// libopenmpt rely on, and the same bytes on every run.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include "game_files.h"

namespace fs = std::filesystem;

TEST(DataFiles, PicturesAndPalettesHaveTheirSizes) {
    for (const std::string& name : PictureNames()) {
        SCOPED_TRACE(name);
        // One byte for each pixel of a 320 by 200 picture and no header; ReadPicture returns an
        // empty image for any other size.
        EXPECT_EQ(ReadGameFile(name + ".AFP").size(), 64000u);
        datagen::Bytes palette = ReadGameFile(name + ".PAL");
        ASSERT_EQ(palette.size(), 768u);
        // VGA palettes hold six bits a component, so 63 is full brightness. The 768 bytes are 256
        // colours of three components.
        for (uint8_t component : palette) EXPECT_LE(component, 63);
    }
}

TEST(DataFiles, LevelFilesHoldTenToTwentyWholeSlots) {
    for (int episode = 1; episode <= 9; ++episode) {
        SCOPED_TRACE(episode);
        size_t size = ReadGameFile("level" + std::to_string(episode) + ".dat").size();
        // This has to stop the test: the sizes are unsigned, so for a shorter file size - 881
        // would wrap round to a huge number.
        ASSERT_GE(size, 881u);
        EXPECT_EQ((size - 881) % 1000, 0u);
        // The last level takes 881 bytes and those before it 1000 each, so 9881 bytes make 9000 /
        // 1000 + 1 = 10 levels and 19881 make 20.
        size_t levels = (size - 881) / 1000 + 1;
        EXPECT_GE(levels, 10u);
        EXPECT_LE(levels, 20u);
    }
}

TEST(DataFiles, SamplesUseThePlainWaveHeader) {
    for (const std::string& name : SampleNames()) {
        SCOPED_TRACE(name);
        datagen::Bytes b = ReadGameFile(name + ".AFS");
        // Guards the fixed offsets read below, which reach byte 43, and asks for at least one
        // sample after the 44-byte header.
        ASSERT_GT(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le16(b, 20), 1);  // PCM
        EXPECT_EQ(Le16(b, 22), 1);  // mono
        EXPECT_NE(Le32(b, 24), 0u);
        EXPECT_EQ(Le16(b, 34), 8);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        // The samples run to the end of the file, with no chunk after them, so other tests can
        // take byte 44 to the end as sound.
        EXPECT_EQ(Le32(b, 40), b.size() - 44);
        EXPECT_LT(b.size() - 44, 65536u);
    }
}

// libopenmpt reads these modules too when the song chunk comes first, byte
// 44 of the song is 64, the instruments' bytes 34 and 35 are 0 and the
// sample flags hold nothing but the signed and loop bits.
TEST(DataFiles, ModulesAreWholeRiffFormsThatOtherPlayersRead) {
    for (const char* name : {"ST.AFM", "MENU.AFM", "ABOUT.AFM", "DEAD.AFM"}) {
        SCOPED_TRACE(name);
        datagen::Bytes b = ReadGameFile(name);
        // The 12-byte form header, the 8-byte chunk header and the 192-byte song body. The body
        // therefore starts at byte 20, the base of the song offsets below.
        ASSERT_GT(b.size(), 12u + 8 + 192);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(Le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "DSMFSONG");
        EXPECT_EQ(Le32(b, 16), 192u);
        EXPECT_EQ(b[20 + 44], 64);
        EXPECT_EQ(b[20 + 42], 4);  // channels
        int instruments = 0, patterns = 0;
        // Walks the chunks from the song on. Each step moves on by at least the 8-byte chunk
        // header, so the loop ends even on empty chunks, and odd sizes get no padding byte.
        for (size_t at = 12; at + 8 <= b.size();) {
            std::string tag(b.begin() + at, b.begin() + at + 4);
            uint32_t size = Le32(b, at + 4);
            ASSERT_LE(at + 8 + size, b.size());
            if (tag == "INST") {
                ++instruments;
                size_t r = at + 8;
                // An instrument is a 64-byte header followed by its samples, whose length is at
                // byte 16 of that header.
                EXPECT_EQ(size, 64 + Le32(b, r + 16));
                EXPECT_EQ(b[r + 34], 0);
                EXPECT_EQ(b[r + 35], 0);
                // Only bits 0 (loop) and 1 (signed) may be set, and the next line requires the
                // signed bit, so the flags are either 2 or 3.
                EXPECT_EQ(Le16(b, r + 13) & ~3, 0);
                EXPECT_TRUE(Le16(b, r + 13) & 2);
                // A loop must hold at least one sample and end within the instrument: start < end
                // <= length.
                if (Le16(b, r + 13) & 1) {
                    EXPECT_LT(Le32(b, r + 20), Le32(b, r + 24));
                    EXPECT_LE(Le32(b, r + 24), Le32(b, r + 16));
                }
            } else if (tag == "PATT") {
                ++patterns;
                // The first two bytes of a pattern repeat its chunk size, and that count includes
                // these two bytes themselves.
                EXPECT_EQ(Le16(b, at + 8), size);
            }
            at += 8 + size;
        }
        EXPECT_GE(instruments, 3);
        EXPECT_GE(patterns, 1);
        int orders = b[20 + 36];
        // The order list starts at byte 64 of the song. Orders count patterns from 0, so with
        // three patterns only 0, 1 and 2 are accepted.
        for (int i = 0; i < orders; ++i) EXPECT_LT(b[20 + 64 + i], patterns);
    }
}

TEST(DataFiles, TheGeneratorWritesTheSameBytesOnEveryRun) {
    // The process id keeps test programs that run at the same time out of each other's folders.
    fs::path base = fs::temp_directory_path() / ("keldoran-datagen-" + std::to_string(::getpid()));
    fs::create_directories(base / "a");
    fs::create_directories(base / "b");
    for (const char* run : {"a", "b"}) {
        std::string command =
            std::string(KELDORAN_DATAGEN) + " --source " + KELDORAN_SOURCE_DIR + "/data --out " + (base / run).string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(base / "a")) {
        ++files;
        std::string name = entry.path().filename().string();
        EXPECT_EQ(datagen::ReadBytes(entry.path().string()), datagen::ReadBytes((base / "b" / name).string())) << name;
    }
    // Ten pictures with a palette each make 20, then come 9 level files, 4 modules and 25 samples;
    // with the two single files that is 60.
    EXPECT_EQ(files, 20 + 9 + 4 + 25 + 1 + 1);  // and the list of what it made
    fs::remove_all(base);
}
