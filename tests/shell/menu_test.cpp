// The main menu, run through keldoran-headless.
#include <gtest/gtest.h>

#include <sstream>

#include "../support/runner.h"
#include "shell_files.h"

namespace {

constexpr double MenuInputAt = 3.5;  // the menu is looping by then (see ToTheMenu)

// For runs that end in a screen the script does not leave.
RunOptions ShortRun() {
    RunOptions options;
    options.maxSeconds = 15;
    return options;
}

class MenuTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        WriteShellFiles(folder);
    }
    // The choice of the first MenuChoice line, or 0 when there is none.
    static int FirstChoice(const GameRun& run, double* at = nullptr) {
        std::vector<std::string> lines = TraceLines(run, "MenuChoice");
        if (lines.empty()) return 0;
        if (at != nullptr) *at = TraceSeconds(lines[0]);
        return std::atoi(lines[0].substr(lines[0].find("choice=") + 7).c_str());
    }
    std::vector<uint8_t> Screenshot(const std::string& name) { return ReadScreenshot(Path(name)); }
};

TEST_F(MenuTest, LetterKeysChoose) {
    struct Case {
        const char* key;
        int choice;
    };
    const Case cases[] = {{"s", 1}, {"S", 1}, {"x", 2}, {"X", 2}, {"e", 3}, {"E", 3}, {"a", 4}, {"i", 5}, {"I", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameRun run = RunGame(folder, ToTheMenu() + "key " + c.key + "\n", ShortRun());
        EXPECT_EQ(FirstChoice(run), c.choice);
    }
}

TEST_F(MenuTest, ClicksChooseInsideTheAreasAndNowhereElse) {
    struct Case {
        int x, y;
        int choice;  // 0: the click chooses nothing
    };
    const Case cases[] = {
        {100, 120, 1}, {58, 115, 1},  {274, 128, 1}, {57, 120, 0},  {275, 120, 0}, {100, 114, 0}, {60, 130, 0},
        {58, 134, 5},  {274, 147, 5}, {100, 148, 0}, {346, 134, 3}, {560, 147, 3}, {561, 140, 0}, {345, 140, 0},
        {58, 154, 4},  {274, 166, 4}, {100, 153, 0}, {100, 167, 0}, {346, 153, 2}, {562, 166, 2}, {561, 160, 2},
        {563, 160, 0}, {400, 167, 0}, {346, 115, 0}, {562, 128, 0}, {450, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "click at " << c.x << ", " << c.y);
        // A click that chooses nothing leaves the menu to the key I.
        std::ostringstream script;
        script << ToTheMenu() << "click " << c.x << ' ' << c.y << "\nwait 1\nkey i\n";
        GameRun run = RunGame(folder, script.str(), ShortRun());
        constexpr double KeyAt = MenuInputAt + 1.1;  // after the click's 0.1 s and the wait
        double at = 0;
        int choice = FirstChoice(run, &at);
        if (c.choice != 0) {
            EXPECT_EQ(choice, c.choice);
            EXPECT_LT(at, KeyAt);
        } else {
            EXPECT_EQ(choice, 5);
            EXPECT_GT(at, KeyAt);
        }
    }
}

TEST_F(MenuTest, PlayerCountLightsItsSegments) {
    // P and a click on the Players area both step 2 -> 3 -> 4 -> 2.
    std::string script = ToTheMenu() + "screenshot " + Path("2.png") + "\nkey p\nwait 0.2\nscreenshot " +
                         Path("3.png") + "\nclick 400 120\nwait 0.3\nscreenshot " + Path("4.png") +
                         "\nkey P\nwait 0.2\nscreenshot " + Path("2again.png") + "\nkey x\n";
    GameRun run = RunGame(folder, script);
    EXPECT_EQ(run.exitCode, 0);
    struct Case {
        const char* screenshot;
        std::vector<int> lit;
    };
    const Case cases[] = {
        {"2.png", {33, 35, 36, 37, 39}},
        {"3.png", {33, 35, 36, 38, 39}},
        {"4.png", {34, 35, 36, 38}},
        {"2again.png", {33, 35, 36, 37, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        std::vector<uint8_t> rgb = Screenshot(c.screenshot);
        ASSERT_FALSE(rgb.empty());
        for (int entry = 33; entry <= 39; ++entry) {
            bool lit = std::find(c.lit.begin(), c.lit.end(), entry) != c.lit.end();
            std::vector<uint8_t> pixel = PixelAt(rgb, SegmentBlockX(entry) + 2, SegmentBlockY + 2);
            ASSERT_EQ(pixel.size(), 3u);
            // Lit (63, 25, 0), unlit (25, 0, 0).
            EXPECT_EQ(pixel[1] > 50, lit) << "entry " << entry;
            EXPECT_GT(pixel[0], 50) << "entry " << entry;
            EXPECT_EQ(pixel[2], 0) << "entry " << entry;
        }
    }
}

TEST_F(MenuTest, CheatSequenceTogglesCheatModeOnlyAsTheWholeTypedText) {
    const std::string sequence = "key Ctrl+G\nkey Ctrl+U\nkey Ctrl+N\nkey Ctrl+F\nkey Ctrl+O\nkey Ctrl+X\nkey Ctrl+Y\n";
    struct Case {
        const char* name;
        std::string keys;
        std::vector<std::string> toggles;
    };
    const Case cases[] = {
        {"once", sequence, {"on=1"}},
        {"twice", sequence + "wait 3\n" + sequence, {"on=1", "on=0"}},
        {"after P", "key p\n" + sequence, {}},
        {"one key short", "key Ctrl+G\nkey Ctrl+U\nkey Ctrl+N\nkey Ctrl+F\nkey Ctrl+O\nkey Ctrl+X\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run = RunGame(folder, ToTheMenu() + c.keys + "wait 3\nkey x\n");
        EXPECT_EQ(run.exitCode, 0);
        std::vector<std::string> toggles;
        for (const std::string& line : TraceLines(run, "CheatMode"))
            toggles.push_back(line.substr(line.rfind(' ') + 1));
        EXPECT_EQ(toggles, c.toggles);
    }
}

TEST_F(MenuTest, CheatSequenceShowsItsMessageAndHoldsTheMenu) {
    std::string script = ToTheMenu() +
                         "key Ctrl+G\nkey Ctrl+U\nkey Ctrl+N\nkey Ctrl+F\nkey Ctrl+O\nkey Ctrl+X\nkey Ctrl+Y\n"
                         "wait 1\nscreenshot " +
                         Path("cheat.png") + "\nkey s\nwait 3\n";
    GameRun run = RunGame(folder, script, ShortRun());
    std::vector<uint8_t> rgb = Screenshot("cheat.png");
    ASSERT_FALSE(rgb.empty());
    int bright = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 160; ++x) bright += IsBright(PixelAt(rgb, x, y));
    }
    EXPECT_GT(bright, 20) << "no text at the top left";
    // The sound holds the menu for 70 frames (2.8 s): S typed 1 s in is read after it.
    std::string toggle = FindTrace(run, "CheatMode");
    double chosenAt = 0;
    ASSERT_EQ(FirstChoice(run, &chosenAt), 1);
    EXPECT_GT(chosenAt, TraceSeconds(toggle) + 2.7);
}

TEST_F(MenuTest, EntryTwentyFourWandersInStepsAndHoldsDuringTheCheatSound) {
    std::string script = ToTheMenu();
    for (int shot = 0; shot < 10; ++shot)
        script += "wait 0.2\nscreenshot " + Path(std::to_string(shot) + ".png") + "\n";
    script +=
        "key Ctrl+G\nkey Ctrl+U\nkey Ctrl+N\nkey Ctrl+F\nkey Ctrl+O\nkey Ctrl+X\nkey Ctrl+Y\n"
        "wait 0.5\nscreenshot " +
        Path("held1.png") + "\nwait 2\nscreenshot " + Path("held2.png") + "\nkey x\n";
    GameRun run = RunGame(folder, script);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::vector<uint8_t>> colours;
    for (int shot = 0; shot < 10; ++shot) {
        colours.push_back(PixelAt(Screenshot(std::to_string(shot) + ".png"), CycledBlockX + 2, SegmentBlockY + 2));
        ASSERT_EQ(colours.back().size(), 3u);
    }
    bool changed = false;
    for (size_t shot = 1; shot < colours.size(); ++shot) {
        for (int c = 0; c < 3; ++c) {
            // Five passes of one step each; components stay within 0..39.
            int step = std::abs(colours[shot][size_t(c)] / 4 - colours[shot - 1][size_t(c)] / 4);
            EXPECT_LE(step, 5) << "component " << c << " of shot " << shot;
            EXPECT_LE(colours[shot][size_t(c)] / 4, 39);
            changed |= step != 0;
        }
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(PixelAt(Screenshot("held1.png"), CycledBlockX + 2, SegmentBlockY + 2),
              PixelAt(Screenshot("held2.png"), CycledBlockX + 2, SegmentBlockY + 2));
}

TEST_F(MenuTest, IdleDisplayAfterTwoHundredPassesOrOnH) {
    GameRun idle = RunGame(folder, ToTheMenu() + "wait 26\nkey x\n");
    std::string menuMusic = FindTrace(idle, "SetMusicVolume", "volume=64");
    std::vector<std::string> displays = TraceLines(idle, "IdleHighScores");
    ASSERT_NE(menuMusic, "");
    ASSERT_EQ(displays.size(), 2u);
    // 200 passes of 40 ms after the menu was built: about eight seconds.
    EXPECT_NEAR(TraceSeconds(displays[0]) - TraceSeconds(menuMusic), 8.04, 0.1);
    // The display ends by itself after 200 frames (the first one taken at
    // once): fade-out, 7.96 s, fade-out, the rebuilt menu's fade-in, and
    // 201 passes until the next display.
    EXPECT_NEAR(TraceSeconds(displays[1]) - TraceSeconds(displays[0]), 0.64 + 7.96 + 0.64 + 0.64 + 8.04, 0.1);

    GameRun onH = RunGame(folder, ToTheMenu() + "key h\nwait 1\nkey x\n");
    std::string display = FindTrace(onH, "IdleHighScores");
    ASSERT_NE(display, "");
    EXPECT_NEAR(TraceSeconds(display), MenuInputAt, 0.1);
}

TEST_F(MenuTest, IdleDisplayShowsTheTableAndLeavesItsKeyToTheMenu) {
    // The first 100 bytes of the names block: name 1 is 81 characters long
    // (length byte "Q"), more than fit on the row from x = 100.
    WriteBytes(Path("KELDORAN.HSC"), std::vector<uint8_t>(100, 'Q'));
    std::string script = ToTheMenu() + "key h\nwait 1\nscreenshot " + Path("idle.png") + "\nkey s\nwait 3\n";
    GameRun run = RunGame(folder, script, ShortRun());
    std::vector<uint8_t> rgb = Screenshot("idle.png");
    ASSERT_FALSE(rgb.empty());
    int row = 63 + 2;  // entry 1 at y = 45 + 18
    EXPECT_TRUE(IsBright(PixelAt(rgb, 100, row)));
    EXPECT_TRUE(IsBright(PixelAt(rgb, 315, row)));  // the 36th character ends at 315
    for (int x = 316; x < 320; ++x) EXPECT_FALSE(IsBright(PixelAt(rgb, x, row))) << x;
    int entry2 = 81 + 2;  // "ARDENTFOX", 9 characters from x = 100, and its score 0 at 200
    EXPECT_TRUE(IsBright(PixelAt(rgb, 153, entry2)));
    EXPECT_FALSE(IsBright(PixelAt(rgb, 155, entry2)));
    EXPECT_TRUE(IsBright(PixelAt(rgb, 200, entry2)));
    // S ended the display and then chose Play in the rebuilt menu.
    double chosenAt = 0;
    EXPECT_EQ(FirstChoice(run, &chosenAt), 1);
    EXPECT_GT(chosenAt, MenuInputAt + 1);
}

}  // namespace
