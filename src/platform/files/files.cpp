// DOS-style file names and safe writes.
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/file_hooks.h"
#include "platform/trace.h"

namespace {

constexpr char TemporaryTag[] = ".keldoran-save-";
constexpr size_t TemporaryRandomChars = 6;  // mkstemp's XXXXXX
constexpr int MaxLinkHops = 40;

// Splits "dir/base" into "dir/" (empty for a bare name) and "base".
void SplitName(const std::string& name, std::string* directory, std::string* base) {
    size_t slash = name.rfind('/');
    *directory = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    *base = slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string DirectoryOf(const std::string& name) {
    std::string directory, base;
    SplitName(name, &directory, &base);
    return directory.empty() ? "." : directory;
}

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

int Save(const std::string& name, const void* data, size_t size) {
    std::string target = ResolveFileName(name);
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

void TraceWrite(const std::string& name, const char* field, long long value) {
    TraceEvent("write", "file=" + name + " " + field + "=" + std::to_string(value));
}

}  // namespace

std::string ResolveFileName(const std::string& name) {
    if (name.empty()) return name;
    std::string directory, base;
    SplitName(name, &directory, &base);
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return name;
    // Of several entries that differ only in case, the smallest name wins
    // whatever spelling was asked for, so a reader and a writer that spell the
    // name differently still meet at one file.
    std::string best;
    while (dirent* item = readdir(dir)) {
        if (strcasecmp(item->d_name, base.c_str()) == 0 && (best.empty() || best > item->d_name)) best = item->d_name;
    }
    closedir(dir);
    return best.empty() ? name : directory + best;
}

int CheckAccess(const std::string& path, int how) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return errno;
    mode_t anyone = how == W_OK ? 0222 : 0444;
    if ((info.st_mode & anyone) == 0 || access(path.c_str(), how) != 0) return EACCES;
    return 0;
}

int SaveFileUnjournaled(const std::string& name, const void* data, size_t size) {
    return SaveToMemoryFile(name, data, size) ? 0 : Save(name, data, size);
}

int SaveFileSafely(const std::string& name, const void* data, size_t size) {
    FileSaveHook hook = SaveHookInUse();
    std::string saved = name;  // a replay's save is the recorded one
    int error = hook != nullptr ? hook(name, data, size, &saved) : SaveFileUnjournaled(name, data, size);
    if (error != 0) {
        TraceWrite(saved, "error", error);
        return error;
    }
    TraceWrite(saved, "bytes", static_cast<long long>(size));
    return 0;
}

std::string ProgramFolder() {
    std::string path(PATH_MAX, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return "";
    path.resize(size_t(length));
    return path.substr(0, path.rfind('/'));
}
