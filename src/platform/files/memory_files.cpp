// Reading files by name, from the disk or from a set served in memory.
#include <algorithm>
#include <cerrno>
#include <strings.h>

#include "platform/files.h"
#include "platform/files/file_hooks.h"
#include "platform/files/file_system.h"
#include "platform/files/served_files.h"
#include "platform/folders.h"

namespace {

MemoryFiles* Served = nullptr;
FileOpenHook OpenHook = nullptr;
FileSaveHook SaveHook = nullptr;

SaveFault Fault;
bool FaultSet = false;
// Indexed by the SaveStep value; steps are counted with or without a fault set.
int StepsTaken[3] = {};

// Counts the step; 0, or the injected fault's error (or its stop).
int TakeStep(SaveStep step) {
    int taken = ++StepsTaken[int(step)];
    // The nth step of its kind is hit once, counting from 1: with nth 3 the first two pass, the
    // third fails and the fourth passes again.
    if (!FaultSet || Fault.step != step || Fault.nth != taken) return 0;
    // The throw leaves SaveToMemoryFile before its erase, so the temporary stays in the set, as
    // after a killed save.
    if (Fault.stop) throw SaveStopped{};
    return Fault.error;
}

std::FILE* OpenMemoryFile(const std::string& name) {
    auto found = Served->find(name);
    if (found == Served->end()) {
        errno = ENOENT;
        return nullptr;
    }
    return OpenMemoryView(&found->second);
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    // Names that differ only in case are less in neither order, so an ordered set takes them as
    // one key.
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::FILE* OpenFileForReading(const std::string& name, FileOrigin origin) {
    // A hook takes the place of the whole open; OpenFileUnjournaled does not come back through
    // here, so a hook can call it without recursion.
    return OpenHook != nullptr ? OpenHook(name, origin) : OpenFileUnjournaled(name);
}

std::FILE* OpenBytesAsFile(std::vector<uint8_t> bytes) { return OpenMemoryStream(std::move(bytes)); }

void SetFileHooks(FileOpenHook open, FileSaveHook save) {
    OpenHook = open;
    SaveHook = save;
}

FileSaveHook SaveHookInUse() { return SaveHook; }

std::FILE* OpenFileUnjournaled(const std::string& name) {
    if (Served != nullptr) return OpenMemoryFile(name);
    // A file the player has made unreadable, or a folder, is not openable.
    std::string path = PathForReading(name);
    if (int denied = CheckAccess(path, R_OK)) {
        errno = denied;
        return nullptr;
    }
    return OpenExistingForReading(path);
}

int ReadWholeFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>* bytes) {
    bytes->clear();
    std::FILE* file = OpenFileForReading(name);
    if (file == nullptr) return errno;
    uint8_t buffer[65536];
    size_t got;
    // Reading stops once the limit is passed, by less than one buffer more than needed. With
    // maxBytes 100000, a file of 200000 bytes stops at 131072 and gives EFBIG, while one of
    // exactly 100000 gets a further read of 0 bytes and succeeds. On an error bytes keeps what was
    // read.
    while (bytes->size() <= maxBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + got);
    int error = std::ferror(file) ? EIO : bytes->size() > maxBytes ? EFBIG : 0;
    std::fclose(file);
    return error;
}

// Only the pointer is kept, so the set must outlive its use here; null goes back to the disk.
void ServeMemoryFiles(MemoryFiles* files) { Served = files; }

bool MemoryFilesServed() { return Served != nullptr; }

// Follows the order of a save on disk: write a temporary, sync, rename. The target's old contents
// stay until every step has passed, and a returned error still removes the temporary.
int SaveToMemoryFile(const std::string& name, const void* data, size_t size) {
    const std::string temporary = "." + name + ".keldoran-save-000000";
    CreateMemoryFile(temporary);
    int error = AppendToMemoryFile(temporary, data, size);
    if (error == 0) error = TakeStep(SaveStep::Sync);
    if (error == 0) error = TakeStep(SaveStep::Rename);
    if (error == 0) (*Served)[name] = std::move((*Served)[temporary]);
    Served->erase(temporary);
    return error;
}

std::string ServedName(const std::string& name) {
    auto found = Served->find(name);
    return found != Served->end() ? found->first : name;
}

int CreateMemoryFile(const std::string& name) {
    if (Served == nullptr) return EBADF;
    (*Served)[name].clear();
    return 0;
}

int AppendToMemoryFile(const std::string& name, const void* data, size_t size) {
    if (Served == nullptr) return EBADF;
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t>& file = (*Served)[name];
    for (size_t at = 0; at < size; at += MemoryWriteBlock) {
        // The step comes before the insert, so a failed block adds nothing. Two full blocks and
        // one byte take three steps; if the second fails, the first block stays. A size of 0 takes
        // no step.
        if (int error = TakeStep(SaveStep::Write)) return error;
        file.insert(file.end(), bytes + at, bytes + std::min(size, at + MemoryWriteBlock));
    }
    return 0;
}

int SyncMemoryFile() { return TakeStep(SaveStep::Sync); }

void InjectSaveFault(const SaveFault* fault) {
    // The fault is copied, so the caller's need not live on. Counts restart even when null clears
    // it.
    if (fault != nullptr) Fault = *fault;
    FaultSet = fault != nullptr;
    for (int& taken : StepsTaken) taken = 0;
}

int SaveStepsTaken(SaveStep step) { return StepsTaken[int(step)]; }
