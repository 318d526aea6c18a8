#include "output.h"

#include <fstream>
#include <iterator>
#include "source_file.h"

namespace datagen {

void WriteBytes(const std::string& dir, const std::string& name, const Bytes& bytes) {
    std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write " + path);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WritePicture(const std::string& dir, const std::string& name, const Image& picture, const Palette& palette) {
    if (picture.Width != 320 || picture.Height != 200) Fail(name + " is not 320 x 200");
    WriteBytes(dir, name + ".AFP", picture.Pixels);
    WriteBytes(dir, name + ".PAL", PaletteBytes(palette));
}

void PutLe16(Bytes& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void PutLe32(Bytes& bytes, uint32_t value) {
    PutLe16(bytes, value & 0xFFFF);
    PutLe16(bytes, value >> 16);
}

void PutTag(Bytes& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

}  // namespace datagen
