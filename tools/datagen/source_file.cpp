/*
 * Parses the line-based text sources into a SourceFile and looks things up in it. ReadSourceFile
 * goes through the lines once, either collecting rows for the open block or sorting a line into
 * legend, block header or setting. The lookups treat a missing block or setting as fatal, so
 * callers need no error handling of their own.
 */
#include "source_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace datagen {

void Fail(const std::string& message) {
    std::fprintf(stderr, "datagen: %s\n", message.c_str());
    std::exit(1);
}

// Leading blanks are lost too, so the rows of a grid cannot rely on spaces at either edge.
static std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

static std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

SourceFile ReadSourceFile(const std::string& path, const std::vector<std::string>& blockKinds, BlockRows rows) {
    std::ifstream in(path);
    if (!in) Fail("cannot open " + path);
    SourceFile file;
    file.Path = path;
    // Points into file.Blocks, which may move its elements when it grows. That is sound because a
    // new block is added only while open is null, after a blank line has closed the last one.
    SourceBlock* open = nullptr;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = path + ":" + std::to_string(number);
        std::string text = Trim(line);
        // Inside a block each line up to the blank one is a row, even if it looks like a setting
        // or another block's header.
        if (open) {
            if (text.empty())
                open = nullptr;
            else if (rows == BlockRows::Grid || text[0] != '#')
                open->Rows.push_back(text);
            continue;
        }
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> words = Words(text);
        if (words[0] == "legend") {
            if (words.size() < 3 || words[1].size() != 1) Fail(where + ": expected 'legend C value'");
            std::string value = words[2];
            // Words are joined again with single spaces, whatever spacing the line had.
            for (size_t i = 3; i < words.size(); ++i) value += " " + words[i];
            file.Legend[words[1][0]] = value;
        } else if (std::find(blockKinds.begin(), blockKinds.end(), words[0]) != blockKinds.end()) {
            if (words.size() < 2) Fail(where + ": block without a name");
            file.Blocks.push_back({words[0], words[1], {words.begin() + 2, words.end()}, {}, where});
            open = &file.Blocks.back();
        } else if (text.find('=') != std::string::npos) {
            // Only the first '=' splits, so "a = b = c" sets a to "b = c". A repeated key keeps
            // the last value.
            size_t eq = text.find('=');
            file.Settings[Trim(text.substr(0, eq))] = Trim(text.substr(eq + 1));
        } else {
            Fail(where + ": cannot read '" + text + "'");
        }
    }
    return file;
}

// The pointers refer into file.Blocks, so file must outlive them and its blocks must stay
// unchanged.
std::vector<const SourceBlock*> BlocksOfKind(const SourceFile& file, const std::string& kind) {
    std::vector<const SourceBlock*> blocks;
    for (const SourceBlock& block : file.Blocks)
        if (block.Kind == kind) blocks.push_back(&block);
    return blocks;
}

// With duplicate names the first block wins. The reference lives only as long as file; Fail does
// not return, so no value is needed after it.
const SourceBlock& FindBlock(const SourceFile& file, const std::string& kind, const std::string& name) {
    for (const SourceBlock& block : file.Blocks)
        if (block.Kind == kind && block.Name == name) return block;
    Fail(file.Path + ": no " + kind + " '" + name + "'");
}

std::string Setting(const SourceFile& file, const std::string& key) {
    auto it = file.Settings.find(key);
    if (it == file.Settings.end()) Fail(file.Path + ": missing setting '" + key + "'");
    return it->second;
}

int IntSetting(const SourceFile& file, const std::string& key) {
    std::string text = Setting(file, key);
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The first test catches text without a leading number, the second anything left after it,
    // such as "12px".
    if (end == text.c_str() || *end) Fail(file.Path + ": setting '" + key + "' is not a number");
    return static_cast<int>(value);
}

}  // namespace datagen
