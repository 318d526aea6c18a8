/*
 * Writes generated files to disk so that a failed write leaves the previous set in place.
 * WriteFolder compares the fingerprints that ReadMadeList loads with the files now present, picks
 * what to write, puts everything under temporary names and renames only afterwards. The Put
 * functions build file contents in memory, low byte first, by appending to the caller's vector.
 */
#include "output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include "source_file.h"

namespace datagen {

namespace {

const char* const MadeList = ".datagen-made";

// A file's fingerprint for the list of what was made (FNV-1a, 64 bits).
std::string Fingerprint(const Bytes& bytes) {
    // The offset basis and prime are the standard 64-bit FNV ones; changing either makes every
    // recorded fingerprint mismatch, so untouched level files would look changed.
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    // Sixteen zero-padded hex digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Whole, flushed to the disk; false when any step fails.
bool WriteFile(const std::string& path, const Bytes& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // fflush hands the buffered bytes to the system and fsync waits for the disk, so they must run
    // in this order. An empty file passes, since 0 bytes written equals size 0.
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0 &&
                   ::fsync(::fileno(file)) == 0;
    // fclose comes first in the condition so that the file is closed even after a failed write.
    return std::fclose(file) == 0 && written;
}

std::map<std::string, std::string> ReadMadeList(const std::string& dir) {
    std::map<std::string, std::string> made;
    std::ifstream in(dir + "/" + MadeList);
    // Names and fingerprints are split at white space, so a listed name must contain none. Without
    // a list file the map stays empty.
    for (std::string name, fingerprint; in >> name >> fingerprint;) made[name] = fingerprint;
    return made;
}

}  // namespace

void WriteFolder(const std::string& dir, const std::vector<OutputFile>& files) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::map<std::string, std::string> made = ReadMadeList(dir), nowMade;
    std::vector<const OutputFile*> writing;
    for (const OutputFile& file : files) {
        // These files are rewritten on each run and never enter the list.
        if (!file.PlayerMayChange) {
            writing.push_back(&file);
            continue;
        }
        std::string path = dir + "/" + file.Name;
        auto record = made.find(file.Name);
        if (record != made.end() && std::filesystem::exists(path, error)) {
            Bytes present = ReadBytes(path);
            // A file that already equals the new data is not treated as changed, even if its
            // recorded fingerprint is older.
            if (Fingerprint(present) != record->second && present != file.Data) {
                std::fprintf(stderr,
                             "datagen: kept %s, which was changed after datagen made it (datagen --export-level "
                             "turns it into a source; delete it to have it made again)\n",
                             path.c_str());
                // The old fingerprint is carried over on purpose: recording the present one would
                // make the next run take the player's version for its own and overwrite it.
                nowMade[file.Name] = record->second;
                continue;
            }
        }
        nowMade[file.Name] = Fingerprint(file.Data);
        writing.push_back(&file);
    }
    std::ostringstream list;
    for (const auto& [name, fingerprint] : nowMade) list << name << ' ' << fingerprint << '\n';
    std::string listText = list.str();
    OutputFile listFile{MadeList, Bytes(listText.begin(), listText.end())};
    // The vector holds pointers, so listFile and files must stay alive and unmoved until the
    // renames are done.
    writing.push_back(&listFile);

    // Every new file is written beside the old one first; only when all of
    // them are on the disk do they take the old names.
    auto fresh = [&](const OutputFile& file) { return dir + "/." + file.Name + ".datagen-new"; };
    for (size_t i = 0; i < writing.size(); ++i) {
        if (WriteFile(fresh(*writing[i]), writing[i]->Data)) continue;
        // The bound includes i because the failed file may be partly written: a failure at i = 2
        // removes 0, 1 and 2.
        for (size_t j = 0; j <= i; ++j) std::filesystem::remove(fresh(*writing[j]), error);
        Fail("cannot write " + dir + "/" + writing[i]->Name + "; the folder was left as it was");
    }
    for (const OutputFile* file : writing)
        if (std::rename(fresh(*file).c_str(), (dir + "/" + file->Name).c_str()) != 0)
            Fail("cannot replace " + dir + "/" + file->Name);
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    if (!WriteFile(path, bytes)) Fail("cannot write " + path);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Callers cannot tell an unreadable file from an empty one.
    if (!in) return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AddPicture(std::vector<OutputFile>& files, const std::string& name, const Image& picture, const Palette& palette) {
    if (picture.Width != 320 || picture.Height != 200) Fail(name + " is not 320 x 200");
    files.push_back({name + ".AFP", picture.Pixels});
    files.push_back({name + ".PAL", PaletteBytes(palette)});
}

void PutLe16(Bytes& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void PutLe32(Bytes& bytes, uint32_t value) {
    // Low half first: 0x12345678 is stored as 78 56 34 12.
    PutLe16(bytes, value & 0xFFFF);
    PutLe16(bytes, value >> 16);
}

void PutTag(Bytes& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

}  // namespace datagen
