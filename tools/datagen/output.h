// Writing the game's files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "image.h"
#include "palette.h"

namespace datagen {

using Bytes = std::vector<uint8_t>;

// Writes the file whole; stops the program when it cannot.
void WriteBytes(const std::string& dir, const std::string& name, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);   // empty when it cannot be read
// NAME.AFP (64000 pixels) and NAME.PAL (768 bytes).
void WritePicture(const std::string& dir, const std::string& name, const Image& picture, const Palette& palette);

void PutLe16(Bytes& bytes, uint32_t value);
void PutLe32(Bytes& bytes, uint32_t value);
void PutTag(Bytes& bytes, const char* tag);   // four characters

}  // namespace datagen
