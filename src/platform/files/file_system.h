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

// The lock file of SharedFileLock for name: beside it, hidden, named from the
// name in lower case so that every spelling meets at one lock.
std::string LockFileFor(const std::string& name);

// The names in folder ("" for the current one); empty when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);

// Writes data as target (already resolved) so that a failure leaves the old
// file intact. Returns 0 or an errno-style number.
int SaveReplacing(const std::string& target, const void* data, size_t size);

// Opens path for reading in binary; nullptr with errno set (EISDIR for a folder).
std::FILE* OpenExistingForReading(const std::string& path);

// A read-only stream over bytes (it keeps its own copy) that behaves as a
// file on the disk: seeking past the end is allowed, and reads there give nothing.
std::FILE* OpenMemoryStream(std::vector<uint8_t> bytes);
// The same over bytes that the caller keeps alive and unchanged while the
// stream is open: read in place where the system allows it, else copied.
std::FILE* OpenMemoryView(const std::vector<uint8_t>* bytes);
