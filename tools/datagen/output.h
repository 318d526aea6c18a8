// Writing the game's files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "image.h"
#include "palette.h"

namespace datagen {

using Bytes = std::vector<uint8_t>;

// One file of the game folder, made in memory.
struct OutputFile {
    std::string Name;
    Bytes Data;
    bool PlayerMayChange = false;  // the editor saves over it (the level files)
};

// Writes every file into dir or, when one cannot be written, none: the old
// files stay as they were and the program stops with a message. A file the
// player may change is kept, with a note, when it differs from what the last
// run wrote (dir/.datagen-made remembers that).
void WriteFolder(const std::string& dir, const std::vector<OutputFile>& files);

// Writes the file whole; stops the program when it cannot.
void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);  // empty when it cannot be read
// NAME.AFP (64000 pixels) and NAME.PAL (768 bytes).
void AddPicture(std::vector<OutputFile>& files, const std::string& name, const Image& picture, const Palette& palette);

void PutLe16(Bytes& bytes, uint32_t value);
void PutLe32(Bytes& bytes, uint32_t value);
void PutTag(Bytes& bytes, const char* tag);  // four characters

}  // namespace datagen
