// KELDORAN.CFG: the file image, the reader and the safe writer.
#include <gtest/gtest.h>

#include <cerrno>

#include "config/config.h"
#include "setup_test_support.h"

using ConfigFileTest = SetupTest;

// Pins the nine-byte layout: card type in byte 0, address in 1 and 2, IRQ in 3, DMA in 4, rate in
// 5 and 6, delay in 7 and 8. Two-byte values put the low byte first, so 44100, which is 0xAC44, is
// stored as 44 AC.
TEST_F(ConfigFileTest, EncodesTheFieldsLittleEndianInFileOrder) {
    struct Case {
        SoundConfig config;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {DefaultSoundConfig(), {0x00, 0x20, 0x02, 0x05, 0x01, 0x80, 0x3E, 0x00, 0x00}},
        {{4, 0x240, 7, 3, 16000, 0}, {0x04, 0x40, 0x02, 0x07, 0x03, 0x80, 0x3E, 0x00, 0x00}},
        {{5, 0x1234, 15, 0, 44100, 0xBEEF}, {0x05, 0x34, 0x12, 0x0F, 0x00, 0x44, 0xAC, 0xEF, 0xBE}},
    };
    for (const Case& c : cases) {
        uint8_t bytes[ConfigFileBytes];
        EncodeSoundConfig(c.config, bytes);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + ConfigFileBytes), c.bytes);
        // Each case saves over the file of the case before, so replacing an existing file is
        // exercised as well as creating one.
        ASSERT_EQ(SaveSoundConfig(ConfigFileName, c.config), 0);
        EXPECT_EQ(FileBytes(ConfigFileName), c.bytes);
    }
}

// A field is taken over only when all its bytes are there. In the eight-byte case the rate is
// complete (11 2B is 0x2B11, 11025), but the delay has only its low byte 09, so it stays 0.
TEST_F(ConfigFileTest, ReadsWhatTheFileHoldsOverTheGivenValues) {
    const SoundConfig start = DefaultSoundConfig();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        ConfigReadResult result;
        SoundConfig config;
    } cases[] = {
        {"nine bytes",
         {0x05, 0x40, 0x02, 0x07, 0x03, 0x22, 0x56, 0x07, 0x00},
         ConfigReadResult::Ok,
         {5, 0x240, 7, 3, 22050, 7}},
        {"bytes after the ninth are ignored",
         {0x04, 0x40, 0x02, 0x07, 0x03, 0x80, 0x3E, 0x00, 0x00, 0xFF, 0xFF, 0xFF},
         ConfigReadResult::Ok,
         {4, 0x240, 7, 3, 16000, 0}},
        {"a card type without a name is kept",
         {0x09, 0x20, 0x02, 0x05, 0x01, 0x80, 0x3E, 0x00, 0x00},
         ConfigReadResult::Ok,
         {9, 0x220, 5, 1, 16000, 0}},
        {"empty", {}, ConfigReadResult::TooShort, start},
        // The address is cut after one byte: that field and the rest keep
        // what they held.
        {"two bytes", {0x03, 0x40}, ConfigReadResult::TooShort, {3, 0x220, 5, 1, 16000, 0}},
        {"four bytes", {0x03, 0x40, 0x02, 0x0A}, ConfigReadResult::TooShort, {3, 0x240, 10, 1, 16000, 0}},
        {"eight bytes",
         {0x01, 0x10, 0x02, 0x02, 0x00, 0x11, 0x2B, 0x09},
         ConfigReadResult::TooShort,
         {1, 0x210, 2, 0, 11025, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(ConfigFileName, c.bytes);
        // A fresh copy for each case; otherwise a short file would show values left by the case
        // before instead of the defaults.
        SoundConfig config = start;
        EXPECT_EQ(ReadSoundConfig(ConfigFileName, config), c.result);
        EXPECT_EQ(config.CardType, c.config.CardType);
        EXPECT_EQ(config.IoAddress, c.config.IoAddress);
        EXPECT_EQ(config.Irq, c.config.Irq);
        EXPECT_EQ(config.Dma, c.config.Dma);
        EXPECT_EQ(config.MixingRate, c.config.MixingRate);
        EXPECT_EQ(config.SlowdownDelay, c.config.SlowdownDelay);
    }
}

TEST_F(ConfigFileTest, AMissingFileOrAFolderLeavesTheValuesAlone) {
    // The missing file has to come first, because the second pass creates the folder under that
    // name. The loop variable hides the fixture's path of the same name.
    for (bool folder : {false, true}) {
        if (folder) std::filesystem::create_directory(ConfigFileName);
        // Every value differs from the defaults, so a reader that filled in defaults on failure
        // would be noticed.
        SoundConfig config = {4, 0x260, 11, 0, 8000, 3};
        EXPECT_EQ(ReadSoundConfig(ConfigFileName, config), ConfigReadResult::NotOpenable) << folder;
        EXPECT_EQ(config.IoAddress, 0x260);
        EXPECT_EQ(config.MixingRate, 8000);
    }
}

// The file is written in lower case and then read and saved through ConfigFileName. Only the card
// type changes, 05 to 02; the other eight bytes must come back as they were.
TEST_F(ConfigFileTest, TheFileIsFoundAndReplacedWhateverTheCaseOfItsName) {
    WriteBytes("keldoran.cfg", {0x05, 0x30, 0x02, 0x03, 0x00, 0x80, 0x3E, 0x02, 0x00});
    SoundConfig config = DefaultSoundConfig();
    ASSERT_EQ(ReadSoundConfig(ConfigFileName, config), ConfigReadResult::Ok);
    EXPECT_EQ(config.CardType, 5);
    config.CardType = 2;
    ASSERT_EQ(SaveSoundConfig(ConfigFileName, config), 0);
    EXPECT_EQ(FileBytes("keldoran.cfg"), (std::vector<uint8_t>{0x02, 0x30, 0x02, 0x03, 0x00, 0x80, 0x3E, 0x02, 0x00}));
    EXPECT_FALSE(std::filesystem::exists(folder / ConfigFileName)) << "a second file beside the first";
}

// The reader ignores the three extra bytes, and the save must drop them too: overwriting the first
// nine in place would leave twelve.
TEST_F(ConfigFileTest, ATwelveByteFileIsNineBytesAfterASave) {
    WriteBytes(ConfigFileName, {0x04, 0x40, 0x02, 0x07, 0x03, 0x80, 0x3E, 0x00, 0x00, 1, 2, 3});
    SoundConfig config = DefaultSoundConfig();
    ASSERT_EQ(ReadSoundConfig(ConfigFileName, config), ConfigReadResult::Ok);
    ASSERT_EQ(SaveSoundConfig(ConfigFileName, config), 0);
    EXPECT_EQ(FileBytes(ConfigFileName).size(), size_t(ConfigFileBytes));
}

TEST_F(ConfigFileTest, AFailedSaveReportsWhyAndLeavesWhatWasThere) {
    // A folder where the file should be: the rename cannot replace it.
    std::filesystem::create_directory(ConfigFileName);
    EXPECT_EQ(SaveSoundConfig(ConfigFileName, DefaultSoundConfig()), EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(ConfigFileName));
    // Here the parent folder is missing, so there is nowhere to create a file; only some nonzero
    // error is asked for.
    EXPECT_NE(SaveSoundConfig("no such folder/KELDORAN.CFG", DefaultSoundConfig()), 0);
    // No temporary file is left behind either.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    // The one entry is the folder created above; a temporary file from the first save would make
    // it two.
    EXPECT_EQ(entries, 1);
}

// The delay, 9 here, has no counterpart among the checked fields, and Reserved must be 0 rather
// than hold a stray value.
TEST_F(ConfigFileTest, TheCardInfoTakesEveryFieldButTheDelay) {
    SoundCardInfo info = CardInfoFromConfig({5, 0x240, 11, 3, 22050, 9});
    EXPECT_EQ(info.CardType, 5);
    EXPECT_EQ(info.Reserved, 0);
    EXPECT_EQ(info.IoAddress, 0x240);
    EXPECT_EQ(info.Irq, 11);
    EXPECT_EQ(info.Dma, 3);
    EXPECT_EQ(info.MixingRate, 22050);
}

TEST_F(ConfigFileTest, CardTypesHaveNamesUpToFive) {
    const char* names[] = {
        "None", "SoundBlaster", "SoundBlaster 2.01", "SoundBlaster Pro", "SoundBlaster 16", "Gravis Ultrasound"};
    for (int type = 0; type < 6; ++type) EXPECT_STREQ(CardTypeName(uint8_t(type)), names[type]);
    // Types past the last name give a null pointer, so a caller has to check before using the
    // result as text.
    EXPECT_EQ(CardTypeName(6), nullptr);
    EXPECT_EQ(CardTypeName(255), nullptr);
}
