// The shell's screens with the game's own data files.
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/runner.h"

namespace {

class RealDataTest : public GameFolderTest {
  protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        if (!FileExists(std::string(KELDORAN_GAME_DIR) + "/SPRITES.AFP")) GTEST_SKIP() << "no game data";
        for (const auto& entry : std::filesystem::directory_iterator(KELDORAN_GAME_DIR)) {
            std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.find('.') != std::string::npos && name != "KELDORAN.HSC") {
                std::filesystem::copy_file(entry.path(), Path(name));
            }
        }
        WriteConfig(folder);
    }
};

TEST_F(RealDataTest, LogoMenuAboutAndInstructionsPlayTheirMusicAndQuit) {
    const std::string script =
        "wait 8.5\n"
        "key Ctrl+G\nkey Ctrl+U\nkey Ctrl+N\nkey Ctrl+F\nkey Ctrl+O\nkey Ctrl+X\nkey Ctrl+Y\n"
        "wait 4\nkey a\nwait 2\nclick 504 185\nwait 2\n"
        "key i\nwait 2\nkey Space\nwait 1\nkey Space\nwait 1\nkey Space\nwait 1\nkey Space\nwait 2\n"
        "key x\n";
    GameRun run = RunGame(folder, script);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> music;
    for (const std::string& line : TraceLines(run, "PlayMusic")) music.push_back(line.substr(line.rfind('=') + 1));
    const std::vector<std::string> expected = {"ST.AFM", "MENU.AFM", "MENU.AFM", "ABOUT.AFM", "MENU.AFM", "MENU.AFM"};
    EXPECT_EQ(music, expected);
    EXPECT_NE(FindTrace(run, "PlaySample", "file=E1.AFS"), "");
    EXPECT_EQ(TraceLines(run, "print").size(), ReadBytes(Path("REGFORM.TXT")).size());
    EXPECT_FALSE(TraceLines(run, "print").empty());
}

}  // namespace
