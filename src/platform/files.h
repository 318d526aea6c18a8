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
// when none matches. Reading and writing use it alike. While files are served
// in memory, the served file's name.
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
// in-memory file; nullptr with errno set when there is none. Only a regular
// file is openable: a folder gives EISDIR, a FIFO, device or socket ENODEV,
// without waiting for a writer. Every loader reads through here, and a
// journal records or replays it.
std::FILE* OpenFileForReading(const std::string& name, FileOrigin origin = FileOrigin::Game);

// The same and the safe save without the journal (it reads and saves through them).
std::FILE* OpenFileUnjournaled(const std::string& name);
int SaveFileUnjournaled(const std::string& name, const void* data, size_t size);
// The safe save of a file that is no part of the game's journal (the
// player's settings), traced as SaveFileSafely traces: the browser keeps
// every file traced as written.
int SaveFileOutsideJournal(const std::string& name, const void* data, size_t size);

// A read-only stream over bytes that it keeps.
std::FILE* OpenBytesAsFile(std::vector<uint8_t> bytes);

// The session journal's way in: while set, reads and saves go through these.
using FileOpenHook = std::FILE* (*)(const std::string& name, FileOrigin origin);
// A save hook may tell under which name the file was saved (*savedAs).
using FileSaveHook = int (*)(const std::string& name, const void* data, size_t size, std::string* savedAs);
void SetFileHooks(FileOpenHook open, FileSaveHook save);

// The whole file that OpenFileForReading opens into *bytes: 0, its errno-style
// refusal, EIO for a read error, or EFBIG when it holds more than maxBytes
// (nothing more is read, so a huge file costs no more than maxBytes).
int ReadWholeFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>* bytes);

// Held around a read-change-write of a file that several programs save (two
// games sharing KELDORAN.HSC, two editors saving levels of one episode): the
// second waits until the first has saved, then reads what it saved. It is an
// exclusive flock on a hidden lock file beside the target, named from the
// target's name in lower case so that every spelling meets at one lock, and
// removed by its holder. Where
// no lock file can be made (a read-only folder, files served in memory) the
// save goes ahead unlocked.
class SharedFileLock {
  public:
    explicit SharedFileLock(const std::string& name);
    ~SharedFileLock();
    SharedFileLock(const SharedFileLock&) = delete;
    SharedFileLock& operator=(const SharedFileLock&) = delete;

  private:
    std::string path_;
    intptr_t handle_ = -1;  // the system's handle of the open lock file
};

// The player's own folder for files the game folder cannot take (a copy of a
// level that could not be saved): $XDG_DATA_HOME/keldoran, or
// ~/.local/share/keldoran (%APPDATA%\Keldoran on Windows), made when missing. "" when there is none.
std::string PlayerDataFolder();

// Files held in memory, for fuzz targets and tests that must not touch the
// disk. While a set is served, OpenFileForReading and SaveFileSafely use it
// alone; names match without regard to case, as on the disk. A file is read
// in place: the set keeps it while a stream is open on it.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using MemoryFiles = std::map<std::string, std::vector<uint8_t>, NoCaseLess>;
// nullptr goes back to the disk.
void ServeMemoryFiles(MemoryFiles* files);
bool MemoryFilesServed();
// A save into the served set, step by step as on the disk: the data written
// in blocks to a temporary entry, synced, renamed over name. Returns 0 or the
// error of a failed step (the temporary is then removed).
int SaveToMemoryFile(const std::string& name, const void* data, size_t size);

// A file written as it grows (a recording), whole up to its last append:
// created empty, appended to, flushed to the system now and then. Into the
// served set when one is served, where each block of MemoryWriteBlock bytes
// appended is a write step and each flush a sync step of the injected faults.
// Calls return 0 or an errno-style error.
class GrowingFile {
  public:
    GrowingFile() = default;
    ~GrowingFile() { Close(); }
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;

    int Create(const std::string& path);
    int Append(const void* data, size_t size);
    int Flush();
    int Close();
    bool IsOpen() const { return file_ != nullptr || inMemory_; }

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool inMemory_ = false;
};

// Faults for the tests of every save, as SQLite's tests inject them: the nth
// step of the kind (counted from 1 over all saves into the served set) fails
// with error, or, with stop, the program stops there as a killed one would,
// by throwing SaveStopped, leaving whatever it had written.
enum class SaveStep { Write, Sync, Rename };
struct SaveFault {
    SaveStep step;
    int nth;
    int error;
    bool stop;
};
struct SaveStopped {};
// nullptr: no fault. The counts start again at every call.
void InjectSaveFault(const SaveFault* fault);
// The steps of each kind taken since InjectSaveFault.
int SaveStepsTaken(SaveStep step);
// The bytes of one write step.
constexpr size_t MemoryWriteBlock = 512;
// The folder that holds the running program file ("" when the system does not tell).
std::string ProgramFolder();
