/*
 * Animates the high-score table over a field of stars that drift left. IdleHighScores wraps the
 * display in fades, and ShowHighScoreFrames runs the loop: a pass turns the palette, redraws the
 * hidden page from nothing, shows it and moves the stars for the next pass. The stars live in a
 * local array, so a new display scatters them afresh.
 */
#include <algorithm>
#include <string>

#include "graphics/pages.h"
#include "graphics/pictures.h"
#include "input/keycodes.h"
#include "platform/display.h"
#include "platform/trace.h"
#include "services/frame_clock.h"
#include "services/game_state.h"
#include "services/image_sets.h"
#include "services/screen_steps.h"
#include "shell/high_scores.h"

namespace {

constexpr int StarCount = 80;
constexpr int DisplayFrames = 200;
constexpr int ShownEntries = 6;
constexpr int NameColumn = 100, ScoreColumn = 200;
constexpr size_t NameCharacters = (ScreenWidth - NameColumn) / 6;  // cut at column 319
constexpr uint8_t CycledColours[10][3] = {
    {63, 25, 63}, {47, 63, 0}, {31, 63, 0}, {16, 63, 0}, {0, 63, 0},
    {0, 63, 16},  {0, 63, 31}, {0, 63, 47}, {0, 63, 63}, {0, 47, 63},
};

struct Star {
    int16_t x, y, speed;
};

// The name of table entry i (0-based) as DrawText takes it: cut at the screen
// edge, and a zero byte (which would end the text) turned into another byte
// that also draws as "A".
std::string NameText(int i) {
    // The field is length-prefixed: byte 0 holds the count and the text follows from byte 1.
    const uint8_t* field = HighScoreTable.Names[i];
    std::string name(reinterpret_cast<const char*>(field + 1), std::min<size_t>(field[0], NameCharacters));
    std::replace(name.begin(), name.end(), '\0', '\x01');
    return name;
}

// phase runs 1..10. k is 0..9 in phase 1 and 1..10 in the others, so the writes go to entries
// 43..52 or 44..53. In phase 3 the tenth colour gets k = 11, which wraps to 1, entry 44.
void CycleColours(int phase) {
    for (int i = 1; i <= 10; ++i) {
        int k = i + phase - 2;
        if (k > 10) k -= 10;
        const uint8_t* colour = CycledColours[i - 1];
        SetPaletteEntry(uint8_t(43 + k), colour[0], colour[1], colour[2]);
    }
}

void DrawFrame(const Star (&stars)[StarCount]) {
    ActivePage = 1;
    ClearPage();
    for (const Star& star : stars) PutPixel(uint16_t(star.x), uint16_t(star.y), uint8_t(60 - star.speed));
    PutImage(80, 20, 159, 28, HighScoreTitleImage);
    for (int i = 1; i <= ShownEntries; ++i) {
        int16_t y = int16_t(45 + 18 * i);
        DrawText(NameColumn, y, NameText(i - 1).c_str());
        DrawText(ScoreColumn, y, std::to_string(HighScoreTable.Scores[i - 1]).c_str());
    }
    ShowPage(1);
}

void MoveStars(Star (&stars)[StarCount]) {
    for (Star& star : stars) {
        star.x = int16_t(star.x - star.speed);
        // A star at x = 2 with speed 3 reaches -1 and is replaced at the right edge before
        // DrawFrame can be given a negative column.
        if (star.x < 0) star = {319, int16_t(Random(200)), int16_t(1 + Random(3))};
    }
}

}  // namespace

void IdleHighScores() {
    TraceEvent("IdleHighScores");
    FadeOut();
    ShowHighScoreFrames();
    FadeOut();
}

void ShowHighScoreFrames() {
    ClearBothPages();
    LoadPalette("SPRITES");
    Star stars[StarCount];
    for (Star& star : stars) star = {int16_t(Random(320)), int16_t(Random(200)), int16_t(1 + Random(3))};
    int phase = 1;
    for (int frame = 1;; ++frame) {
        WaitForFrame();
        CycleColours(phase);
        phase = phase % 10 + 1;
        DrawFrame(stars);
        MoveStars(stars);
        // A waiting key ends the display and is left for the menu.
        if (KeyPressed() || frame == DisplayFrames) break;
    }
}
