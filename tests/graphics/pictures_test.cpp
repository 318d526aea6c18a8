/*
 * Tests loading picture and palette files and fading the palette in and out. The fixture makes a
 * temporary directory the current one, because the loaders get a bare name such as "MENU" and the
 * tests write the matching .AFP or .PAL file there. Pages, PaletteBuffer and the DAC start with
 * known fills, so the bytes a short or missing file leaves alone can be checked. For fades, an
 * idle hook records every change of the DAC with its virtual time, and the recorded sequence is
 * compared with the expected brightness levels.
 */
#include "graphics/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/pages.h"
#include "platform/display.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;
using Buffer = std::vector<uint8_t>;

constexpr size_t PaletteBytes = 768;

// Every test runs in a fresh empty directory with two off-screen pages.
class PictureFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HeadlessReset();
        ASSERT_TRUE(InitGraphics(2));
        ActivePage = 0;
        // Pages and palette get different fills, so that data written to the wrong one of them
        // shows.
        for (int16_t page = 0; page <= PageCount; ++page) std::memset(PagePixels(page), 0x11, PageBytes);
        std::memset(PaletteBuffer, 0x22, PaletteBytes);
        // Brings the DAC in line with PaletteBuffer, so both start at 0x22.
        ApplyPalette();
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "keldoran_pictures_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real directory name
        // only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        fs::current_path(directory_);
    }
    void TearDown() override {
        // The old directory must be restored before the temporary one is removed, or the process
        // would be left in a directory that no longer exists.
        fs::current_path(previous_);
        fs::remove_all(directory_);
        DoneGraphics();
    }

    // A file of size bytes, byte i = i * 7 + 3 (mod 256), so every offset shows.
    static Buffer WriteFile(const std::string& name, size_t size) {
        Buffer bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + 3);
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
        return bytes;
    }

    static Buffer Page(int16_t page) { return Buffer(PagePixels(page), PagePixels(page) + PageBytes); }
    static Buffer Palette() { return Buffer(PaletteBuffer, PaletteBuffer + PaletteBytes); }
    static Buffer Dac() { return Buffer(DisplayDac(), DisplayDac() + PaletteBytes); }

    // before with the start overwritten by the first min(size, target size) bytes of file.
    static Buffer Overlaid(Buffer before, const Buffer& file) {
        // A longer file is cut at the target size: of 70000 bytes, only the first 64000 reach the
        // page.
        std::copy_n(file.begin(), std::min(file.size(), before.size()), before.begin());
        return before;
    }

    fs::path previous_, directory_;
};

struct FileCase {
    const char* name;
    const char* fileName;  // nullptr: no file
    size_t size;
    int16_t activePage;
};

class LoadPictureTest : public PictureFilesTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(LoadPictureTest, LoadsWhatTheFileHasOntoTheActivePage) {
    const FileCase& c = GetParam();
    Buffer file = c.fileName != nullptr ? WriteFile(c.fileName, c.size) : Buffer();
    Buffer pages[3] = {Page(0), Page(1), Page(2)};
    ActivePage = c.activePage;
    LoadPicture("MENU");
    for (int16_t page : {0, 1, 2}) {
        // With no file or an empty one the overlay changes nothing. With active page 3 no page
        // matches, so all three must keep their fill.
        Buffer expected = page == c.activePage ? Overlaid(pages[page], file) : pages[page];
        EXPECT_TRUE(Page(page) == expected) << "page " << page;
    }
    EXPECT_EQ(Palette(), Buffer(PaletteBytes, 0x22));
    EXPECT_EQ(Dac(), Buffer(PaletteBytes, 0x22));
}

INSTANTIATE_TEST_SUITE_P(Files, LoadPictureTest,
                         ::testing::Values(FileCase{"exact_to_screen", "MENU.AFP", 64000, 0},
                                           FileCase{"exact_to_page2", "MENU.AFP", 64000, 2},
                                           FileCase{"short", "MENU.AFP", 1000, 1}, FileCase{"empty", "MENU.AFP", 0, 1},
                                           FileCase{"long", "MENU.AFP", 70000, 1}, FileCase{"missing", nullptr, 0, 1},
                                           FileCase{"other_case", "menu.afp", 64000, 2},
                                           FileCase{"page_not_there", "MENU.AFP", 64000, 3}),
                         [](const auto& test) { return std::string(test.param.name); });

class LoadPaletteTest : public PictureFilesTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(LoadPaletteTest, LoadsWhatTheFileHasAndAppliesTheWholeBuffer) {
    const FileCase& c = GetParam();
    Buffer file = c.fileName != nullptr ? WriteFile(c.fileName, c.size) : Buffer();
    Buffer before = Palette();
    SetPaletteEntry(0, 1, 1, 1);  // shows whether the DAC was written at all
    Buffer dacBefore = Dac();
    LoadPalette("MENU");
    Buffer expected = Overlaid(before, file);
    EXPECT_EQ(Palette(), expected);
    // An existing file causes the whole buffer to be applied even when it is empty, which puts
    // entry 0 back to 0x22. Without a file the DAC keeps the 1, 1, 1 set above.
    EXPECT_EQ(Dac(), c.fileName != nullptr ? expected : dacBefore);
    EXPECT_EQ(Page(0), Buffer(PageBytes, 0x11));
}

// The short file replaces bytes 0 to 299, and the remaining 468 stay 0x22 in both the buffer and
// the DAC.
INSTANTIATE_TEST_SUITE_P(Files, LoadPaletteTest,
                         ::testing::Values(FileCase{"exact", "MENU.PAL", 768, 0}, FileCase{"short", "MENU.PAL", 300, 0},
                                           FileCase{"empty", "MENU.PAL", 0, 0}, FileCase{"long", "MENU.PAL", 1000, 0},
                                           FileCase{"other_case", "Menu.Pal", 768, 0},
                                           FileCase{"missing", nullptr, 0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// The DAC as it stood at each change seen between idle steps during a fade,
// with the virtual time at which it was first seen.
struct DacState {
    uint64_t microseconds;
    Buffer dac;
};
// Global because the hook is a plain function. FadeTest clears it before each test.
std::vector<DacState> SeenStates;

void RecordDac(uint64_t now) {
    Buffer dac(DisplayDac(), DisplayDac() + PaletteBytes);
    // Idle steps that see the same DAC add nothing, so one fade level gives one entry, provided
    // neighbouring levels differ.
    if (SeenStates.empty() || SeenStates.back().dac != dac) SeenStates.push_back({now, dac});
}

// A palette with components from 0 to 79 (above 63 too); entry 0 is white so
// that every fade level differs from the next, entry 1 is (63, 20, 50).
Buffer FadePalette() {
    Buffer palette(PaletteBytes);
    for (size_t i = 0; i < PaletteBytes; ++i) palette[i] = uint8_t((i * 29) % 80);
    palette[0] = palette[1] = palette[2] = 63;
    palette[3] = 63, palette[4] = 20, palette[5] = 50;
    return palette;
}

// The level is an upper limit, not a scale factor: at level 40 a component of 50 becomes 40, while
// 20 stays 20.
Buffer ClampedTo(const Buffer& palette, int level) {
    Buffer shown(palette);
    for (uint8_t& component : shown) component = uint8_t(std::min<int>(component, level));
    return shown;
}

class FadeTest : public PictureFilesTest {
  protected:
    void SetUp() override {
        PictureFilesTest::SetUp();
        SeenStates.clear();
        // Installed after the base setup, so the changes made there are not recorded.
        HeadlessSetIdleHook(RecordDac);
    }
    void TearDown() override {
        // The hook is removed before the base class tears down the graphics.
        HeadlessSetIdleHook(nullptr);
        PictureFilesTest::TearDown();
    }

    // Every level shown for 10 ms, in the given order, each entry clamped.
    static void ExpectLevels(const Buffer& palette, int first, int step) {
        // Levels 0 to 63 make 64 states. This check also guards the indexing below, because ASSERT
        // leaves the function when the count is wrong.
        ASSERT_EQ(SeenStates.size(), 64u);
        for (int k = 0; k < 64; ++k) {
            // A fade-out starts at 63 with step -1 and ends at 0; a fade-in starts at 0 with step
            // 1 and ends at 63.
            int level = first + k * step;
            SCOPED_TRACE("level " + std::to_string(level));
            EXPECT_EQ(SeenStates[k].dac, ClampedTo(palette, level));
            if (k > 0) {
                EXPECT_NEAR(double(SeenStates[k].microseconds - SeenStates[k - 1].microseconds), 10000.0, 1000.0);
            }
        }
    }
};

TEST_F(FadeTest, FadeOutClampsDownToBlackAndKeepsPaletteBuffer) {
    Buffer palette = FadePalette();
    std::memcpy(PaletteBuffer, palette.data(), PaletteBytes);
    SetPaletteEntry(9, 0, 0, 0);  // a cycled colour jumps back at the first step
    uint64_t start = HeadlessNowMicroseconds();
    FadeOut();
    ExpectLevels(palette, 63, -1);
    EXPECT_EQ(Dac(), Buffer(PaletteBytes, 0));
    EXPECT_EQ(Palette(), palette);
    // 64 levels of 10 ms each make 640000 microseconds, so the last level is also held before
    // FadeOut returns.
    EXPECT_GE(HeadlessNowMicroseconds() - start, 640000u);
    // Spot checks of the clamping: (63, 20, 50) at levels 40 and 10.
    EXPECT_EQ(Buffer(SeenStates[23].dac.begin() + 3, SeenStates[23].dac.begin() + 6), (Buffer{40, 20, 40}));
    // Level 10 is at index 63 - 10 = 53, and entry 1 takes bytes 3 to 5.
    EXPECT_EQ(Buffer(SeenStates[53].dac.begin() + 3, SeenStates[53].dac.begin() + 6), (Buffer{10, 10, 10}));
}

TEST_F(FadeTest, FadeInPaletteStartsBlackAndEndsAtTheFilePalette) {
    Buffer palette = FadePalette();
    std::ofstream("LOGO.PAL", std::ios::binary).write(reinterpret_cast<const char*>(palette.data()), PaletteBytes);
    FadeInPalette("LOGO");
    ExpectLevels(palette, 0, 1);
    // The file has components up to 79. The DAC ends with these limited to 63, while PaletteBuffer
    // keeps them as read.
    EXPECT_EQ(Dac(), ClampedTo(palette, 63));
    EXPECT_EQ(Palette(), palette);
}

TEST_F(FadeTest, FadeInPaletteWithoutFileReturnsAtOnce) {
    Buffer dacBefore = Dac();
    uint64_t start = HeadlessNowMicroseconds();
    FadeInPalette("NOSUCH");
    // The virtual clock must not move at all: a missing file means no fade steps and no waiting.
    EXPECT_EQ(HeadlessNowMicroseconds(), start);
    EXPECT_TRUE(SeenStates.empty());
    EXPECT_EQ(Dac(), dacBefore);
    EXPECT_EQ(Palette(), Buffer(PaletteBytes, 0x22));
}

}  // namespace
