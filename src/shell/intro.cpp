#include "shell/intro.h"

#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/keycodes.h"
#include "services/frame_clock.h"
#include "services/screen_steps.h"
#include "services/sounds.h"

namespace {

constexpr int TopLevel = 63;
constexpr uint8_t EscKey = 27;

struct IntroStage {
    int first, last;  // the colours that this stage brings up
};
// Stage 1 (colours 10..60) is run on its own: only it looks at the keyboard.
constexpr IntroStage LaterStages[] = {{9, 9}, {2, 3}, {4, 7}, {8, 8}};

// Stage 1; false when Esc was pressed. Other keys are read and dropped.
bool RaiseLogoText() {
    for (int level = 0; level <= TopLevel; ++level) {
        ShowPaletteAtLevel(10, 60, level);
        WaitHundredths(2);
        if (KeyPressed() && ReadKeyCode() == EscKey) return false;
    }
    return true;
}

}  // namespace

void PlayIntro() {
    BlackenDac();
    LoadPicture("LOGO");
    LoadPalette("LOGO");
    BlackenDac();
    CopyPage(1, 0);  // on the screen, but still invisible
    ModuleRecord* module = StartMusic("ST.AFM");
    if (RaiseLogoText()) {
        WaitHundredths(20);
        for (const IntroStage& stage : LaterStages) {
            for (int level = 0; level <= TopLevel; ++level) {
                ShowPaletteAtLevel(stage.first, stage.last, level);
                AccumulatedDelay(0.5);
            }
        }
        Delay(2000);
    }
    FadeOut();
    EndMusic(module);
}
