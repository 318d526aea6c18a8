// LoadLevel: a level slot of the episode's file drawn on page 1, with its gem
// places and the players' start cells.
#include <string>
#include "gameplay/level.h"
#include "gameplay/play_area.h"
#include "gameplay/play_state.h"
#include "graphics/pages.h"
#include "services/image_sets.h"

int16_t GemCount;
GemPlace GemList[MaxGems + 1];

namespace {

constexpr int16_t GemPlaceCode = 97;

// Each player has four codes, one per direction: code 7 gives player (7 - 1) / 4 + 1 = 2 and
// direction 7 - 4 = 3. The grid keeps the code, and nothing is drawn here.
void PlaceStartCell(int column, int row, int code) {
    int k = (code - 1) / 4 + 1;
    Players[k].x = int16_t(8 * (column - 1));
    Players[k].y = int16_t(8 * (row - 1));
    Players[k].direction = Direction(code - 4 * (k - 1));
}

// A level keeps at most MaxGems places; later ones become plain floor.
void AddGemPlace(int column, int row) {
    // From here on the place exists only in GemList; the grid treats it as floor.
    Cell(column, row) = 0;
    DrawCellImage(column, row, BlankTile);
    if (GemCount == MaxGems) return;
    GemCount++;
    GemList[GemCount] = GemPlace{int16_t(column), int16_t(row), 1};
}

}  // namespace

// Entries past GemCount are not looked at, and a level without gem places gives false.
bool AnyGemPresent() {
    for (int i = 1; i <= GemCount; ++i)
        if (GemList[i].present) return true;
    return false;
}

bool LoadLevel() {
    ActivePage = PlayAreaPage;
    ClearPage();
    GemCount = 0;
    // Done before reading, so a failed load leaves no gems from the previous level. The grid may
    // still be partly overwritten then, and the players keep their old start values.
    for (int i = 1; i <= MaxGems; ++i) GemList[i].present = 0;
    std::string name = "level" + std::to_string(EpisodeNumber) + ".dat";
    if (ReadLevelFile(name.c_str(), LevelNumber)) return true;
    for (int row = 1; row <= GridRows; ++row)
        for (int column = 1; column <= GridColumns; ++column) {
            // The order of the tests matters: a gem place, 97, also satisfies the last one and
            // would be drawn as a tile. Codes above 101 stay in the grid, but their cells remain
            // as ClearPage left them.
            int code = Cell(column, row);
            if (code == 0)
                DrawCellImage(column, row, BlankTile);
            else if (code <= 16)
                PlaceStartCell(column, row, code);
            else if (code == GemPlaceCode)
                AddGemPlace(column, row);
            else if (code <= 101)
                DrawCellImage(column, row, TileImage(code));
        }
    return false;
}
