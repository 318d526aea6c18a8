// The file layer on POSIX systems: safe saves through a locked temporary
// file and rename, folders read with dirent.
#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/files/file_system.h"

const char PathSeparators[] = "/";

namespace {

constexpr char TemporaryTag[] = ".keldoran-save-";
constexpr size_t TemporaryRandomChars = 6;  // mkstemp's XXXXXX
constexpr int MaxLinkHops = 40;

// The hidden temporary files of a save of base share this prefix.
std::string TemporaryPrefix(const std::string& base) { return "." + base + TemporaryTag; }

int WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

// A new file gets the permissions of the user's umask, a replaced one keeps its own.
mode_t ModeFor(const std::string& target) {
    struct stat old;
    if (stat(target.c_str(), &old) == 0) return old.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file a save replaces: for a symbolic link the file it finally points to,
// so that the link stays a link.
int FollowLinks(std::string* path) {
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat entry;
        if (lstat(path->c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return 0;
        std::string link(PATH_MAX, '\0');
        ssize_t length = readlink(path->c_str(), link.data(), link.size());
        if (length < 0) return errno;
        link.resize(size_t(length));
        if (link.empty() || link[0] != '/') {
            std::string directory, base;
            SplitName(*path, &directory, &base);
            link = directory + link;
        }
        *path = link;
    }
    return ELOOP;
}

// Temporary files of earlier saves of base whose writer has gone (killed part
// way): a live writer holds a lock on its file until the rename.
void RemoveStaleTemporaries(const std::string& directory, const std::string& base) {
    std::string prefix = TemporaryPrefix(base);
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return;
    while (dirent* item = readdir(dir)) {
        std::string entry = item->d_name;
        if (entry.size() != prefix.size() + TemporaryRandomChars || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string path = directory + "/" + entry;
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(path.c_str());
        close(fd);
    }
    closedir(dir);
}

// A locked temporary file beside target, or -1 with errno set. A cleaner of
// another save may remove the file before it is locked; then try again.
int CreateTemporary(const std::string& target, std::string* temporary) {
    std::string directory, base;
    SplitName(target, &directory, &base);
    if (int denied = CheckAccess(DirectoryOf(target), W_OK)) {
        errno = denied;
        return -1;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        *temporary = directory + TemporaryPrefix(base) + std::string(TemporaryRandomChars, 'X');
        int fd = mkstemp(temporary->data());
        if (fd < 0) return -1;
        struct stat info;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
        close(fd);
    }
    errno = EAGAIN;
    return -1;
}

int ReplaceThroughTemporary(int fd, const std::string& temporary, const std::string& target, const void* data,
                            size_t size) {
    int error = WriteAll(fd, data, size);
    if (error == 0 && fchmod(fd, ModeFor(target)) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) unlink(temporary.c_str());
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return error;
    // The rename itself must reach the disk too, or a crash could bring back the old file.
    int dirFd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return 0;
}

// For a folder that takes no new file: the old contents are overwritten, the
// rest cut off, and all of it made to reach the disk before success is told.
int WriteInPlace(const std::string& target, const void* data, size_t size) {
    int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = WriteAll(fd, data, size);
    if (error == 0 && ftruncate(fd, off_t(size)) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

int SaveThroughLinks(std::string target, const void* data, size_t size) {
    if (int error = FollowLinks(&target)) return error;
    std::string directory, base;
    SplitName(target, &directory, &base);
    RemoveStaleTemporaries(DirectoryOf(target), base);
    struct stat old;
    bool exists = stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return EISDIR;
    if (exists) {
        if (int error = CheckAccess(target, W_OK)) return error;
    }
    std::string temporary;
    int fd = CreateTemporary(target, &temporary);
    if (fd >= 0) return ReplaceThroughTemporary(fd, temporary, target, data, size);
    int error = errno;
    if (exists && (error == EACCES || error == EPERM)) return WriteInPlace(target, data, size);
    return error;
}

struct MemoryStream {
    std::vector<uint8_t> kept;
    const std::vector<uint8_t>* bytes;  // &kept, or the caller's
    off64_t position;
    char buffer[1024];  // the stream's, so that opening one allocates once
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

std::FILE* OpenCookie(MemoryStream* stream) {
    std::FILE* file = fopencookie(stream, "r", {ReadMemory, nullptr, SeekMemory, CloseMemory});
    if (file == nullptr)
        delete stream;
    else
        setvbuf(file, stream->buffer, _IOFBF, sizeof stream->buffer);
    return file;
}

}  // namespace

std::FILE* OpenMemoryStream(std::vector<uint8_t> bytes) {
    auto* stream = new MemoryStream{std::move(bytes), nullptr, 0, {}};
    stream->bytes = &stream->kept;
    return OpenCookie(stream);
}

std::FILE* OpenMemoryView(const std::vector<uint8_t>* bytes) { return OpenCookie(new MemoryStream{{}, bytes, 0, {}}); }

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (dirent* item = readdir(dir)) names.push_back(item->d_name);
    closedir(dir);
    return names;
}

int SaveReplacing(const std::string& target, const void* data, size_t size) {
    return SaveThroughLinks(target, data, size);
}

std::FILE* OpenExistingForReading(const std::string& path) {
    // Opened without waiting, so that a FIFO without a writer is refused rather than waited for.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    int refusal = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : !S_ISREG(info.st_mode) ? ENODEV : 0;
    if (refusal == 0 && fcntl(fd, F_SETFL, 0) != 0) refusal = errno;
    std::FILE* file = refusal == 0 ? fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        if (refusal == 0) refusal = errno;
        close(fd);
        errno = refusal;
    }
    return file;
}

int CheckAccess(const std::string& path, int how) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return errno;
    mode_t anyone = how == W_OK ? 0222 : 0444;
    if ((info.st_mode & anyone) == 0 || access(path.c_str(), how) != 0) return EACCES;
    return 0;
}

std::string ProgramFolder() {
    std::string path(PATH_MAX, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return "";
    path.resize(size_t(length));
    return path.substr(0, path.rfind('/'));
}
