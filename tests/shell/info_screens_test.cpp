// The about screen and the instruction pages, run through keldoran-headless.
#include <gtest/gtest.h>

#include "../support/runner.h"
#include "shell_files.h"

namespace {

// From the menu (key A or I at 3.5 s) the screen is up from about 5 s on.
const std::string ToAbout = ToTheMenu() + "key a\nwait 1.5\n";
const std::string ToInstructions = ToTheMenu() + "key i\nwait 1.5\n";

class InfoScreensTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        WriteShellFiles(folder);
    }
    std::vector<int> Choices(const GameRun& run) {
        std::vector<int> choices;
        for (const std::string& line : TraceLines(run, "MenuChoice")) choices.push_back(line.back() - '0');
        return choices;
    }
    std::vector<uint8_t> PrintedBytes(const GameRun& run) {
        std::vector<uint8_t> bytes;
        for (const std::string& line : TraceLines(run, "print")) {
            bytes.push_back(uint8_t(std::atoi(line.substr(line.find("byte=") + 5).c_str())));
        }
        return bytes;
    }
};

TEST_F(InfoScreensTest, AboutPrintsTheFormByteForByteAndLeaves) {
    struct Case {
        const char* name;
        const char* form;  // nullptr: no file
        std::string clicks;
        std::vector<uint8_t> printed;
        bool notFound;
    };
    const std::string printClick = "click 504 185\n";
    const Case cases[] = {
        {"print", "AB\r\n\x1a", printClick, {'A', 'B', 13, 10, 26}, false},
        {"empty form", "", printClick, {}, false},
        {"print, right edge", "Z", "click 587 193\n", {'Z'}, false},
        {"missing form", nullptr, printClick + "wait 1\nclick 10 10\n", {}, true},
        {"exit", "Z", "click 622 193\n", {}, false},
        {"a key", "Z", "key Space\n", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(Path("REGFORM.TXT").c_str());
        if (c.form != nullptr) WriteText(Path("regform.txt"), c.form);
        GameRun run = RunGame(folder, ToAbout + c.clicks + "wait 3\nkey x\n");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(Choices(run), (std::vector<int>{4, 2}));
        EXPECT_EQ(PrintedBytes(run), c.printed);
        EXPECT_EQ(FindTrace(run, "DrawText", "text=FILE NOT FOUND") != "", c.notFound);
        std::remove(Path("regform.txt").c_str());
    }
}

TEST_F(InfoScreensTest, AboutIgnoresClicksBesideItsButtons) {
    WriteText(Path("REGFORM.TXT"), "Z");
    // Column 294 lies between the buttons, column 251 and row 194 just outside.
    std::string script =
        ToAbout + "click 588 190\nclick 502 190\nclick 560 194\nwait 1\nclick 600 185\nwait 3\nkey x\n";
    GameRun run = RunGame(folder, script);
    EXPECT_EQ(Choices(run), (std::vector<int>{4, 2}));
    EXPECT_TRUE(PrintedBytes(run).empty());
    // The screen was left by the last click (at 6.3 s), not an earlier one.
    std::vector<std::string> volumes = TraceLines(run, "StopMusic");
    ASSERT_GE(volumes.size(), 3u);  // intro, menu, about
    EXPECT_GT(TraceSeconds(volumes[2]), 6.3);
}

class InstructionPagesTest : public InfoScreensTest {
  protected:
    void SetUp() override {
        InfoScreensTest::SetUp();
        // Page k is all colour k; colours 1..4 are red, green, blue and white.
        std::vector<uint8_t> palette(768, 0);
        const uint8_t colours[4][3] = {{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {63, 63, 63}};
        for (int k = 1; k <= 4; ++k) {
            for (int c = 0; c < 3; ++c) palette[size_t(3 * k + c)] = colours[k - 1][c];
        }
        for (int k = 1; k <= 4; ++k) {
            std::string name = "INST0" + std::to_string(k);
            WriteBytes(Path(name + ".AFP"), std::vector<uint8_t>(64000, uint8_t(k)));
            WriteBytes(Path(name + ".PAL"), palette);
        }
    }
    // The page shown in a screenshot (1..4), or 0 for anything else.
    int PageShown(const std::string& screenshot) {
        std::vector<uint8_t> pixel = PixelAt(ReadScreenshot(Path(screenshot)), 5, 100);
        const std::vector<std::vector<uint8_t>> pages = {{252, 0, 0}, {0, 252, 0}, {0, 0, 252}, {252, 252, 252}};
        for (size_t k = 0; k < pages.size(); ++k) {
            bool same = pixel.size() == 3;
            for (size_t c = 0; same && c < 3; ++c) same = (pixel[c] >= 200) == (pages[k][c] >= 200);
            if (same) return int(k) + 1;
        }
        return 0;
    }
};

TEST_F(InstructionPagesTest, KeysAndClicksTurnThePagesAndLeave) {
    struct Step {
        const char* input;
        int page;  // shown afterwards; 0: back in the menu
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"through all pages",
         {{"", 1},
          {"key Space", 2},
          {"click 538 191", 3},  // Next, top-left corner (column 269)
          {"click 603 199", 4},  // Next, bottom-right corner (column 301)
          {"click 540 195", 4},  // Next does nothing on the last page
          {"key Enter", 0}}},
        {"exit from page 2",
         {{"click 536 195", 1},  // column 268, left of Next
          {"click 540 190", 1},  // row 190, above Next
          {"key a", 2},
          {"click 606 191", 0}}},  // Exit, column 303
        {"exit on the last page", {{"key 1", 2}, {"key 2", 3}, {"key 3", 4}, {"click 639 199", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = ToInstructions;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            script += std::string(c.steps[i].input) + "\nwait 1\nscreenshot " + Path(std::to_string(i) + ".png") + "\n";
        }
        GameRun run = RunGame(folder, script + "key x\n");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(Choices(run), (std::vector<int>{5, 2}));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(PageShown(std::to_string(i) + ".png"), c.steps[i].page) << "after " << c.steps[i].input;
        }
    }
}

}  // namespace
