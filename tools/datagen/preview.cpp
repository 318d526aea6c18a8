/*
 * Turns indexed 320 x 200 pictures into binary PPM files. WritePreview passes a stored picture
 * straight to WritePpm; WriteLevelPreview first composes a screen in memory from sprite-sheet
 * rectangles, then uses the same writer.
 */
#include "preview.h"

#include <fstream>
#include "level.h"
#include "output.h"
#include "sheet_layout.h"

namespace datagen {

static bool WritePpm(const Bytes& picture, const Bytes& palette, const std::string& ppmPath, int scale) {
    if (picture.size() != 64000 || palette.size() != 768 || scale < 1) return false;
    std::ofstream out(ppmPath, std::ios::binary);
    out << "P6\n" << 320 * scale << " " << 200 * scale << "\n255\n";
    for (int y = 0; y < 200 * scale; ++y)
        for (int x = 0; x < 320 * scale; ++x) {
            // Each source pixel becomes a scale x scale square: at scale 3, output (4, 7) reads
            // index 2 * 320 + 1 = 641.
            int index = picture[(y / scale) * 320 + x / scale];
            // Palette components run 0..63 and are stretched to 0..255, so 32 becomes 129 and 63
            // becomes 255.
            for (int c = 0; c < 3; ++c) out.put(static_cast<char>(palette[3 * index + c] * 255 / 63));
        }
    return static_cast<bool>(out);
}

bool WritePreview(const std::string& picturePath, const std::string& palettePath, const std::string& ppmPath,
                  int scale) {
    return WritePpm(ReadBytes(picturePath), ReadBytes(palettePath), ppmPath, scale);
}

bool WriteLevelPreview(const std::string& gameDir, int episode, int level, const std::string& ppmPath, int scale) {
    Bytes sheet = ReadBytes(gameDir + "/SPRITES.AFP");
    std::vector<Level> levels = ParseLevelFile(ReadBytes(gameDir + "/level" + std::to_string(episode) + ".dat"));
    if (sheet.size() != 64000 || level < 1 || level > static_cast<int>(levels.size())) return false;
    Bytes screen(64000, 0);
    auto put = [&](Rect from, int x, int y) {
        for (int i = 0; i < from.H; ++i)
            for (int j = 0; j < from.W; ++j) screen[(y + i) * 320 + x + j] = sheet[(from.Y + i) * 320 + from.X + j];
    };
    const Level& shown = levels[level - 1];
    for (int r = 0; r < LevelRows; ++r)
        for (int c = 0; c < LevelColumns; ++c) {
            int code = shown.Cells[r][c];
            // Codes 1..16 are four per player, shown with the first frame of each pair: code 6
            // gives 8 + 2 + 1 = 11. Codes outside both ranges leave the cell at index 0.
            if (code >= 1 && code <= 16)
                put(PlayerRect(8 * ((code - 1) / 4) + 2 * ((code - 1) % 4) + 1), 8 * c, 8 * r);
            else if (code >= 17 && code <= 101)
                put(TileRect(code), 8 * c, 8 * r);
        }
    // Copied last, so the panel covers whatever a cell has put in rows 179..199.
    put(StatusPanelRect, 0, 179);
    return WritePpm(screen, ReadBytes(gameDir + "/SPRITES.PAL"), ppmPath, scale);
}

}  // namespace datagen
