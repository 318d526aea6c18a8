// Reading files by name, from the disk or from a set served in memory.
#include <cerrno>
#include <strings.h>

#include "platform/files.h"
#include "platform/files/file_system.h"

namespace {

MemoryFiles* Served = nullptr;

std::FILE* OpenMemoryFile(const std::string& name) {
    auto found = Served->find(name);
    if (found == Served->end()) {
        errno = ENOENT;
        return nullptr;
    }
    return OpenMemoryStream(found->second);
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::FILE* OpenFileForReading(const std::string& name) {
    if (Served != nullptr) return OpenMemoryFile(name);
    // A file the player has made unreadable, or a folder, is not openable.
    std::string path = ResolveFileName(name);
    if (int denied = CheckAccess(path, R_OK)) {
        errno = denied;
        return nullptr;
    }
    return OpenExistingForReading(path);
}

void ServeMemoryFiles(MemoryFiles* files) { Served = files; }

bool SaveToMemoryFile(const std::string& name, const void* data, size_t size) {
    if (Served == nullptr) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    (*Served)[name].assign(bytes, bytes + size);
    return true;
}
