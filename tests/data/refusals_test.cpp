// The generator refuses sources that would make a broken game, and says why.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "game_files.h"

namespace fs = std::filesystem;

namespace {

// One edit that breaks a source, and the complaint it must cause. Find has to match the file's
// text exactly, line breaks included, so a change to the shipped sources may need a change here.
struct Refusal {
    const char* File;  // below data/
    const char* Find;  // the first occurrence is replaced
    const char* Replace;
    const char* Message;  // part of what the generator says
};

// Each edit breaks one rule: a single pixel 0 in a floor tile brings in a forbidden colour, 250
// lies above the limit of 200, and one more r1 pushes a line of the tune past row 64.
const Refusal Cases[] = {
    {"tiles/set1.txt", "tile 29 floor cracked flagstone\n........", "tile 29 floor cracked flagstone\n0.......",
     "tile 29 may be walked over but uses colours 200..255"},
    {"tiles/items.txt", "tile 99 destructible", "tile 99 pickup",
     "tile 99 may be walked over but uses colours 200..255"},
    {"levels/episode1.txt", "level 1 150 1", "level 1 250 1", "time limit 250 is outside 60..200"},
    {"levels/episode1.txt", "#1....", "#.....", "player 1 has 0 start cells"},
    {"music/menu.txt", "1 r1 r1 r1 r1", "1 r1 r1 r1 r1 r1", "runs past row 64"},
    {"sounds/effects.txt", "square from=1600", "squeak from=1600", "unknown wave 'squeak'"},
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(Generator, RefusesBrokenSources) {
    fs::path base = fs::temp_directory_path() / ("keldoran-refusals-" + std::to_string(::getpid()));
    for (const Refusal& c : Cases) {
        SCOPED_TRACE(std::string(c.File) + ": " + c.Message);
        // Every case starts from a fresh copy of data/, so the edits never add up and the real
        // sources stay untouched.
        fs::remove_all(base);
        fs::create_directories(base / "out");
        fs::copy(fs::path(KELDORAN_SOURCE_DIR) / "data", base / "data", fs::copy_options::recursive);
        std::string text = ReadText(base / "data" / c.File);
        size_t at = text.find(c.Find);
        // When the text is no longer in the source the case stops here; replacing at npos would
        // throw instead.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.Find).size(), c.Replace);
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // before the generator starts.
        std::ofstream(base / "data" / c.File) << text;
        // The shell sends the error output to said.txt, where the message is looked for
        // afterwards.
        std::string command = std::string(KELDORAN_DATAGEN) + " --source " + (base / "data").string() + " --out " +
                              (base / "out").string() + " 2> " + (base / "said.txt").string();
        EXPECT_NE(std::system(command.c_str()), 0);
        // The exit status alone would also accept a refusal for some other reason, so the message
        // has to match too.
        EXPECT_NE(ReadText(base / "said.txt").find(c.Message), std::string::npos) << ReadText(base / "said.txt");
    }
    fs::remove_all(base);
}
