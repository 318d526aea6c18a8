#include "shell/info_screens.h"

#include <cstdio>

#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/keycodes.h"
#include "input/mouse.h"
#include "platform/files.h"
#include "platform/idle.h"
#include "platform/printer.h"
#include "services/image_sets.h"
#include "services/screen_steps.h"
#include "services/sounds.h"

namespace {

constexpr uint8_t LeftButton = 1;
constexpr int InstructionPageCount = 4;
constexpr const char* InstructionPictures[InstructionPageCount] = {"INST01", "INST02", "INST03", "INST04"};

struct ScreenArea {
    int left, right, top, bottom;  // screen pixels, inclusive
};
constexpr ScreenArea PrintButton{252, 293, 185, 193}, AboutExitButton{295, 311, 185, 193};
constexpr ScreenArea NextButton{269, 301, 191, 199}, InstructionsExitButton{303, 319, 191, 199};

bool PointerIn(const ScreenArea& area) {
    int column = MouseX() / 2, row = MouseY();
    return column >= area.left && column <= area.right && row >= area.top && row <= area.bottom;
}

// Until the left button is held or a key waits, then until the button is up.
// A waiting key is left in the buffer.
void WaitForClickOrKey() {
    while (ButtonsUp(LeftButton) && !KeyPressed()) PlatformIdle();
    while (!ButtonsUp(LeftButton)) PlatformIdle();
}

void WaitForClick() {
    while (ButtonsUp(LeftButton)) PlatformIdle();
    while (!ButtonsUp(LeftButton)) PlatformIdle();
}

// Sends REGFORM.TXT to the printer byte for byte, or says that it is missing.
// A printer that stops taking bytes ends the printing.
void PrintRegistrationForm() {
    std::FILE* file = OpenFileForReading("REGFORM.TXT");
    if (file == nullptr) {
        ActivePage = 0;
        DrawText(118, 100, "FILE NOT FOUND");
        WaitForClick();
        return;
    }
    for (int byte = std::fgetc(file); byte != EOF; byte = std::fgetc(file)) {
        if (!PrinterWrite(uint8_t(byte))) break;
    }
    std::fclose(file);
}

void ShowInstructionPage(int page) {
    LoadPalette(InstructionPictures[page - 1]);
    ActivePage = 1;
    LoadPicture(InstructionPictures[page - 1]);
    SlideInPicture();
}

// Shows the pointer, waits for a click or a key and hides the pointer again.
void AwaitInstructionInput() {
    ShowPointer();
    WaitForClickOrKey();
    HidePointer();
}

}  // namespace

void AboutScreen() {
    DiscardKeys();
    ModuleRecord* module = StartMusic("ABOUT.AFM");
    ActivePage = 0;
    ClearPage();
    BlackenDac();
    ActivePage = 1;
    LoadPicture("ABOUT");
    CopyPage(1, 0);
    ShowPointer();
    FadeInPalette("ABOUT");
    for (;;) {
        WaitForClickOrKey();
        if (KeyPressed() || PointerIn(AboutExitButton)) {
            // A key stays in the buffer; the menu discards it.
            EndMusic(module);
            FadeOut();
            HidePointer();
            return;
        }
        if (PointerIn(PrintButton)) {
            EndMusic(module);
            HidePointer();
            PrintRegistrationForm();
            FadeOut();
            return;
        }
    }
}

void InstructionPages() {
    ActivePage = 0;
    ClearPage();
    ShowInstructionPage(1);
    for (int page = 1; page < InstructionPageCount;) {
        AwaitInstructionInput();
        if (PointerIn(NextButton) || KeyPressed()) {
            if (KeyPressed()) ReadKeyRaw();
            ShowInstructionPage(++page);
        } else if (PointerIn(InstructionsExitButton)) {
            return;
        }
    }
    for (;;) {
        AwaitInstructionInput();
        if (PointerIn(InstructionsExitButton) || KeyPressed()) {
            if (KeyPressed()) ReadKeyRaw();
            return;
        }
    }
}

void SlideInPicture() {
    ActivePage = 0;
    for (int16_t step = 1; step <= 20; ++step) {
        CopyRect(1, 0, int16_t(200 - 10 * step), 319, 199, 0, 0, 0);
        WaitRetrace();  // one band per display refresh, so the slide can be seen
    }
}
