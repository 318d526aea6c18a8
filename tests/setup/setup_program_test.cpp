// The set-up program run in memory: menus, dialog and pickers driven by keys,
// the status box read off the screens the keys answered, the file checked.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/terminal/headless_terminal.h"
#include "config/config.h"
#include "setup/setup_program.h"
#include "setup/text_screen.h"
#include "setup_test_support.h"

namespace {

// What a save writes when no file was there: card 0, address 0x220, IRQ 5, DMA 1, rate 16000
// (0x3E80) and delay 0.
const std::vector<uint8_t> DefaultBytes = {0x00, 0x20, 0x02, 0x05, 0x01, 0x80, 0x3E, 0x00, 0x00};

// A status box row without its trailing blanks.
std::string StatusRow(const std::vector<uint8_t>& screen, int row) {
    std::string text = ScreenText(25, row, 35, screen.data());
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the result is empty.
    return text.erase(text.find_last_not_of(' ') + 1);
}

// Screen n is the one shown when key n was read, counting from 0, so it shows the effect of the
// keys before it but not of key n itself. The empty vector is static because the function returns
// a reference, which must outlive the call.
const std::vector<uint8_t>& ScreenAtKey(size_t index) {
    static const std::vector<uint8_t> none;
    const auto& screens = HeadlessTerminalScreensAtKeys();
    EXPECT_LT(index, screens.size());
    return index < screens.size() ? screens[index] : none;
}

}  // namespace

using SetupProgramTest = SetupTest;

// A single Esc in the main menu both saves and ends the program, so screen 0 is the untouched
// first screen and the file gets the defaults.
TEST_F(SetupProgramTest, AFirstRunShowsTheDefaultsAndEscSavesThem) {
    PushKeys({"Esc"});
    SetupOutcome outcome = RunSetup();
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.saveError, 0);
    const auto& screen = ScreenAtKey(0);
    EXPECT_EQ(StatusRow(screen, 3), "Sound card: None");
    EXPECT_EQ(StatusRow(screen, 4), "Address: 220  IRQ:  5  DMA: 1");
    EXPECT_EQ(CellAttribute(25, 3, screen.data()), Attribute(Yellow, Magenta));
    EXPECT_EQ(CellAttribute(1, 1, screen.data()), Attribute(Yellow, Blue));
    EXPECT_NE(ScreenText(1, 25, 80, screen.data()).find("Esc back"), std::string::npos);
    EXPECT_EQ(FileBytes(ConfigFileName), DefaultBytes);
}

// One case for every item of every picker, chosen from the defaults.
struct PickCase {
    // The card is the dialog's first item and has number 3, so reaching an item takes dialogItem -
    // 3 presses of Down.
    int dialogItem;  // 3 card, 4 address, 5 IRQ, 6 DMA
    int moves;       // from the picker's start position; negative is up
    int statusRow;
    const char* status;
    // Where the value starts in the file; only the address, at offset 1, takes two bytes.
    int fileOffset;
    uint16_t stored;
};

// Combines the shared fixture with WithParamInterface instead of TestWithParam, which would bring
// in a second ::testing::Test base.
class PickerTest : public SetupTest, public ::testing::WithParamInterface<PickCase> {};

// Builds the key sequence from the case. For {5, 2, ...} it is Enter, Down twice to the IRQ item,
// Enter, Down twice from 5 past 7 to 10, then Enter to choose, Esc to leave the dialog and Esc to
// save.
TEST_P(PickerTest, TheChoiceShowsInTheStatusBoxAndIsSaved) {
    const PickCase& c = GetParam();
    PushKeys({"Enter"});
    for (int i = 3; i < c.dialogItem; ++i) PushKeys({"Down"});
    PushKeys({"Enter"});
    for (int i = 0; i < std::abs(c.moves); ++i) PushKeys({c.moves > 0 ? "Down" : "Up"});
    PushKeys({"Enter", "Esc", "Esc"});
    RunSetup();
    const auto& screens = HeadlessTerminalScreensAtKeys();
    // Stops the test here, since size() - 2 on fewer than two screens would wrap to a huge index.
    ASSERT_GE(screens.size(), 2u);
    // The last two keys are both Esc. The second to last screen is therefore the one right after
    // the choice, with the dialog still open, which shows that the status box is updated at once
    // and not only on leaving.
    EXPECT_EQ(StatusRow(screens[screens.size() - 2], c.statusRow), c.status);
    std::vector<uint8_t> expected = DefaultBytes;
    expected[size_t(c.fileOffset)] = uint8_t(c.stored);
    // The address needs its high byte too: 0x210 is stored as 10 02. All bytes outside the chosen
    // field must keep their defaults.
    if (c.fileOffset == 1) expected[2] = uint8_t(c.stored >> 8);
    EXPECT_EQ(FileBytes(ConfigFileName), expected);
}

// Moves count from the default's place in its list: 0x220 is the second address, so -1 to 6 covers
// all eight, and IRQ 5 is third, so -2 to 5 does the same. A changed default or list order shifts
// these numbers.
INSTANTIATE_TEST_SUITE_P(EveryListValue, PickerTest,
                         ::testing::Values(PickCase{3, 0, 3, "Sound card: None", 0, 0},
                                           PickCase{3, 1, 3, "Sound card: SoundBlaster", 0, 1},
                                           PickCase{3, 2, 3, "Sound card: SoundBlaster 2.01", 0, 2},
                                           PickCase{3, 3, 3, "Sound card: SoundBlaster Pro", 0, 3},
                                           PickCase{3, 4, 3, "Sound card: SoundBlaster 16", 0, 4},
                                           PickCase{3, 5, 3, "Sound card: Gravis Ultrasound", 0, 5},
                                           PickCase{4, -1, 4, "Address: 210  IRQ:  5  DMA: 1", 1, 0x210},
                                           PickCase{4, 0, 4, "Address: 220  IRQ:  5  DMA: 1", 1, 0x220},
                                           PickCase{4, 1, 4, "Address: 230  IRQ:  5  DMA: 1", 1, 0x230},
                                           PickCase{4, 2, 4, "Address: 240  IRQ:  5  DMA: 1", 1, 0x240},
                                           PickCase{4, 3, 4, "Address: 250  IRQ:  5  DMA: 1", 1, 0x250},
                                           PickCase{4, 4, 4, "Address: 260  IRQ:  5  DMA: 1", 1, 0x260},
                                           PickCase{4, 5, 4, "Address: 270  IRQ:  5  DMA: 1", 1, 0x270},
                                           PickCase{4, 6, 4, "Address: 280  IRQ:  5  DMA: 1", 1, 0x280},
                                           PickCase{5, -2, 4, "Address: 220  IRQ:  2  DMA: 1", 3, 2},
                                           PickCase{5, -1, 4, "Address: 220  IRQ:  3  DMA: 1", 3, 3},
                                           PickCase{5, 0, 4, "Address: 220  IRQ:  5  DMA: 1", 3, 5},
                                           PickCase{5, 1, 4, "Address: 220  IRQ:  7  DMA: 1", 3, 7},
                                           PickCase{5, 2, 4, "Address: 220  IRQ: 10  DMA: 1", 3, 10},
                                           PickCase{5, 3, 4, "Address: 220  IRQ: 11  DMA: 1", 3, 11},
                                           PickCase{5, 4, 4, "Address: 220  IRQ: 12  DMA: 1", 3, 12},
                                           PickCase{5, 5, 4, "Address: 220  IRQ: 15  DMA: 1", 3, 15},
                                           PickCase{6, -1, 4, "Address: 220  IRQ:  5  DMA: 0", 4, 0},
                                           PickCase{6, 0, 4, "Address: 220  IRQ:  5  DMA: 1", 4, 1},
                                           PickCase{6, 1, 4, "Address: 220  IRQ:  5  DMA: 3", 4, 3}));

TEST_F(SetupProgramTest, TheExampleChoicesWriteTheirBytes) {
    // The dialog's bar stays on the item whose picker just closed, so a single Down leads to the
    // next item. Each picker starts on the stored value: two Downs go from 220 to 240, and one
    // goes from IRQ 5 to 7 or from DMA 1 to 3.
    PushKeys({"Enter",                                              // Configure Sound
              "Enter", "Down",  "Down", "Down",  "Down",  "Enter",  // SoundBlaster 16
              "Down",  "Enter", "Down", "Down",  "Enter",           // 240
              "Down",  "Enter", "Down", "Enter",                    // IRQ 7
              "Down",  "Enter", "Down", "Enter",                    // DMA 3
              "Esc",   "s"});
    SetupOutcome outcome = RunSetup();
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(FileBytes(ConfigFileName), (std::vector<uint8_t>{0x04, 0x40, 0x02, 0x07, 0x03, 0x80, 0x3E, 0x00, 0x00}));
}

TEST_F(SetupProgramTest, PickersEndBackInTheDialogAndXLeavesTheFileAlone) {
    const std::vector<uint8_t> file = {0x01, 0x30, 0x02, 0x07, 0x00, 0x44, 0xAC, 0x05, 0x00};
    WriteBytes(ConfigFileName, file);
    // The first picker is moved and then cancelled. The second must start again on SoundBlaster,
    // type 1, so that four Downs end on type 5; the cancelled move must not count.
    PushKeys({"Enter", "Enter", "Down", "Esc",                   // Esc keeps the card
              "Enter", "Down", "Down", "Down", "Down", "Enter",  // Gravis Ultrasound
              "Esc", "x"});
    SetupOutcome outcome = RunSetup();
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(StatusRow(ScreenAtKey(0), 3), "Sound card: SoundBlaster");
    EXPECT_EQ(StatusRow(ScreenAtKey(0), 4), "Address: 230  IRQ:  7  DMA: 0");
    // The screens after each picker: the status box and the dialog's bar on
    // "Sound Card" (row 16).
    for (size_t key : {4u, 10u}) {
        const auto& screen = ScreenAtKey(key);
        EXPECT_EQ(StatusRow(screen, 3), key == 4 ? "Sound card: SoundBlaster" : "Sound card: Gravis Ultrasound");
        EXPECT_EQ(CellAttribute(32, 16, screen.data()), Attribute(Yellow, Red)) << key;
        // Offset 12 in text read from column 20 is column 32, the same cell whose colours were
        // checked above.
        EXPECT_EQ(ScreenText(20, 16, 50, screen.data()).find("Sound Card"), 12u) << key;
        EXPECT_EQ(ScreenText(35, 15, 20, screen.data()).find("Gravis"), std::string::npos) << "picker left over";
    }
    // The status box already showed Gravis Ultrasound, yet the file keeps card 1: choices stay in
    // memory until a save.
    EXPECT_EQ(FileBytes(ConfigFileName), file);
}

// Rate 44100 and delay 5 differ from the defaults, so a save that rebuilt the record from defaults
// plus the choices would lose them. Only byte 0 changes, from 1 to 2.
TEST_F(SetupProgramTest, ASaveKeepsTheRateAndTheDelayOfTheFile) {
    WriteBytes(ConfigFileName, {0x01, 0x30, 0x02, 0x07, 0x00, 0x44, 0xAC, 0x05, 0x00});
    PushKeys({"Enter", "Enter", "Down", "Enter", "Esc", "s"});
    EXPECT_TRUE(RunSetup().saved);
    EXPECT_EQ(FileBytes(ConfigFileName), (std::vector<uint8_t>{0x02, 0x30, 0x02, 0x07, 0x00, 0x44, 0xAC, 0x05, 0x00}));
}

// None of the four values is in its list: card 9, address 0x245, IRQ 4, DMA 2. The card picker
// then starts on its first item, and leaving with Esc must not store that item in place of the 9.
TEST_F(SetupProgramTest, ValuesOutsideTheListsShowAsTheyAreAndSurviveASave) {
    const std::vector<uint8_t> file = {0x09, 0x45, 0x02, 0x04, 0x02, 0x80, 0x3E, 0x00, 0x00};
    WriteBytes(ConfigFileName, file);
    PushKeys({"Enter", "Enter", "Esc", "Esc", "Esc"});  // a picker opened and left with Esc
    EXPECT_TRUE(RunSetup().saved);
    EXPECT_EQ(StatusRow(ScreenAtKey(0), 3), "Sound card:");
    EXPECT_EQ(StatusRow(ScreenAtKey(0), 4), "Address: 245  IRQ:  4  DMA: 2");
    EXPECT_EQ(FileBytes(ConfigFileName), file);
}

// Byte 0 gives card 4. The lone 0x40 is only half an address and is dropped, so the save writes
// the default 0x220 as 20 02, followed by the other defaults.
TEST_F(SetupProgramTest, AShortFileGivesWhatItHoldsAndASaveMakesItWhole) {
    WriteBytes(ConfigFileName, {0x04, 0x40});
    PushKeys({"Esc"});
    EXPECT_TRUE(RunSetup().saved);
    EXPECT_EQ(StatusRow(ScreenAtKey(0), 3), "Sound card: SoundBlaster 16");
    EXPECT_EQ(FileBytes(ConfigFileName), (std::vector<uint8_t>{0x04, 0x20, 0x02, 0x05, 0x01, 0x80, 0x3E, 0x00, 0x00}));
}

// The folder can't be read as a file either, so the program starts from the defaults and the error
// comes up only at the save.
TEST_F(SetupProgramTest, AFailedSaveIsReported) {
    std::filesystem::create_directory(ConfigFileName);
    PushKeys({"s"});
    SetupOutcome outcome = RunSetup();
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.saveError, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(ConfigFileName));
}

// Renaming over a file needs write permission on the folder, not on the file, so mode 0444 alone
// would not prevent the replacement. The save has to notice the mode itself and report EACCES.
TEST_F(SetupProgramTest, AReadOnlyFileIsNotReplaced) {
    const std::vector<uint8_t> file = {0x04, 0x20, 0x02, 0x05, 0x01, 0x80, 0x3E, 0x00, 0x00};
    WriteBytes(ConfigFileName, file);
    chmod(ConfigFileName, 0444);
    PushKeys({"Esc"});
    SetupOutcome outcome = RunSetup();
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.saveError, EACCES);
    EXPECT_EQ(FileBytes(ConfigFileName), file);
}

TEST_F(SetupProgramTest, TheScreenIsLeftAsItWasFound) {
    // Puts coloured text on the screen first; on a blank one, a program that merely cleared up
    // after itself would pass as well.
    SetBackground(Green);
    GotoXY(3, 7);
    WriteText("left by the shell");
    uint8_t found[ScreenBytes];
    SaveScreen(found);
    PushKeys({"Enter", "Enter", "Down", "Enter", "Esc", "x"});
    RunSetup();
    // Compares characters and colours of every cell after a run that opened both the dialog and a
    // picker.
    EXPECT_EQ(memcmp(found, TerminalCells(), ScreenBytes), 0);
    int column, row;
    HeadlessTerminalCursor(&column, &row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 25);
    // Unlike the cells, the drawing colours are not put back: the green background set above gives
    // way to light grey on black.
    EXPECT_EQ(TextAttribute, Attribute(LightGrey, Black));
    EXPECT_TRUE(TerminalCursorVisible());
}
