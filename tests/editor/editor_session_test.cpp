// Whole visits of the editor on the headless backend, driven by a timed list
// of mouse and key events, with the screen captured along the way.
#include <gtest/gtest.h>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/level_slot_prompt.h"
#include "gameplay/level.h"
#include "graphics/pages.h"
#include "input/mouse.h"
#include "platform/headless/headless.h"
#include "services/image_sets.h"
#include "../support/runner.h"

namespace {

enum class StepKind { Mouse, Buttons, Key, Snapshot };

struct Step {
    double atSeconds;
    StepKind kind;
    uint16_t a = 0, b = 0;  // mouse x, y (pixels); buttons; key character
};

Step MouseAt(double t, int x, int y) { return {t, StepKind::Mouse, uint16_t(x), uint16_t(y)}; }
Step Buttons(double t, int buttons) { return {t, StepKind::Buttons, uint16_t(buttons)}; }
Step Key(double t, char character) { return {t, StepKind::Key, uint8_t(character)}; }
Step Snapshot(double t) { return {t, StepKind::Snapshot}; }

constexpr int Left = 1, Right = 2;

std::vector<Step> Script;
size_t NextStep;
std::vector<std::vector<uint8_t>> Shots;

void RunDueSteps(uint64_t nowMicroseconds) {
    while (NextStep < Script.size() && Script[NextStep].atSeconds * 1e6 <= double(nowMicroseconds)) {
        const Step& step = Script[NextStep++];
        switch (step.kind) {
        case StepKind::Mouse: HeadlessSetMouse(uint16_t(step.a * 2), step.b); break;
        case StepKind::Buttons: HeadlessSetButtons(uint8_t(step.a)); break;
        case StepKind::Key: HeadlessPushKey({uint8_t(step.a), 0}); break;
        case StepKind::Snapshot: {
            const uint8_t* screen = PagePixels(0);
            Shots.emplace_back(screen, screen + 64000);
            break;
        }
        }
    }
}

// Recognisable images: player image i and tile image i are filled with i and
// 100 + i, font image i with 30 + i, the small numerals with 220 + digit,
// the panel with 240.
void FillImageSets() {
    for (int i = 1; i <= 32; ++i) std::memset(PlayerImages[i], i, 64);
    for (int i = 1; i <= 85; ++i) std::memset(TileImages[i], 100 + i, 64);
    std::memset(BlankTile, 0, 64);
    for (int i = 1; i <= 36; ++i) std::memset(FontImages[i], 30 + i, 60);
    for (int d = 0; d <= 10; ++d) std::memset(SmallNumeralImages[d], 220 + d, 20);
    std::memset(EditorPanelImage, 240, sizeof EditorPanelImage);
}

class EditorSession : public HeadlessGameTest {
  protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        HeadlessSetTimeLimit(120'000'000);  // a stuck session ends the run instead of hanging
        InitMouse();
        FillImageSets();
    }
    void TearDown() override {
        HeadlessSetIdleHook(nullptr);
        HeadlessGameTest::TearDown();
    }

    // Runs the editor through the steps, then quits it with the Quit button
    // and Y one second after the last step.
    void Run(std::vector<Step> steps) {
        const double end = steps.empty() ? 2.0 : steps.back().atSeconds + 1.0;
        steps.push_back(MouseAt(end, 300, 190));
        steps.push_back(Buttons(end + 0.1, Left));
        steps.push_back(Buttons(end + 0.2, 0));
        steps.push_back(Key(end + 0.5, 'y'));
        RunSteps(std::move(steps), LevelEditor);
    }

    template <typename Body>
    static void RunSteps(std::vector<Step> steps, Body body) {
        Script = std::move(steps);
        NextStep = 0;
        Shots.clear();
        HeadlessSetIdleHook(RunDueSteps);
        body();
        HeadlessSetIdleHook(nullptr);
    }

    static uint8_t At(const std::vector<uint8_t>& shot, int x, int y) { return shot[y * 320 + x]; }

    struct Pixel {
        int x, y;
        uint8_t colour;
    };
    static void ExpectPixels(const std::vector<uint8_t>& shot, std::initializer_list<Pixel> pixels) {
        for (const Pixel& p : pixels) EXPECT_EQ(At(shot, p.x, p.y), p.colour) << p.x << "," << p.y;
    }
};

TEST_F(EditorSession, EntryShowsEmptyGridTimeAndPlayerOnePreview) {
    // Leftovers of an earlier level must not survive entry.
    Cell(5, 5) = 40;
    TimeLimit = 99;
    Run({MouseAt(1.0, 161, 99), Snapshot(1.5)});
    ASSERT_EQ(Shots.size(), 1u);
    const auto& shot = Shots[0];
    ExpectPixels(shot, {
                           // Lines on the top row and left column of every cell, none closing the grid.
                           {0, 0, 150},
                           {8, 5, 150},
                           {5, 8, 150},
                           {312, 170, 150},
                           {0, 175, 150},
                           {5, 5, 0},
                           {319, 5, 0},
                           {5, 175, 0},
                           {0, 176, 0},
                           // The panel with the time limit 060.
                           {0, 199, 240},
                           {223, 190, 220},
                           {227, 190, 226},
                           {231, 194, 220},
                       });
    // The preview covers the whole cell under the mouse, grid line included.
    for (int y = 96; y < 104; ++y)
        for (int x = 160; x < 168; ++x) ASSERT_EQ(At(shot, x, y), 1) << x << "," << y;
    EXPECT_EQ(At(shot, 168, 96), 150);
    EXPECT_EQ(Cell(5, 5), 0);
    EXPECT_EQ(TimeLimit, 60);
    EXPECT_EQ(PointerVisibility(), -1);  // hidden again after quitting
}

TEST_F(EditorSession, PaintsWithLeftClearsWithRightOrBoth) {
    Run({
        // Player 2 facing left, painted over three cells of row 2 in one drag.
        MouseAt(1.0, 181, 182),
        Buttons(1.05, Left),
        Buttons(1.1, 0),
        MouseAt(1.2, 191, 190),
        Buttons(1.25, Left),
        Buttons(1.3, 0),
        MouseAt(1.5, 8, 8),
        Buttons(1.6, Left),
        MouseAt(1.7, 16, 12),
        MouseAt(1.8, 31, 15),
        Buttons(1.9, 0),
        // A tile of set 3, group B, in cell (1, 1).
        MouseAt(2.0, 91, 190),
        Buttons(2.05, Left),
        Buttons(2.1, 0),
        MouseAt(2.2, 109, 190),
        Buttons(2.25, Left),
        Buttons(2.3, 0),
        MouseAt(2.4, 57, 190),
        Buttons(2.45, Left),
        Buttons(2.5, 0),
        MouseAt(2.6, 0, 0),
        Buttons(2.65, Left),
        Buttons(2.7, 0),
        // Right clears cell (3, 2); both buttons clear cell (4, 2).
        MouseAt(3.0, 20, 10),
        Buttons(3.05, Right),
        Buttons(3.1, 0),
        MouseAt(3.2, 28, 10),
        Buttons(3.25, Left | Right),
        Buttons(3.3, 0),
        // Over the panel the level shows without the preview.
        MouseAt(3.5, 250, 199),
        Snapshot(3.7),
    });
    EXPECT_EQ(Cell(1, 1), 64);
    EXPECT_EQ(Cell(2, 2), 8);
    EXPECT_EQ(Cell(3, 2), 0);
    EXPECT_EQ(Cell(4, 2), 0);
    ASSERT_EQ(Shots.size(), 1u);
    ExpectPixels(Shots[0], {
                               {12, 12, 15},      // PlayerImages 15 in cell (2, 2)
                               {4, 4, 100 + 48},  // tile image of code 64
                               {20, 12, 0},
                               {16, 12, 150},  // lines drawn over the cells
                           });
}

TEST_F(EditorSession, LeftClickStepsTimeOnceAndHeldRightRunsItUp) {
    Run({
        MouseAt(1.0, 214, 185),
        Buttons(1.05, Left),
        Snapshot(1.5),
        Buttons(1.6, 0),
        Snapshot(1.7),
        MouseAt(2.0, 214, 193),
        Buttons(2.05, Left),
        Buttons(2.1, 0),
        MouseAt(2.5, 214, 185),
        Buttons(2.55, Right),
        Buttons(6.0, 0),
        Snapshot(6.2),
    });
    EXPECT_EQ(TimeLimit, 200);
    ASSERT_EQ(Shots.size(), 3u);
    // The left click acts once, on release.
    ExpectPixels(Shots[0], {{231, 190, 220}});
    ExpectPixels(Shots[1], {{231, 190, 221}});
    ExpectPixels(Shots[2], {{223, 190, 222}, {227, 190, 220}, {231, 190, 220}});
}

TEST_F(EditorSession, GridLinesSwitchOffAndQuitAnsweredNoKeepsEditing) {
    Run({
        MouseAt(1.0, 250, 190),
        Buttons(1.05, Left),
        Buttons(1.1, 0),
        Snapshot(1.3),
        MouseAt(1.5, 300, 190),
        Buttons(1.55, Left),
        Buttons(1.6, 0),
        Key(1.8, 'x'),
        Key(1.9, 'n'),
        Snapshot(2.2),
        MouseAt(2.5, 40, 40),
        Buttons(2.55, Left),
        Buttons(2.6, 0),
    });
    ASSERT_EQ(Shots.size(), 2u);
    ExpectPixels(Shots[0], {{0, 0, 0}, {8, 100, 0}});
    EXPECT_EQ(Shots[1], Shots[0]);  // the question leaves the screen as it was
    EXPECT_EQ(Cell(6, 6), 1);
}

struct SlotCase {
    const char* keys;  // typed one per 10 ms; \b Backspace, \r Enter
    const char* name;
    int16_t number;
};

TEST_F(EditorSession, AskLevelSlotTakesEpisodeKeyAndTypedNumber) {
    const SlotCase cases[] = {
        {"312\r", "LEVEL3.DAT", 12},
        {"0aA\x1b\x01"
         "5007\r",
         "LEVEL5.DAT", 7},  // no episode 0, letters or other keys
        {"1\r", "LEVEL1.DAT", 0},
        {"90\r", "LEVEL9.DAT", 0},
        {"921\r", "LEVEL9.DAT", 21},
        {"9300\r", "LEVEL9.DAT", 300},
        {"932767\r", "LEVEL9.DAT", 32767},
        {"932768\r", "LEVEL9.DAT", 0},  // too large for 16 bits: refused like 0
        {"91000000\r", "LEVEL9.DAT", 0},
        {"9128\b3\r", "LEVEL9.DAT", 123},
        {"9\b\b4\r", "LEVEL9.DAT", 4},
        {"91x.5\r", "LEVEL9.DAT", 15},
        // The prompt line holds 27 numerals; further ones are dropped.
        {"900000000000000000000000000123\r", "LEVEL9.DAT", 1},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.keys);
        std::vector<Step> steps;
        for (size_t i = 0; c.keys[i] != '\0'; ++i) steps.push_back(Key(0.01 * double(i + 1), c.keys[i]));
        HeadlessPushKey({'7', 0x08});  // typed before the prompt: not an answer
        std::string name;
        int16_t number = -1;
        RunSteps(steps, [&] { AskLevelSlot(name, number); });
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(number, c.number);
    }
}

TEST_F(EditorSession, AskLevelSlotShowsQuestionsAndTypedNumber) {
    std::string name;
    int16_t number = 0;
    RunSteps({Key(0.1, '3'), Key(0.2, '1'), Key(0.3, '8'), Key(0.4, '\b'), Key(0.5, '2'), Key(0.6, '\r')},
             [&] { AskLevelSlot(name, number); });
    const uint8_t* screen = PagePixels(0);
    ExpectPixels(std::vector<uint8_t>(screen, screen + 64000), {
                                                                   {94, 50, 30 + 20},   // T
                                                                   {157, 60, 30 + 30},  // 3
                                                                   {106, 70, 30 + 5},   // E
                                                                   {154, 80, 30 + 28},  // 1
                                                                   {160, 80, 30 + 29},  // 2, over the erased 8
                                                                   {166, 80, 0},
                                                               });
}

}  // namespace
