/*
 * Builds the about screen and the four instruction pages as finished pictures. TextPage does the
 * shared work: it loads the named text block, sets the palette, then lays down background and
 * text. MakeAbout and MakeInstructions draw frame, parade and buttons over that result, so later
 * layers cover earlier ones.
 */
#include <string>
#include "picture_kit.h"
#include "pictures.h"
#include "sheet_colours.h"
#include "source_file.h"

namespace datagen {

// The about screen and the instruction pages: text pages on a dark
// background with their mouse buttons.
namespace {

constexpr int Back = PictureFree;  // 176..183 dark to light
constexpr int Ink = 184, Accent = 185, Shade = 186, Rule = 187;

void PageColours(Palette& p, Rgb dark, Rgb light, Rgb accent) {
    SetRamp(p, Back, Back + 7, dark, light);
    p.Entries[Ink] = {56, 58, 62};
    p.Entries[Accent] = accent;
    p.Entries[Shade] = {0, 0, 0};
    p.Entries[Rule] = Mix(accent, dark, 0.4);
    p.Entries[StunColour] = StunGrey;
    p.Entries[ShieldColour] = ShieldBlue;
    SetButtonColours(p, Mix(accent, {0, 0, 0}, 0.45), {63, 63, 56});
}

void PageBackground(Image& image) {
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // A faint diagonal weave over a vertical gradient.
            int level = 7 - (y * 6) / 200 - (((x + y) / 4 + (x - y + 400) / 4) % 5 == 0);
            // Only Back..Back + 4 are used: at y = 0 the level is 7 and gives 4, or 3 on a weave
            // line. From y = 134 down the gradient alone reaches 0, so max() flattens the weave
            // there.
            PutPixel(image, x, y, static_cast<uint8_t>(Back + std::max(0, level - 3)));
        }
}

// The four fighters racing for a gem along a strip of wall.
void Parade(Image& image, const Assets& assets, int x0, int y) {
    for (int x = x0; x < x0 + 216; x += 8) Blit(image, x, y + 9, assets.Art.Tiles[(x - x0) % 40 == 0 ? 19 : 17]);
    const int runners[4] = {26, 56, 146, 176};
    // The images are 4, 11, 24 and 31: players 1 and 2 take the pair starting at 3, players 3 and
    // 4 the pair at 7, and p % 2 alternates the frame.
    for (int p = 1; p <= 4; ++p)
        Blit(image, x0 + runners[p - 1], y, assets.Art.Players[8 * (p - 1) + (p <= 2 ? 3 : 7) + p % 2]);
    Blit(image, x0 + 101, y, assets.Art.Tiles[97]);
}

// A frame around the text, open at the bottom right for the buttons.
void PageFrame(Image& image, int bottom) {
    FrameRect(image, 3, 2, 316, bottom, Rule);
    FrameRect(image, 5, 4, 314, bottom - 2, Back + 4);
}

Picture TextPage(const Assets& assets, const std::string& name, Rgb dark, Rgb light, Rgb accent) {
    // Read as Grid by default, so a text row starting with '#' is kept; a blank line would end the
    // page's block.
    SourceFile file = ReadSourceFile(assets.SourceDir + "/text/pages.txt", {"page"});
    Picture page;
    page.Colours = SheetBasedPalette(assets);
    PageColours(page.Colours, dark, light, accent);
    PageBackground(page.Pixels);
    DrawPageText(page.Pixels, assets, FindBlock(file, "page", name).Rows, 14, 8, Ink, Accent, Shade);
    return page;
}

}  // namespace

Picture MakeAbout(const Assets& assets) {
    Picture about = TextPage(assets, "about", {2, 2, 10}, {10, 10, 26}, {63, 44, 12});
    PageFrame(about.Pixels, 181);
    // The strip fills rows 174..181, across the frame's bottom lines at 179 and 181, so it has to
    // be drawn after PageFrame.
    Parade(about.Pixels, assets, 14, 165);
    DrawButton(about.Pixels, assets, {252, 185, 42, 9}, "PRINT");
    DrawButton(about.Pixels, assets, {295, 185, 17, 9}, "EXIT");
    return about;
}

Picture MakeInstructions(const Assets& assets, int page) {
    const Rgb accents[4] = {{63, 52, 16}, {30, 56, 63}, {63, 36, 30}, {36, 63, 36}};
    std::string name = "inst0" + std::to_string(page);
    // page must be 1..4, as it picks the accent directly; page 3 reads block "inst03".
    Picture inst = TextPage(assets, name, {1, 3, 8}, {8, 14, 24}, accents[page - 1]);
    PageFrame(inst.Pixels, 188);
    if (page == 1) Parade(inst.Pixels, assets, 52, 160);
    std::string number = "PAGE " + std::to_string(page) + " OF 4";
    DrawString(inst.Pixels, assets.Tiny, 12, 193, number, {{Rule}, -1});
    if (page < 4) DrawButton(inst.Pixels, assets, {269, 191, 33, 9}, "NEXT");
    DrawButton(inst.Pixels, assets, {303, 191, 17, 9}, "EXIT");
    return inst;
}

}  // namespace datagen
