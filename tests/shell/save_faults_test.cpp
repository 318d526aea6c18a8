// Every save through every failure point, as SQLite's tests do it: the nth
// write, sync or rename of a save fails, or the program stops there. The file
// is then the old one, whole (the new one only once the rename is done), and
// a failure is told. A recording, written as the game goes, is instead whole
// up to the failure, and a failure ends the program with an error.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "../support/runner.h"
#include "config/config.h"
#include "gameplay/level.h"
#include "gameplay/play_state.h"
#include "platform/files.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/journal/journal.h"
#include "platform/keyboard.h"
#include "platform/lifecycle.h"
#include "services/game_state.h"
#include "shell/high_scores.h"

namespace {

std::deque<Keystroke> Typed;
void TypeWhenWaiting(uint64_t) {
    if (!Typed.empty()) {
        HeadlessPushKey(Typed.front());
        Typed.pop_front();
    }
}

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 13 + seed);
    return bytes;
}

struct Exited {
    int code;
};
void ThrowExited(int code) { throw Exited{code}; }

// A recorded session of keys read and frames shown, ended as the game ends.
// True when a failure of the recording was told and the program ends with
// an error (a recording that cannot start is refused before the game).
bool RecordSession(const char* file) {
    std::string error;
    if (!JournalRecordTo(file, &error)) return !error.empty();
    HeadlessSetExitHook(ThrowExited);
    const size_t before = HeadlessConsoleText().size();
    int code = -1;
    try {
        for (int frame = 0; frame < 600; ++frame) {
            HeadlessPushKey({uint8_t('a' + frame % 26), uint8_t(frame % 83)});
            KeyboardRead();
            DisplayWaitRetrace();
        }
        PlatformExit(0);
    } catch (const Exited& exited) {
        code = exited.code;
    }
    return code == JournalFailedExitCode && HeadlessConsoleText().find("Recording to", before) != std::string::npos;
}

bool StartsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& start) {
    return start.size() <= bytes.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

struct SaveCase {
    const char* what;
    const char* file;
    std::vector<uint8_t> old;
    std::function<void()> prepare;  // what the save will write, before each try
    std::function<bool()> save;     // the save; true when it told of a failure
    bool grows = false;             // written as it goes: whole up to a failure
};

class SaveFaultsTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        HeadlessSetIdleHook(TypeWhenWaiting);
        ServeMemoryFiles(&files);
    }
    void TearDown() override {
        InjectSaveFault(nullptr);
        JournalStop();  // a recording stopped part way
        ServeMemoryFiles(nullptr);
        HeadlessGameTest::TearDown();
    }
    // Runs the save with the fault; false when it stopped part way.
    bool Try(const SaveCase& c, const SaveFault* fault, bool* told) {
        files.clear();
        files[c.file] = c.old;
        c.prepare();
        InjectSaveFault(fault);
        try {
            *told = c.save();
        } catch (const SaveStopped&) {
            return false;
        }
        return true;
    }
    MemoryFiles files;
};

TEST_F(SaveFaultsTest, EveryFailurePointLeavesTheOldFileOrTheNewOneWhole) {
    SoundConfig config = DefaultSoundConfig();
    const SaveCase cases[] = {
        {"high scores", HighScoreFileName, Pattern(HighScoreFileBytes, 1),
         [] {
             SetDefaultHighScores();
             ReadHighScores();
             PlayerCount = 1;
             Players[1].score = 30000;
             Typed = {{'n', 49}, {'e', 18}, {'w', 17}, {13, 28}};
         },
         [] {
             size_t before = HeadlessConsoleText().size();
             UpdateHighScores();
             return HeadlessConsoleText().find("High scores not saved", before) != std::string::npos;
         }},
        {"level", "LEVEL1.DAT", Pattern(3 * LevelSlotBytes, 2),
         [] {
             for (int row = 1; row <= GridRows; ++row)
                 for (int column = 1; column <= GridColumns; ++column) Cell(column, row) = int16_t(row + column);
         },
         [] { return WriteLevelFile("LEVEL1.DAT", 2) != 0; }},
        {"configuration", "KELDORAN.CFG", Pattern(ConfigFileBytes, 3), [] {},
         [&config] {
             config.CardType = 1;
             return SaveSoundConfig("KELDORAN.CFG", config) != 0;
         }},
        // From virtual time 0 each time: the recording's header holds the time.
        {"recording", "SESSION.KJN", Pattern(100, 4), HeadlessReset, [] { return RecordSession("SESSION.KJN"); }, true},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        bool told = false;
        ASSERT_TRUE(Try(c, nullptr, &told));
        ASSERT_FALSE(told);
        const std::vector<uint8_t> saved = files[c.file];
        ASSERT_NE(saved, c.old);
        const int taken[] = {SaveStepsTaken(SaveStep::Write), SaveStepsTaken(SaveStep::Sync),
                             SaveStepsTaken(SaveStep::Rename)};
        for (SaveStep step : {SaveStep::Write, SaveStep::Sync, SaveStep::Rename}) {
            for (int nth = 1; nth <= taken[int(step)]; ++nth) {
                for (bool stop : {false, true}) {
                    SCOPED_TRACE("step " + std::to_string(int(step)) + " #" + std::to_string(nth) +
                                 (stop ? " stop" : " fail"));
                    const SaveFault fault{step, nth, ENOSPC, stop};
                    bool finished = Try(c, &fault, &told);
                    EXPECT_EQ(finished, !stop);
                    if (c.grows) {
                        EXPECT_TRUE(StartsWith(saved, files[c.file]));
                    } else {
                        // The rename is the last step, so no fault gets as far as the new file.
                        EXPECT_EQ(files[c.file], c.old);
                    }
                    if (finished) {
                        EXPECT_TRUE(told);
                    }
                    // A later try starts from no pending high-score entry.
                    InjectSaveFault(nullptr);
                    if (c.file == std::string(HighScoreFileName)) SaveHighScores();
                }
            }
        }
    }
}

}  // namespace
