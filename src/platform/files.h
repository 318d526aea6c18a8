// File names as on DOS: matched without regard to letter case in the current
// directory, and files that a user would miss written safely.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>  // R_OK, W_OK

// The name of the existing directory entry that matches name without regard
// to case (of several, the smallest, whatever the case of name); name itself
// when none matches. Reading and writing use it alike.
std::string ResolveFileName(const std::string& name);

// 0 when path may be read (how = R_OK) or written (W_OK), else an errno-style
// number. The mode bits are honoured even for root: they say what the player wants.
int CheckAccess(const std::string& path, int how);

// Saves data as name (resolved, and through a symbolic link to its target):
// written to a locked ".NAME.keldoran-save-XXXXXX" beside the target and
// renamed over it, so a failure leaves the old file intact; leftovers of killed
// saves of the same file are removed first. A file that may not be written is
// refused with EACCES; in a folder that takes no new file an existing writable
// file is overwritten in place. Traces "write file=NAME bytes=N" or "error=E".
// Returns 0 on success or an errno-style error number.
int SaveFileSafely(const std::string& name, const void* data, size_t size);

// What a file is to the session journal, which records a game file's
// contents and a shipped picture's or sound's digest only.
enum class FileOrigin : uint8_t { Game, Shipped };

// Opens for reading the file that ResolveFileName picks, or the served
// in-memory file; nullptr with errno set when there is none. Every loader
// reads through here, and a journal records or replays it.
std::FILE* OpenFileForReading(const std::string& name, FileOrigin origin = FileOrigin::Game);

// The same and the safe save without the journal (it reads and saves through them).
std::FILE* OpenFileUnjournaled(const std::string& name);
int SaveFileUnjournaled(const std::string& name, const void* data, size_t size);

// A read-only stream over bytes that it keeps.
std::FILE* OpenBytesAsFile(std::vector<uint8_t> bytes);

// The session journal's way in: while set, reads and saves go through these.
using FileOpenHook = std::FILE* (*)(const std::string& name, FileOrigin origin);
// A save hook may tell under which name the file was saved (*savedAs).
using FileSaveHook = int (*)(const std::string& name, const void* data, size_t size, std::string* savedAs);
void SetFileHooks(FileOpenHook open, FileSaveHook save);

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
// The folder that holds the running program file ("" when the system does not tell).
std::string ProgramFolder();
