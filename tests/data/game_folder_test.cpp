// The generator's care for the game folder: it keeps the levels a player
// changed in the editor, a failed run leaves the folder as it was, and a
// level file turns back into a source that makes the same file.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>
#include "datagen/level_check.h"
#include "datagen/levels.h"
#include "game_files.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceInFile(const fs::path& path, const std::string& find, const std::string& replace) {
    std::string text = ReadText(path);
    size_t at = text.find(find);
    ASSERT_NE(at, std::string::npos) << find;
    std::ofstream(path) << text.replace(at, find.size(), replace);
}

std::map<std::string, datagen::Bytes> FolderContents(const fs::path& dir) {
    std::map<std::string, datagen::Bytes> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = datagen::ReadBytes(entry.path().string());
    return files;
}

// A copy of data/ and of the game folder the build made from it (a run of
// the generator is slow, so the suite starts from the build's).
class GameFolder : public testing::Test {
  protected:
    static fs::path Base() { return fs::temp_directory_path() / ("keldoran-folder-" + std::to_string(::getpid())); }
    static void SetUpTestSuite() {
        fs::remove_all(Base());
        fs::create_directories(Base());
        fs::copy(fs::path(KELDORAN_SOURCE_DIR) / "data", Base() / "data", fs::copy_options::recursive);
        fs::copy(KELDORAN_GAME_DIR, Out(), fs::copy_options::recursive);
    }
    static void TearDownTestSuite() { fs::remove_all(Base()); }
    static fs::path Data() { return Base() / "data"; }
    static fs::path Out() { return Base() / "out"; }
    static std::string Said() { return ReadText(Base() / "said.txt"); }
    static int Generate() {
        std::string command = std::string(KELDORAN_DATAGEN) + " --source " + Data().string() + " --out " +
                              Out().string() + " 2> " + (Base() / "said.txt").string();
        return std::system(command.c_str());
    }
};

}  // namespace

TEST_F(GameFolder, KeepsALevelFileChangedSinceItWasMade) {
    datagen::Bytes edited = datagen::ReadBytes((Out() / "level2.dat").string());
    edited[0] = 0;  // the editor cleared a corner wall
    datagen::WriteBytes((Out() / "level2.dat").string(), edited);
    datagen::Bytes level3 = datagen::ReadBytes((Out() / "level3.dat").string());
    ReplaceInFile(Data() / "levels" / "generated.txt", "seed 3003", "seed 3004");

    ASSERT_EQ(Generate(), 0) << Said();
    EXPECT_EQ(datagen::ReadBytes((Out() / "level2.dat").string()), edited);
    EXPECT_NE(Said().find("kept " + (Out() / "level2.dat").string()), std::string::npos) << Said();
    EXPECT_NE(datagen::ReadBytes((Out() / "level3.dat").string()), level3) << "an untouched level follows its source";

    fs::remove(Out() / "level2.dat");
    ASSERT_EQ(Generate(), 0) << Said();
    datagen::Bytes remade = datagen::ReadBytes((Out() / "level2.dat").string());
    ASSERT_EQ(remade.size(), edited.size());
    EXPECT_NE(remade[0], 0);
    EXPECT_EQ(Said(), "");
}

TEST_F(GameFolder, AFailedRunLeavesTheFolderAsItWas) {
    std::map<std::string, datagen::Bytes> before = FolderContents(Out());
    // The tune would change, but the levels are checked last and one fails.
    ReplaceInFile(Data() / "music" / "menu.txt", "tempo = 125", "tempo = 140");
    ReplaceInFile(Data() / "levels" / "episode1.txt", "#1....", "#.....");
    EXPECT_NE(Generate(), 0);
    EXPECT_NE(Said().find("player 1 has 0 start cells"), std::string::npos) << Said();
    EXPECT_EQ(FolderContents(Out()), before);
    ReplaceInFile(Data() / "levels" / "episode1.txt", "#.....", "#1....");
    ReplaceInFile(Data() / "music" / "menu.txt", "tempo = 140", "tempo = 125");
}

// Every shipped episode, and one with a tile of another set, comes back the
// same from its exported source.
TEST(LevelExport, MakesTheSameLevelFileAgain) {
    datagen::TilePixels tiles = datagen::TilePixelsFromSheet(ReadPicture("SPRITES"));
    fs::path source = fs::temp_directory_path() / ("keldoran-export-" + std::to_string(::getpid()) + ".txt");
    for (int episode = 1; episode <= 9; ++episode) {
        datagen::Bytes file = ReadGameFile("level" + std::to_string(episode) + ".dat");
        std::vector<datagen::Level> levels = datagen::ParseLevelFile(file);
        ASSERT_FALSE(levels.empty());
        if (episode == 2) {
            levels[0].Cells[0][0] = 80;  // a cave rock in a level of another set
            file[0] = 80;
        }
        std::ofstream(source) << datagen::EpisodeSourceText(levels, episode);
        datagen::Episode back = datagen::ReadEpisodeFile(source.string());
        for (datagen::Level& level : back.Levels) datagen::SetStartDirections(level, tiles);
        EXPECT_EQ(back.Number, episode);
        EXPECT_EQ(datagen::LevelFileBytes(back), file) << "episode " << episode;
    }
    fs::remove(source);
}

TEST(LevelExportDeathTest, RefusesACellThatHoldsNoTile) {
    std::vector<datagen::Level> levels(1);
    levels[0].Cells[3][5] = 150;
    EXPECT_EXIT(datagen::EpisodeSourceText(levels, 4), testing::ExitedWithCode(1), "cell \\(6, 4\\) holds code 150");
}
