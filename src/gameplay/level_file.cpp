// Level files: slot n of 1000 bytes at offset (n - 1) * 1000, holding the 880
// cells row by row and the low byte of the time limit.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>
#include "gameplay/level.h"
#include "platform/files.h"

int16_t LevelGrid[GridRows + 1][GridColumns + 1];
int16_t TimeLimit;

namespace {

constexpr int MaxSlot = 33;  // the stored format addresses slots by a 16-bit offset
constexpr int SlotUsedBytes = LevelCellBytes + 1;

bool SlotAddressable(int n) { return n >= 1 && n <= MaxSlot; }

long SlotOffset(int n) { return long(n - 1) * LevelSlotBytes; }

// Far more than the 33 slots the format can address.
constexpr size_t MaxLevelFileBytes = 1 << 24;

// The whole file, or an empty one when it does not exist; an errno-style
// number when it exists but cannot be read.
int ReadEpisodeFile(const std::string& name, std::vector<uint8_t>& bytes) {
    int error = ReadWholeFile(name, MaxLevelFileBytes, &bytes);
    if (error == ENOENT) bytes.clear();
    return error == ENOENT ? 0 : error;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

bool ReadLevelFile(const char* name, int n) {
    if (!SlotAddressable(n)) return true;
    FILE* file = OpenFileForReading(name);
    if (!file) return true;
    uint8_t slot[SlotUsedBytes];
    size_t got = std::fseek(file, SlotOffset(n), SEEK_SET) == 0 ? std::fread(slot, 1, sizeof slot, file) : 0;
    std::fclose(file);
    // Cells read before a short read keep their new values, as the editor shows them.
    for (size_t i = 0; i < got && i < size_t(LevelCellBytes); ++i)
        Cell(int(i % GridColumns) + 1, int(i / GridColumns) + 1) = slot[i];
    if (got < size_t(LevelCellBytes)) return true;
    if (got == size_t(SlotUsedBytes)) TimeLimit = slot[LevelCellBytes];
    return false;
}

std::string LevelFileProblem(const char* name, int n) {
    std::vector<uint8_t> bytes;
    std::string shown = ResolveFileName(name);
    int error = ReadWholeFile(shown, MaxLevelFileBytes, &bytes);
    if (error == ENOENT) return shown + ": no such file";
    if (error != 0) return shown + ": " + std::strerror(error);
    if (bytes.empty()) return shown + ": the file is empty";
    return shown + ": level " + std::to_string(n) + " is not complete in the file of " + std::to_string(bytes.size()) +
           " bytes";
}

int WriteLevelFile(const char* name, int n) { return WriteLevelCopy(name, name, n); }

int WriteLevelCopy(const char* from, const char* name, int n) {
    if (!SlotAddressable(n)) return 0;
    // Changing the slot in a copy of the file and saving that safely keeps the
    // other levels of the episode intact whatever goes wrong; the lock keeps
    // another editor's save of another slot from being overwritten.
    std::string path = ResolveFileName(name);
    SharedFileLock lock(path);
    std::vector<uint8_t> bytes;
    std::string source = ResolveFileName(from);
    if (path == source || FileExists(path)) {
        if (int error = ReadEpisodeFile(path, bytes)) return error;
    } else if (ReadEpisodeFile(source, bytes) != 0) {
        bytes.clear();  // the copy holds at least the one level
    }
    size_t offset = size_t(SlotOffset(n));
    if (bytes.size() < offset + SlotUsedBytes) bytes.resize(offset + SlotUsedBytes, 0);
    for (int row = 1; row <= GridRows; ++row)
        for (int column = 1; column <= GridColumns; ++column)
            bytes[offset + size_t((row - 1) * GridColumns + column - 1)] = uint8_t(Cell(column, row));
    bytes[offset + LevelCellBytes] = uint8_t(TimeLimit);
    return SaveFileSafely(path, bytes.data(), bytes.size());
}
