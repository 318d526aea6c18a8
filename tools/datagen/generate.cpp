#include "generate.h"

#include <filesystem>
#include <system_error>

#include "assets.h"
#include "output.h"
#include "level_check.h"
#include "levels.h"
#include "music.h"
#include "sound_effects.h"
#include "pictures.h"
#include "sheet.h"

namespace datagen {

void GenerateAll(const std::string& sourceDir, const std::string& outDir) {
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    Assets assets = LoadAssets(sourceDir);
    assets.Sheet = MakeSpriteSheet(assets);
    WritePicture(outDir, "SPRITES", assets.Sheet, assets.SheetPalette);
    auto write = [&](const char* name, const Picture& picture) { WritePicture(outDir, name, picture.Pixels, picture.Colours); };
    write("LOGO", MakeLogo(assets));
    write("MENU", MakeMenu(assets));
    write("GAMEOVER", MakeGameOver(assets));
    write("COMPLETE", MakeComplete(assets));
    write("ABOUT", MakeAbout(assets));
    for (int page = 1; page <= 4; ++page) write(("INST0" + std::to_string(page)).c_str(), MakeInstructions(assets, page));
    for (const auto& [name, bytes] : MakeModules(sourceDir)) WriteBytes(outDir, name, bytes);
    for (const SoundFile& sound : MakeSoundEffects(sourceDir)) WriteBytes(outDir, sound.Name, sound.Data);
    WriteBytes(outDir, "REGFORM.TXT", ReadBytes(sourceDir + "/text/REGFORM.TXT"));
    // Last, as checking every level takes the longest.
    for (const Episode& episode : MakeEpisodes(sourceDir, TilePixelsFromSheet(assets.Sheet)))
        WriteBytes(outDir, "level" + std::to_string(episode.Number) + ".dat", LevelFileBytes(episode));
}

}  // namespace datagen
