/*
 * Combines the page and palette routines into the steps with which screens start and fade.
 */
#include "services/screen_steps.h"

#include <algorithm>

#include "graphics/pages.h"
#include "graphics/pictures.h"

void BlackenDac() {
    for (int index = 0; index < 256; ++index) SetPaletteEntry(uint8_t(index), 0, 0, 0);
}

void ShowPaletteAtLevel(int first, int last, int level) {
    for (int index = first; index <= last; ++index) {
        const uint8_t* entry = &PaletteBuffer[3 * index];
        // Each component is capped on its own: at level 20 a 40 shows as 20, while a 5 stays 5.
        SetPaletteEntry(uint8_t(index), uint8_t(std::min<int>(entry[0], level)),
                        uint8_t(std::min<int>(entry[1], level)), uint8_t(std::min<int>(entry[2], level)));
    }
}

void ClearBothPages() {
    ActivePage = 0;
    ClearPage();
    ActivePage = 1;
    ClearPage();
}

void ShowPictureInBlack(const char* picture) {
    ActivePage = 0;
    ClearPage();
    // The palette goes black before the copy below, or the picture would show at once.
    BlackenDac();
    ActivePage = 1;
    ClearPage();
    LoadPicture(picture);
    CopyPage(1, 0);
}
