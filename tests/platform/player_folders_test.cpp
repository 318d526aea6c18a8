// The player's own files: where an installed copy (a game folder that may not
// be written) reads and saves them, and that a writable copy keeps them itself.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/headless/headless.h"
#include "platform/settings/settings.h"
#include "temp_dir.h"

namespace {

// Sets or unsets an environment variable for the test, then restores it.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    bool had_;
    std::string old_;
};

TEST(PlayerFoldersFromEnvironment, FollowsTheXdgVariablesAndTheirDefaults) {
    const struct {
        const char* dataHome;
        const char* configHome;
        const char* home;
        const char* data;
        const char* config;
    } cases[] = {
        {"/x/data", "/x/config", "/home/p", "/x/data/keldoran", "/x/config/keldoran"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/keldoran", "/home/p/.config/keldoran"},
        {"", "", "/home/p", "/home/p/.local/share/keldoran", "/home/p/.config/keldoran"},
        // Relative values are to be ignored.
        {"data", "config", "/home/p", "/home/p/.local/share/keldoran", "/home/p/.config/keldoran"},
        {nullptr, nullptr, nullptr, "", ""},
        {"/x/data", nullptr, nullptr, "/x/data/keldoran", ""},
    };
    for (const auto& c : cases) {
        ScopedEnvironment data("XDG_DATA_HOME", c.dataHome), config("XDG_CONFIG_HOME", c.configHome),
            home("HOME", c.home);
        PlayerFolders folders = PlayerFoldersFromEnvironment();
        EXPECT_EQ(folders.data, c.data) << (c.dataHome ? c.dataHome : "unset");
        EXPECT_EQ(folders.config, c.config) << (c.configHome ? c.configHome : "unset");
    }
}

// A game folder holding the shared files, entered as the current folder, and
// the player's XDG folders (not yet made) beside it.
class PlayerFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::create_directory(dir / "game");
        WriteFile(dir / "game/SPRITES.AFP", "art");
        WriteFile(dir / "game/level3.dat", "shared levels");
        WriteFile(dir / "game/KELDORAN.CFG", "shared configuration");
        chdir((dir / "game").c_str());
    }
    void TearDown() override {
        chmod((dir / "game").c_str(), 0755);
        chdir(previous.c_str());
        UsePlayerFolders({});
    }
    // Enters the game folder as an installed copy: no write bits on it or its files.
    void Install() {
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (!entry.is_symlink() && entry.is_regular_file()) chmod(entry.path().c_str(), 0444);
        chmod(".", 0555);
        ASSERT_TRUE(EnterGameDataFolder());
    }
    std::string Read(const std::string& name) {
        std::FILE* file = OpenFileForReading(name);
        if (file == nullptr) return "(none)";
        std::string text(64, '\0');
        text.resize(std::fread(text.data(), 1, text.size(), file));
        std::fclose(file);
        return text;
    }
    TempDir dir;
    std::filesystem::path previous;
    ScopedEnvironment data{"XDG_DATA_HOME", (dir / "data").c_str()};
    ScopedEnvironment config{"XDG_CONFIG_HOME", (dir / "config").c_str()};
};

TEST_F(PlayerFolderTest, AWritableGameFolderKeepsThePlayersFiles) {
    ASSERT_TRUE(EnterGameDataFolder());
    EXPECT_EQ(SaveFileSafely("KELDORAN.HSC", "scores", 6), 0);
    EXPECT_EQ(SaveFileSafely("LEVEL3.DAT", "edited", 6), 0);
    EXPECT_EQ(ReadFile(dir / "game/KELDORAN.HSC"), "scores");
    EXPECT_EQ(ReadFile(dir / "game/level3.dat"), "edited");
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
    EXPECT_FALSE(std::filesystem::exists(dir / "config"));
}

TEST_F(PlayerFolderTest, AnInstalledCopySavesIntoThePlayersFoldersAndReadsThemFirst) {
    Install();
    EXPECT_EQ(Read("KELDORAN.HSC"), "(none)");
    EXPECT_EQ(Read("level3.dat"), "shared levels");
    EXPECT_EQ(Read("KELDORAN.CFG"), "shared configuration");

    EXPECT_EQ(SaveFileSafely("KELDORAN.HSC", "scores", 6), 0);
    EXPECT_EQ(SaveFileSafely("LEVEL3.DAT", "edited", 6), 0);
    EXPECT_EQ(SaveFileSafely("keldoran.cfg", "mine", 4), 0);
    EXPECT_EQ(ReadFile(dir / "data/keldoran/KELDORAN.HSC"), "scores");
    EXPECT_EQ(ReadFile(dir / "data/keldoran/LEVEL3.DAT"), "edited");
    EXPECT_EQ(ReadFile(dir / "config/keldoran/keldoran.cfg"), "mine");
    // The shared files stay as they were; the player's copies come first, in any case.
    EXPECT_EQ(ReadFile(dir / "game/level3.dat"), "shared levels");
    EXPECT_EQ(ReadFile(dir / "game/KELDORAN.CFG"), "shared configuration");
    EXPECT_EQ(Read("Level3.Dat"), "edited");
    EXPECT_EQ(Read("KELDORAN.CFG"), "mine");
    EXPECT_EQ(Read("keldoran.hsc"), "scores");
    // A second save replaces the player's copy rather than making another spelling.
    EXPECT_EQ(SaveFileSafely("level3.dat", "again", 5), 0);
    EXPECT_EQ(ReadFile(dir / "data/keldoran/LEVEL3.DAT"), "again");
    EXPECT_FALSE(std::filesystem::exists(dir / "data/keldoran/level3.dat"));
    // Names with a folder are the caller's own.
    EXPECT_EQ(PathForSaving(dir / "elsewhere.txt"), dir / "elsewhere.txt");
}

TEST_F(PlayerFolderTest, AnInstalledCopyTakesThePlayersSettingsBeforeTheShared) {
    WriteFile(dir / "game/KELDORAN.INI", "[keyboard]\nrepeat delay = 300\n");
    Install();
    HeadlessReset();
    LoadSettingsFile();
    EXPECT_EQ(CurrentSettings().repeatDelayMilliseconds, 300u);
    std::filesystem::create_directories(dir / "config/keldoran");
    WriteFile(dir / "config/keldoran/keldoran.ini", "[keyboard]\nrepeat delay = 700\n");
    LoadSettingsFile();
    EXPECT_EQ(CurrentSettings().repeatDelayMilliseconds, 700u);
    HeadlessReset();
}

// An administrator's link to a shared table in the installed folder keeps working.
TEST_F(PlayerFolderTest, AWritableFileOfTheInstalledFolderStaysTheOneFile) {
    WriteFile(dir / "table.hsc", "shared scores");
    std::filesystem::create_symlink(dir / "table.hsc", dir / "game/KELDORAN.HSC");
    Install();
    EXPECT_EQ(Read("KELDORAN.HSC"), "shared scores");
    EXPECT_EQ(SaveFileSafely("KELDORAN.HSC", "new", 3), 0);
    EXPECT_EQ(ReadFile(dir / "table.hsc"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

TEST_F(PlayerFolderTest, APlayersFolderThatCannotBeMadeFailsTheSaveAndKeepsTheSharedFile) {
    WriteFile(dir / "data", "a file where the folder would go");
    Install();
    EXPECT_EQ(SaveFileSafely("LEVEL3.DAT", "edited", 6), ENOTDIR);
    EXPECT_EQ(ReadFile(dir / "game/level3.dat"), "shared levels");
    EXPECT_EQ(Read("level3.dat"), "shared levels");
}

TEST_F(PlayerFolderTest, WithoutAnyPlayersFolderTheInstalledCopyRefusesTheSave) {
    ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr), home("HOME", nullptr);
    Install();
    EXPECT_EQ(SaveFileSafely("KELDORAN.HSC", "scores", 6), EACCES);
    EXPECT_FALSE(std::filesystem::exists(dir / "game/KELDORAN.HSC"));
}

}  // namespace
