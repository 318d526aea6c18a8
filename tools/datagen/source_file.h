// The text sources in data/: legends, settings and blocks of rows (pixel grids,
// glyphs, level maps, tunes).
//
//   # a comment (inside blocks only where the rows are words, not grids)
//   legend C value...     the character C stands for value (a colour, a role)
//   key = value           a setting
//   kind name args...     starts a block; the lines that follow, up to the
//                         next blank line, are its rows
#pragma once
#include <map>
#include <string>
#include <vector>

namespace datagen {

struct SourceBlock {
    std::string Kind;
    std::string Name;
    std::vector<std::string> Args;
    std::vector<std::string> Rows;
    std::string Where;  // "file:line" of the header, for messages
};

struct SourceFile {
    std::string Path;
    std::map<char, std::string> Legend;
    std::map<std::string, std::string> Settings;
    std::vector<SourceBlock> Blocks;
};

// What the rows of a file's blocks are: grids and maps, where '#' is ink or
// wall, or words (notes, settings, layers), where a row starting with '#' is
// a comment as it is outside blocks.
enum class BlockRows { Grid, Words };

// Block kinds are the words listed in blockKinds; any other line outside a
// block must be a comment, a legend or a setting. Stops the program with a
// message naming the file and line on any error.
SourceFile ReadSourceFile(const std::string& path, const std::vector<std::string>& blockKinds,
                          BlockRows rows = BlockRows::Grid);

// Blocks of one kind, in file order.
std::vector<const SourceBlock*> BlocksOfKind(const SourceFile& file, const std::string& kind);
const SourceBlock& FindBlock(const SourceFile& file, const std::string& kind, const std::string& name);
std::string Setting(const SourceFile& file, const std::string& key);
int IntSetting(const SourceFile& file, const std::string& key);

// Prints "datagen: message" and ends the program with status 1.
[[noreturn]] void Fail(const std::string& message);

}  // namespace datagen
