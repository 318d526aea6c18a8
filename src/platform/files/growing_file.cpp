// A file written as it grows, on the disk or in the served set.
#include <cerrno>

#include "platform/files.h"
#include "platform/files/served_files.h"

namespace {
// A failed stdio call may leave errno at 0, which callers would take for success; the methods
// below clear errno first so that no older error is told.
int ErrorOr(int fallback) { return errno != 0 ? errno : fallback; }
}  // namespace

int GrowingFile::Create(const std::string& path) {
    Close();
    path_ = path;
    if (MemoryFilesServed()) {
        // The choice holds until Close, so later appends go where Create began.
        inMemory_ = true;
        return CreateMemoryFile(path);
    }
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    return file_ == nullptr ? ErrorOr(EIO) : 0;
}

int GrowingFile::Append(const void* data, size_t size) {
    if (inMemory_) return AppendToMemoryFile(path_, data, size);
    if (file_ == nullptr) return EBADF;
    errno = 0;
    return std::fwrite(data, 1, size, file_) == size ? 0 : ErrorOr(EIO);
}

int GrowingFile::Flush() {
    if (inMemory_) return SyncMemoryFile();
    if (file_ == nullptr) return EBADF;
    errno = 0;
    return std::fflush(file_) == 0 ? 0 : ErrorOr(EIO);
}

int GrowingFile::Close() {
    inMemory_ = false;
    if (file_ == nullptr) return 0;
    errno = 0;
    int error = std::fclose(file_) == 0 ? 0 : ErrorOr(EIO);
    // fclose gives up the stream even when it fails, so a second Close does nothing and returns 0.
    file_ = nullptr;
    return error;
}
