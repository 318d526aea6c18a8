/*
 * Builds every output file in memory and writes the folder in one final step. The sprite sheet
 * comes first because it is both an output itself and the source of the tile pixels for the
 * episodes. Pictures, modules, sounds, the text file and the levels then join the same list.
 */
#include "generate.h"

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
    Assets assets = LoadAssets(sourceDir);
    assets.Sheet = MakeSpriteSheet(assets);
    std::vector<OutputFile> files;
    AddPicture(files, "SPRITES", assets.Sheet, assets.SheetPalette);
    auto add = [&](const char* name, const Picture& picture) {
        AddPicture(files, name, picture.Pixels, picture.Colours);
    };
    add("LOGO", MakeLogo(assets));
    add("MENU", MakeMenu(assets));
    add("GAMEOVER", MakeGameOver(assets));
    add("COMPLETE", MakeComplete(assets));
    add("ABOUT", MakeAbout(assets));
    // Gives INST01 to INST04. The temporary name lives until the call to add has returned.
    for (int page = 1; page <= 4; ++page) add(("INST0" + std::to_string(page)).c_str(), MakeInstructions(assets, page));
    for (auto& [name, bytes] : MakeModules(sourceDir)) files.push_back({name, std::move(bytes)});
    for (SoundFile& sound : MakeSoundEffects(sourceDir)) files.push_back({sound.Name, std::move(sound.Data)});
    files.push_back({"REGFORM.TXT", ReadBytes(sourceDir + "/text/REGFORM.TXT")});
    // Takes the tiles from the finished sheet, so the levels are made against the art that is
    // written out.
    for (const Episode& episode : MakeEpisodes(sourceDir, TilePixelsFromSheet(assets.Sheet)))
        files.push_back({"level" + std::to_string(episode.Number) + ".dat", LevelFileBytes(episode), true});
    // Must stay last: a source error that stops the program earlier leaves the output folder
    // untouched.
    WriteFolder(outDir, files);
}

}  // namespace datagen
