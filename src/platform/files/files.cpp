// DOS-style file names and safe writes: what every system shares.
#include "platform/files.h"

#include <strings.h>

#include "platform/files/file_hooks.h"
#include "platform/files/file_system.h"
#include "platform/files/served_files.h"
#include "platform/folders.h"
#include "platform/trace.h"

namespace {

// Traces "write file=NAME bytes=N" or "error=E"; returns error.
int TraceWrite(const std::string& name, int error, size_t size) {
    TraceEvent("write",
               "file=" + name + (error != 0 ? " error=" + std::to_string(error) : " bytes=" + std::to_string(size)));
    return error;
}

}  // namespace

void SplitName(const std::string& name, std::string* directory, std::string* base) {
    size_t slash = name.find_last_of(PathSeparators);
    *directory = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    *base = slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string DirectoryOf(const std::string& name) {
    std::string directory, base;
    SplitName(name, &directory, &base);
    return directory.empty() ? "." : directory;
}

std::string ResolveFileName(const std::string& name) {
    if (name.empty()) return name;
    if (MemoryFilesServed()) return ServedName(name);
    std::string directory, base;
    SplitName(name, &directory, &base);
    // Of several entries that differ only in case, the smallest name wins
    // whatever spelling was asked for, so a reader and a writer that spell the
    // name differently still meet at one file.
    std::string best;
    for (const std::string& entry : FolderEntries(directory))
        if (strcasecmp(entry.c_str(), base.c_str()) == 0 && (best.empty() || best > entry)) best = entry;
    return best.empty() ? name : directory + best;
}

std::string LockFileFor(const std::string& name) {
    std::string directory, base;
    SplitName(PathForSaving(name), &directory, &base);
    for (char& c : base) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return directory + "." + base + ".keldoran-lock";
}

int SaveFileUnjournaled(const std::string& name, const void* data, size_t size) {
    return MemoryFilesServed() ? SaveToMemoryFile(name, data, size) : SaveReplacing(PathForSaving(name), data, size);
}

int SaveFileSafely(const std::string& name, const void* data, size_t size) {
    FileSaveHook hook = SaveHookInUse();
    std::string saved = name;  // a replay's save is the recorded one
    int error = hook != nullptr ? hook(name, data, size, &saved) : SaveFileUnjournaled(name, data, size);
    return TraceWrite(saved, error, size);
}

int SaveFileOutsideJournal(const std::string& name, const void* data, size_t size) {
    return TraceWrite(name, SaveFileUnjournaled(name, data, size), size);
}
