// The text sources' comments: a line starting with '#' is a comment outside
// blocks and inside blocks of words, while in grids '#' is a character.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "datagen/source_file.h"

namespace fs = std::filesystem;

TEST(SourceFile, CommentsInsideBlocksOfWordsButNotInGrids) {
    fs::path path = fs::temp_directory_path() / ("keldoran-source-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << "# about the file\nblock a\n1 c d e\n# the answer\n2 f g\n\nblock b\n#..#\n.##.\n";
    datagen::SourceFile words = datagen::ReadSourceFile(path.string(), {"block"}, datagen::BlockRows::Words);
    datagen::SourceFile grids = datagen::ReadSourceFile(path.string(), {"block"}, datagen::BlockRows::Grid);
    fs::remove(path);
    ASSERT_EQ(words.Blocks.size(), 2u);
    EXPECT_EQ(words.Blocks[0].Rows, (std::vector<std::string>{"1 c d e", "2 f g"}));
    EXPECT_EQ(grids.Blocks[1].Rows, (std::vector<std::string>{"#..#", ".##."}));
}
