// The numerals of the status panel and of the time read-out can be told
// apart: two numerals differ in at least two pixels that read as ink in one and as
// background in the other, where ink is at least half as bright above the
// background as the brightest ink of the read-out (a dim row of a shaded
// figure does not count, it vanishes at a small window size).
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include "datagen/sheet_layout.h"
#include "game_files.h"

using datagen::Rect;

namespace {

// Which pixels of each numeral read as ink.
std::vector<std::vector<bool>> InkOf(const std::vector<Rect>& numerals) {
    datagen::Image sheet = ReadPicture("SPRITES");
    datagen::Bytes palette = ReadGameFile("SPRITES.PAL");
    auto brightness = [&](int x, int y) {
        int i = datagen::GetPixel(sheet, x, y);
        return 0.299 * palette[3 * i] + 0.587 * palette[3 * i + 1] + 0.114 * palette[3 * i + 2];
    };
    double back = brightness(numerals[0].X, numerals[0].Y + numerals[0].H - 1), top = back;
    for (const Rect& r : numerals)
        for (int y = r.Y; y < r.Y + r.H; ++y)
            for (int x = r.X; x < r.X + r.W; ++x) top = std::max(top, brightness(x, y));
    std::vector<std::vector<bool>> ink;
    for (const Rect& r : numerals) {
        ink.emplace_back();
        for (int y = r.Y; y < r.Y + r.H; ++y)
            for (int x = r.X; x < r.X + r.W; ++x) ink.back().push_back(brightness(x, y) - back >= (top - back) / 2);
    }
    return ink;
}

}  // namespace

TEST(Numerals, EveryPairDiffersInClearPixels) {
    std::vector<Rect> small, time;
    for (int digit = 0; digit <= 9; ++digit) {
        small.push_back(datagen::SmallNumeralRect(digit));
        time.push_back(datagen::NumeralRect(digit));
    }
    for (const auto& [name, rects] :
         std::map<std::string, std::vector<Rect>>{{"status panel", small}, {"time", time}}) {
        std::vector<std::vector<bool>> ink = InkOf(rects);
        for (int a = 0; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b) {
                int differ = 0;
                for (size_t i = 0; i < ink[a].size(); ++i) differ += ink[a][i] != ink[b][i];
                EXPECT_GE(differ, 2) << name << ": " << a << " and " << b;
            }
    }
}
