// DOS-style file names and safe writes.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/trace.h"

namespace {

// Splits "dir/base" into "dir/" (empty for a bare name) and "base".
void SplitName(const std::string& name, std::string* directory, std::string* base) {
    size_t slash = name.rfind('/');
    *directory = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    *base = slash == std::string::npos ? name : name.substr(slash + 1);
}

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

void TraceWrite(const std::string& name, const char* field, long long value) {
    TraceEvent("write", "file=" + name + " " + field + "=" + std::to_string(value));
}

}  // namespace

std::string ResolveFileName(const std::string& name) {
    struct stat entry;
    if (name.empty() || lstat(name.c_str(), &entry) == 0) return name;
    std::string directory, base;
    SplitName(name, &directory, &base);
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return name;
    // Of several entries that differ only in case, the smallest name wins, so
    // the choice does not depend on the order the directory lists them in.
    std::string best;
    while (dirent* item = readdir(dir)) {
        if (strcasecmp(item->d_name, base.c_str()) == 0 && (best.empty() || best > item->d_name))
            best = item->d_name;
    }
    closedir(dir);
    return best.empty() ? name : directory + best;
}

int SaveFileSafely(const std::string& name, const void* data, size_t size) {
    if (SaveToMemoryFile(name, data, size)) return 0;
    std::string target = ResolveFileName(name);
    std::string directory, base;
    SplitName(target, &directory, &base);
    std::string temporary = directory + "." + base + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        int error = errno;
        TraceWrite(name, "error", error);
        return error;
    }
    int error = WriteAll(fd, data, size);
    if (error == 0 && fchmod(fd, ModeFor(target)) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        TraceWrite(name, "error", error);
        return error;
    }
    // The rename itself must reach the disk too, or a crash could bring back the old file.
    int dirFd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    TraceWrite(name, "bytes", static_cast<long long>(size));
    return 0;
}
