/*
 * Builds small pictures and palettes in memory and writes them beside a configuration, so that
 * screenshots show known colours at known places. A picture is 64000 palette indexes in rows of
 * 320, and a palette is 256 entries of three bytes. SetColour and FillRectangle edit those buffers
 * before WriteShellFiles writes them out.
 */
#include "shell_files.h"

#include "../support/runner.h"

namespace {

void SetColour(std::vector<uint8_t>& palette, int entry, uint8_t red, uint8_t green, uint8_t blue) {
    palette[size_t(entry) * 3] = red;
    palette[size_t(entry) * 3 + 1] = green;
    palette[size_t(entry) * 3 + 2] = blue;
}

// Both corners are part of the rectangle, and nothing is clipped, so they must lie inside the 320
// by 200 picture.
void FillRectangle(std::vector<uint8_t>& picture, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) picture[size_t(y * 320 + x)] = colour;
    }
}

}  // namespace

// Entry 33 starts at x 10 and entry 39 at x 70. Blocks are 6 pixels wide, so 4 pixels of
// background separate them.
int SegmentBlockX(int entry) { return 10 + 10 * (entry - 33); }

void WriteShellFiles(const std::string& folder) {
    WriteConfig(folder);

    std::vector<uint8_t> sheet(64000, 0);
    FillRectangle(sheet, 60, 147, 275, 156, FontColour);  // FontImages 1..36
    WriteBytes(folder + "/SPRITES.AFP", sheet);
    std::vector<uint8_t> sheetPalette(768, 0);
    SetColour(sheetPalette, FontColour, 63, 63, 63);
    for (int star = 57; star <= 59; ++star) SetColour(sheetPalette, star, 0, 0, 40);
    WriteBytes(folder + "/SPRITES.PAL", sheetPalette);

    std::vector<uint8_t> menu(64000, 1);
    for (int entry = 33; entry <= 39; ++entry) {
        FillRectangle(menu, SegmentBlockX(entry), SegmentBlockY, SegmentBlockX(entry) + 5, SegmentBlockY + 5,
                      uint8_t(entry));
    }
    FillRectangle(menu, CycledBlockX, SegmentBlockY, CycledBlockX + 5, SegmentBlockY + 5, 24);
    WriteBytes(folder + "/MENU.AFP", menu);
    std::vector<uint8_t> menuPalette(768, 0);
    SetColour(menuPalette, 1, 10, 10, 10);
    SetColour(menuPalette, 15, 63, 63, 63);  // the cheat message
    WriteBytes(folder + "/MENU.PAL", menuPalette);
}

const std::string& BannerText() {
    static const std::string banner = "Keldoran Operating System v1.3\n\n";
    return banner;
}

const std::string& ToTheMenu() {
    // Esc in the first stage of the logo (from 1 s on) ends it at once; the
    // fades take 0.64 s each, so the menu is looping from about 2.9 s on.
    static const std::string script = "wait 1.5\nkey Esc\nwait 2\n";
    return script;
}

// A pixel without exactly three components counts as not bright; blue is ignored.
bool IsBright(const std::vector<uint8_t>& pixel) { return pixel.size() == 3 && pixel[0] >= 200 && pixel[1] >= 200; }
