// Shots on page 1: each drawn over a saved 3 x 3 background and erased by
// putting that background back. Pixels outside the page are neither drawn,
// saved nor restored.
#include "gameplay/play_area.h"
#include "gameplay/shots.h"

namespace {

struct ShotShape {
    int saveDx, saveDy;  // the save area's corner relative to the head
    int pixels[4][2];    // offsets from the head
    int pixelCount;
    uint8_t colour;
};

// Kinds 2 and 3 trail a streak behind the head; the others are a dot or a
// 2 x 2 square.
ShotShape ShapeOf(const Shot& shot) {
    if (shot.kind == 1) return {0, 0, {{0, 0}}, 1, 15};
    if (shot.kind >= 4) return {0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 4, 1};
    uint8_t colour = shot.kind == 2 ? 2 : 1;
    switch (shot.direction) {
    case DirectionRight: return {-2, 0, {{0, 0}, {-1, 0}, {-2, 0}}, 3, colour};
    case DirectionDown: return {0, -2, {{0, 0}, {0, -1}, {0, -2}}, 3, colour};
    case DirectionLeft: return {0, 0, {{0, 0}, {1, 0}, {2, 0}}, 3, colour};
    default: return {0, 0, {{0, 0}, {0, 1}, {0, 2}}, 3, colour};
    }
}

}  // namespace

void DrawShots() {
    for (int s = 1; s <= MaxShots; ++s) {
        Shot& shot = ShotTable[s];
        if (!shot.active) continue;
        ShotShape shape = ShapeOf(shot);
        shot.saveX = int16_t(shot.x + shape.saveDx);
        shot.saveY = int16_t(shot.y + shape.saveDy);
        for (int i = 0; i < 9; ++i) shot.saved[i] = PlayAreaPixel(shot.saveX + i % 3, shot.saveY + i / 3);
        for (int i = 0; i < shape.pixelCount; ++i)
            SetPlayAreaPixel(shot.x + shape.pixels[i][0], shot.y + shape.pixels[i][1], shape.colour);
    }
}

void EraseShots() {
    // Backwards, so that overlapping shots give back what lay under the first.
    for (int s = MaxShots; s >= 1; --s) {
        const Shot& shot = ShotTable[s];
        if (!shot.active) continue;
        for (int i = 0; i < 9; ++i) SetPlayAreaPixel(shot.saveX + i % 3, shot.saveY + i / 3, shot.saved[i]);
    }
}
