// The lock shared by every program that saves one file, and the player's
// folder, on Windows: LockFileEx on a lock file, the roaming application data.
#include <cstdlib>
#include <windows.h>

#include "platform/files.h"
#include "platform/files/file_system.h"

namespace {

std::wstring WideName(const std::string& text) {
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

SharedFileLock::SharedFileLock(const std::string& name) {
    if (MemoryFilesServed()) return;
    path_ = LockFileFor(name);
    HANDLE file = CreateFileW(WideName(path_).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
}

SharedFileLock::~SharedFileLock() {
    // Closing releases the lock; the file stays, as another save may be waiting on it.
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}
