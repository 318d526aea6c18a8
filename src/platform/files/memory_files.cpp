// Reading files by name, from the disk or from a set served in memory.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/files/file_hooks.h"

namespace {

MemoryFiles* Served = nullptr;
FileOpenHook OpenHook = nullptr;
FileSaveHook SaveHook = nullptr;

// A read-only stream over a served file that behaves as one on the disk:
// seeking past the end is allowed, and reads there give nothing.
struct MemoryStream {
    const std::vector<uint8_t>* bytes;
    off64_t position;
    std::vector<uint8_t> owned;  // OpenBytesAsFile's, which bytes points to
};

ssize_t ReadMemory(void* cookie, char* into, size_t size) {
    auto* stream = static_cast<MemoryStream*>(cookie);
    size_t length = stream->bytes->size();
    if (stream->position >= off64_t(length)) return 0;
    size_t count = std::min(size, length - size_t(stream->position));
    std::memcpy(into, stream->bytes->data() + stream->position, count);
    stream->position += off64_t(count);
    return ssize_t(count);
}

int SeekMemory(void* cookie, off64_t* offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(cookie);
    off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? stream->position : off64_t(stream->bytes->size());
    if (*offset < -base) {
        errno = EINVAL;
        return -1;
    }
    stream->position = base + *offset;
    *offset = stream->position;
    return 0;
}

int CloseMemory(void* cookie) {
    delete static_cast<MemoryStream*>(cookie);
    return 0;
}

std::FILE* OpenStream(MemoryStream* stream) {
    std::FILE* file = fopencookie(stream, "r", {ReadMemory, nullptr, SeekMemory, CloseMemory});
    if (file == nullptr) delete stream;
    return file;
}

std::FILE* OpenMemoryFile(const std::string& name) {
    auto found = Served->find(name);
    if (found == Served->end()) {
        errno = ENOENT;
        return nullptr;
    }
    return OpenStream(new MemoryStream{&found->second, 0, {}});
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::FILE* OpenFileForReading(const std::string& name, FileOrigin origin) {
    return OpenHook != nullptr ? OpenHook(name, origin) : OpenFileUnjournaled(name);
}

std::FILE* OpenBytesAsFile(std::vector<uint8_t> bytes) {
    auto* stream = new MemoryStream{nullptr, 0, std::move(bytes)};
    stream->bytes = &stream->owned;
    return OpenStream(stream);
}

void SetFileHooks(FileOpenHook open, FileSaveHook save) {
    OpenHook = open;
    SaveHook = save;
}

FileSaveHook SaveHookInUse() { return SaveHook; }

std::FILE* OpenFileUnjournaled(const std::string& name) {
    if (Served != nullptr) return OpenMemoryFile(name);
    // A file the player has made unreadable, or a folder, is not openable.
    std::string path = ResolveFileName(name);
    if (int denied = CheckAccess(path, R_OK)) {
        errno = denied;
        return nullptr;
    }
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return nullptr;
    }
    return std::fopen(path.c_str(), "rb");
}

void ServeMemoryFiles(MemoryFiles* files) { Served = files; }

bool SaveToMemoryFile(const std::string& name, const void* data, size_t size) {
    if (Served == nullptr) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    (*Served)[name].assign(bytes, bytes + size);
    return true;
}
