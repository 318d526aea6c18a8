// The explosion animations where destructible walls were shot away.
#include "gameplay/play_area.h"
#include "gameplay/shots.h"
#include "graphics/pages.h"
#include "services/image_sets.h"
#include "services/sounds.h"
#include "sound/kit.h"

// Used from entry 1. A counter of 0 marks a free entry; otherwise it is the number of
// AdvanceImpacts calls left.
Impact ImpactTable[MaxImpacts + 1];

void ClearImpacts() {
    for (int i = 1; i <= MaxImpacts; ++i) ImpactTable[i] = Impact{};
}

// When all entries are busy, the sound still plays but no animation starts.
void StartImpact(int column, int row) {
    PlaySample(2, GameSample("H2.AFS"));
    for (int i = 1; i <= MaxImpacts; ++i)
        if (ImpactTable[i].counter == 0) {
            ImpactTable[i] = Impact{8, int16_t(8 * (column - 1)), int16_t(8 * (row - 1))};
            return;
        }
}

void AdvanceImpacts() {
    ActivePage = PlayAreaPage;
    for (int i = 1; i <= MaxImpacts; ++i) {
        Impact& impact = ImpactTable[i];
        if (impact.counter <= 0) continue;
        // Counters 8 down to 1 pick images 1 to 8. The call that brings the counter to 0 also puts
        // blank floor there and so frees the entry.
        PutImage(impact.x, impact.y, 8, 8, ExplosionImages[9 - impact.counter]);
        if (--impact.counter == 0) PutImage(impact.x, impact.y, 8, 8, BlankTile);
    }
}
