/*
 * Draws the level editor's button bar and copies it into the sprite sheet. DrawEditorPanel builds
 * the bar on a canvas of its own; the button helpers take screen coordinates and subtract Top from
 * y, while its direct drawing calls use canvas rows or subtract Top themselves. Backgrounds go
 * down before the buttons that lie on them, and the copy at the end is the one step that touches
 * the sheet.
 */
#include "panels.h"

#include <string>
#include "draw.h"
#include "sheet_colours.h"
#include "sheet_layout.h"

namespace datagen {

using namespace sheet;

namespace {

// Buttons are given in screen coordinates, the areas the editor tests.
constexpr int Top = 179;

// Keeps only a reference to the assets, so it must not outlive them. Row 0 of Canvas is screen row
// Top; x is the same in both.
struct EditorPanel {
    datagen::Image Canvas;
    const Assets& Art;
};

void Button(EditorPanel& p, int x1, int y1, int x2, int y2) {
    BevelBox(p.Canvas, x1, y1 - Top, x2, y2 - Top, Steel(10), Steel(6), Steel(2));
}

void ImageButton(EditorPanel& p, int x1, int y1, int x2, int y2, const Image& picture) {
    FillRect(p.Canvas, x1, y1 - Top, x2, y2 - Top, Black);
    // Crops from the top-left corner: a 7 x 7 button shows an 8 x 8 tile without its last column
    // and row.
    Blit(p.Canvas, x1, y1 - Top, Crop(picture, 0, 0, x2 - x1 + 1, y2 - y1 + 1));
}

void LabelButton(EditorPanel& p, int x1, int y1, int x2, int y2, const std::string& label, uint8_t ink) {
    Button(p, x1, y1, x2, y2);
    int width = TextWidth(p.Art.Tiny, label);
    // Centres the text, taking 5 as the letter height. A button from 182 to 188 starts at canvas
    // row 3, and (6 + 2 - 5) / 2 = 1 puts the text at row 4.
    int x = x1 + (x2 - x1 + 2 - width) / 2, y = y1 - Top + (y2 - y1 + 2 - 5) / 2;
    DrawString(p.Canvas, p.Art.Tiny, x, y, label, {{ink}, Steel(3)});
}

// A small triangle pointing in a direction (1 up, 2 right, 3 down, 4 left).
void ArrowButton(EditorPanel& p, int x1, int y1, int direction, uint8_t ink) {
    Button(p, x1, y1, x1 + 6, y1 + 6);
    int y0 = y1 - Top;
    // Lines of 1, 3 and 5 pixels, widening away from the tip. Pointing up, they fill rows 1..3 of
    // the 7 x 7 button with the tip at 1; pointing down, rows 2..4 with the tip at 4. A direction
    // other than 1, 3 or 4 is drawn as right.
    for (int i = 0; i < 3; ++i)
        for (int j = -i; j <= i; ++j) {
            int along = i + 2, across = 3 + j;
            switch (direction) {
            case 1: PutPixel(p.Canvas, x1 + across, y0 + along - 1 + 0, ink); break;
            case 3: PutPixel(p.Canvas, x1 + across, y0 + 5 - along + 1, ink); break;
            case 4: PutPixel(p.Canvas, x1 + along - 1, y0 + across, ink); break;
            default: PutPixel(p.Canvas, x1 + 5 - along + 1, y0 + across, ink); break;
            }
        }
}

}  // namespace

void DrawEditorPanel(Image& sheet, const Assets& assets) {
    EditorPanel p{MakeImage(EditorPanelRect.W, EditorPanelRect.H), assets};
    BevelBox(p.Canvas, 0, 0, 319, 20, Steel(9), Steel(4), Steel(1));
    DrawString(p.Canvas, assets.Tiny, 4, 4, "LEVEL", {{AmberInk}, Steel(1)});
    DrawString(p.Canvas, assets.Tiny, 4, 12, "EDITOR", {{AmberInk}, Steel(1)});
    // Scenery: two fixed slots and eight that switch between groups A and B.
    FillRect(p.Canvas, 47, 1, 88, 19, Steel(1));
    const SheetArt& art = assets.Art;
    ImageButton(p, 49, 190, 54, 196, art.Tiles[17]);
    ImageButton(p, 49, 181, 54, 188, art.Tiles[18]);
    // Each entry is x, y and tile code. The upper buttons start at 181 and are 8 pixels high, the
    // lower ones start at 190 and are 7, so the loop picks the height from y.
    const int slots[8][3] = {{65, 190, 19}, {57, 190, 20}, {57, 181, 21}, {65, 181, 22},
                             {73, 190, 23}, {73, 181, 24}, {81, 181, 25}, {81, 190, 26}};
    for (const auto& s : slots) ImageButton(p, s[0], s[1], s[0] + 6, s[1] + (s[1] == 181 ? 7 : 6), art.Tiles[s[2]]);
    for (int set = 1; set <= 4; ++set)
        LabelButton(p, set % 2 ? 91 : 99, set <= 2 ? 182 : 190, (set % 2 ? 91 : 99) + 6, (set <= 2 ? 182 : 190) + 6,
                    std::to_string(set), LightAmber);
    LabelButton(p, 109, 182, 115, 188, "A", LightCyan);
    LabelButton(p, 109, 190, 115, 196, "B", LightCyan);
    // Pick-ups, gem, teleporter and destructible walls.
    FillRect(p.Canvas, 119, 1, 169, 19, Steel(1));
    // Again x, y and tile code. Of the codes 89..101 only 91 gets no button.
    const int items[12][3] = {{121, 182, 92}, {121, 190, 93}, {129, 182, 95},  {129, 190, 96},
                              {137, 182, 94}, {137, 190, 89}, {145, 182, 98},  {145, 190, 90},
                              {153, 182, 97}, {153, 190, 99}, {161, 182, 101}, {161, 190, 100}};
    for (const auto& item : items) ImageButton(p, item[0], item[1], item[0] + 6, item[1] + 6, art.Tiles[item[2]]);
    // Start cells of players 1..4 and their direction.
    FillRect(p.Canvas, 171, 1, 207, 19, Steel(1));
    // Image 5 of a player's eight is facing down, frame 1, so player 2 shows image 8 + 5 = 13.
    const int players[4][2] = {{173, 182}, {181, 182}, {173, 190}, {181, 190}};
    for (int player = 1; player <= 4; ++player)
        ImageButton(p, players[player - 1][0], players[player - 1][1], players[player - 1][0] + 6,
                    players[player - 1][1] + 6, art.Players[8 * (player - 1) + 5]);
    ArrowButton(p, 191, 182, 1, LightGreen);
    ArrowButton(p, 199, 182, 3, LightGreen);
    ArrowButton(p, 191, 190, 4, LightGreen);
    ArrowButton(p, 199, 190, 2, LightGreen);
    // Time limit: up, down and the read-out at (223, 190).
    ArrowButton(p, 211, 182, 1, LightAmber);
    ArrowButton(p, 211, 190, 3, LightAmber);
    DrawString(p.Canvas, assets.Tiny, 221, 182 - Top, "TIME", {{AmberInk}, Steel(1)});
    // The dark colour goes in as the light edge and the light one as the dark edge, so the box
    // looks sunken. It stays empty here.
    BevelBox(p.Canvas, 221, 189 - Top, 236, 196 - Top, Steel(1), LcdBack, Steel(8));
    // Grid lines, load, save, quit.
    Button(p, 242, 182, 266, 196);
    // Seven upright lines, 3 pixels apart, crossed by three level ones at 185, 187 and 189.
    for (int x = 245; x <= 263; x += 3) FillRect(p.Canvas, x, 185 - Top, x, 190 - Top, GridLine);
    for (int y = 185; y <= 190; y += 2) FillRect(p.Canvas, 245, y - Top, 263, y - Top, GridLine);
    DrawString(p.Canvas, assets.Tiny, 247, 191 - Top, "GRID", {{White}, Steel(2)});
    LabelButton(p, 272, 182, 290, 188, "LOAD", LightGreen);
    LabelButton(p, 272, 190, 290, 196, "SAVE", LightAmber);
    LabelButton(p, 292, 182, 316, 196, "QUIT", LightRed);
    Blit(sheet, EditorPanelRect.X, EditorPanelRect.Y, p.Canvas);
}

}  // namespace datagen
