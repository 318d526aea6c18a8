// One input as a picture (.AFP) and as a palette (.PAL): loaded onto a page,
// shown, and its palette put into the DAC.
#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "platform/headless/headless.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzFiles();
    return InitGraphics(2) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessReset();
    ServeInput("FUZZ.AFP", data, size);
    ServeInput("FUZZ.PAL", data, size);
    ActivePage = 1;
    LoadPicture("FUZZ");
    CopyPage(1, 0);
    LoadPalette("FUZZ");
    return 0;
}
