// What the file layer needs of the operating system, one file per system
// (files_posix.cpp, files_windows.cpp). Names are UTF-8 everywhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The characters that end a folder's part of a path.
extern const char PathSeparators[];

// Splits "dir/base" into "dir/" (empty for a bare name) and "base".
void SplitName(const std::string& name, std::string* directory, std::string* base);
// The folder part of name, "." for a bare name.
std::string DirectoryOf(const std::string& name);

// The names in folder ("" for the current one); empty when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);

// Writes data as target (already resolved) so that a failure leaves the old
// file intact. Returns 0 or an errno-style number.
int SaveReplacing(const std::string& target, const void* data, size_t size);

// Opens path for reading in binary; nullptr with errno set (EISDIR for a folder).
std::FILE* OpenExistingForReading(const std::string& path);

// A read-only stream over bytes (which outlive it) that behaves as a file on
// the disk: seeking past the end is allowed, and reads there give nothing.
std::FILE* OpenMemoryStream(const std::vector<uint8_t>& bytes);
