// The lock shared by every program that saves one file, and the player's
// folder, on POSIX systems: flock on a lock file, XDG's data folder.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/files/file_system.h"

namespace {

// A regular file only: a FIFO or device put there must not block or lock up the save.
int OpenLockFile(const std::string& path) {
    int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(path.c_str(), flags | O_CREAT, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

SharedFileLock::SharedFileLock(const std::string& name) {
    if (MemoryFilesServed()) return;
    path_ = LockFileFor(name);
    // The holder removes the lock file when done, so a lock taken on a file
    // that is no longer the one at the path is taken again on the new one.
    for (;;) {
        int fd = OpenLockFile(path_);
        if (fd < 0) return;
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
        struct stat held, current;
        if (fstat(fd, &held) == 0 && lstat(path_.c_str(), &current) == 0 && held.st_dev == current.st_dev &&
            held.st_ino == current.st_ino) {
            handle_ = fd;
            return;
        }
        close(fd);
    }
}

SharedFileLock::~SharedFileLock() {
    if (handle_ < 0) return;
    unlink(path_.c_str());  // no leftover beside the player's file
    close(int(handle_));    // closing releases the lock
}
