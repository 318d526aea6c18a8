// File names as on DOS: matched without regard to letter case in the current
// directory, and files that a user would miss written safely.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The name of the existing directory entry that matches name without regard
// to case (the exact match first); name itself when none matches.
std::string ResolveFileName(const std::string& name);

// Writes data to a temporary file beside name and renames it over name, so a
// failure leaves the old file intact. Traces "write file=NAME bytes=N".
// Returns 0 on success or an errno-style error number.
int SaveFileSafely(const std::string& name, const void* data, size_t size);

// Opens for reading the file that ResolveFileName picks, or the served
// in-memory file; nullptr with errno set when there is none. Every loader
// reads through here.
std::FILE* OpenFileForReading(const std::string& name);

// Files held in memory, for fuzz targets and tests that must not touch the
// disk. While a set is served, OpenFileForReading and SaveFileSafely use it
// alone; names match without regard to case, as on the disk.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using MemoryFiles = std::map<std::string, std::vector<uint8_t>, NoCaseLess>;
// nullptr goes back to the disk.
void ServeMemoryFiles(MemoryFiles* files);
// True when a set is served and the save went into it.
bool SaveToMemoryFile(const std::string& name, const void* data, size_t size);
