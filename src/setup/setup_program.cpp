/*
 * Runs the set-up screens over one shared SetupConfig. RunSetup fills it with defaults and then
 * with the file's values, the pickers change single fields of it, and SaveConfig writes it out.
 * The main menu and the sound dialog each loop around RunMenu, passing the last position back in
 * so that the menu reopens where the player left it. Changes stay in memory until the main menu
 * saves.
 */
#include "setup/setup_program.h"

#include <cstdio>
#include <string>

#include "setup/config_lists.h"
#include "setup/text_menu.h"

SoundConfig SetupConfig;
int MainPosition = 3;
uint8_t StartScreen[ScreenBytes];

namespace {

constexpr const char* MainMenu = "@Keldoran Setup v1.2||^Configure Sound||^Save & Exit|E^xit without saving";
// Positions count every item between bars from 1, the title and the empty ones too: title 1, blank
// 2, Configure Sound 3, blank 4. These constants must follow any change to MainMenu.
constexpr int MainConfigure = 3;
constexpr int MainSave = 5;
constexpr int MainExitWithoutSaving = 6;

constexpr const char* SoundDialog = "@Sound Configuration||Sound Card|I/O Address|IRQ|DMA||Done";
// Counted the same way: Sound Card is 3, DMA is 6, a blank is 7 and Done is 8.
constexpr int DialogCardType = 3;
constexpr int DialogDone = 8;

constexpr const char* StatusText =
    "@Up@/@Down@ move  @Enter@ select  @marked letter@ hot-key  @Esc@ back (main menu: save)";

// A picker over list from position; the screen under it comes back.
// Returns the chosen position, 0 for Esc.
int Pick(const char* list, int position) {
    uint8_t saved[ScreenBytes];
    SaveScreen(saved);
    int chosen = RunMenu(35, 15, list, 20, position, Magenta);
    RestoreScreen(saved);
    return chosen;
}

}  // namespace

void ShowSoundStatus() {
    SetForeground(Yellow);
    DrawBox(20, 2, 60, 5, Magenta);
    GotoXY(25, 3);
    const char* name = CardTypeName(SetupConfig.CardType);
    // CardTypeName can give null, which std::string cannot be added to, so the name is then left
    // empty.
    WriteText(std::string("Sound card: ") + (name ? name : ""));
    // The address in hexadecimal as the picker lists it, so that a value
    // edited into the file by hand shows as what it is.
    char row[64];
    snprintf(row, sizeof row, "Address: %3X  IRQ: %2u  DMA: %1u", unsigned(SetupConfig.IoAddress),
             unsigned(SetupConfig.Irq), unsigned(SetupConfig.Dma));
    GotoXY(25, 4);
    WriteText(row);
    StatusLine(StatusText);
}

void PickCardType() {
    // Esc gives 0, which counts as false here, so the stored value stays as it was.
    if (int position = Pick(CardTypeList, CardTypePosition(SetupConfig.CardType)))
        SetupConfig.CardType = CardTypeAt(position);
}

void PickIoAddress() {
    if (int position = Pick(IoAddressList, IoAddressPosition(SetupConfig.IoAddress)))
        SetupConfig.IoAddress = IoAddressAt(position);
}

void PickIrq() {
    if (int position = Pick(IrqList, NumberPosition(IrqList, SetupConfig.Irq)))
        SetupConfig.Irq = uint8_t(NumberAt(IrqList, position));
}

void PickDma() {
    if (int position = Pick(DmaList, NumberPosition(DmaList, SetupConfig.Dma)))
        SetupConfig.Dma = uint8_t(NumberAt(DmaList, position));
}

void SoundConfigDialog() {
    // In the order of the dialog's items from DialogCardType on: position 5, IRQ, runs Pickers[2].
    // An item added to the dialog needs its entry here and a larger bound in the test below.
    static void (*const Pickers[])() = {PickCardType, PickIoAddress, PickIrq, PickDma};
    uint8_t saved[ScreenBytes];
    SaveScreen(saved);
    int position = DialogCardType;
    do {
        // Drawn again on each round so that the box shows the value just picked.
        ShowSoundStatus();
        position = RunMenu(30, 13, SoundDialog, 25, position, Cyan);
        if (position >= DialogCardType && position < DialogCardType + 4) Pickers[position - DialogCardType]();
    } while (position != 0 && position != DialogDone);
    RestoreScreen(saved);
}

int SaveConfig() { return SaveSoundConfig(ConfigFileName, SetupConfig); }

SetupOutcome RunSetup() {
    StartTextScreen();
    SaveScreen(StartScreen);
    SetupConfig = DefaultSoundConfig();
    // A file too short for all six fields gives the fields it holds; the
    // rest keep their defaults and the next save makes the file whole.
    ReadSoundConfig(ConfigFileName, SetupConfig);
    SetupOutcome outcome{false, 0};
    MainPosition = MainConfigure;
    do {
        SetForeground(Yellow);
        SetBackground(Blue);
        ClearScreen();
        ShowSoundStatus();
        MainPosition = RunMenu(20, 9, MainMenu, 40, MainPosition, Cyan);
        if (MainPosition == MainConfigure) SoundConfigDialog();
        // Esc on the main menu saves like Save & Exit. A failed save also ends the loop, and its
        // error number goes back in the outcome. Exit without saving skips this, leaving saved
        // false and saveError 0.
        if (MainPosition == MainSave || MainPosition == 0) {
            outcome.saveError = SaveConfig();
            outcome.saved = outcome.saveError == 0;
        }
    } while (MainPosition != 0 && MainPosition != MainSave && MainPosition != MainExitWithoutSaving);
    SetForeground(LightGrey);
    SetBackground(Black);
    // Puts back the screen saved before the first menu was drawn, then moves the cursor to the
    // bottom row.
    RestoreScreen(StartScreen);
    GotoXY(1, TerminalRows);
    return outcome;
}
