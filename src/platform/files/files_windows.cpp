// The file layer on Windows: UTF-8 names as the system's wide ones, safe
// saves through a temporary file that no one else may open (the lock: a
// leftover that can be deleted has no live writer), flushed and moved over
// the target with MoveFileEx.
#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <windows.h>

#include "platform/files.h"
#include "platform/files/file_system.h"

const char PathSeparators[] = "/\\";

namespace {

constexpr char TemporaryTag[] = ".keldoran-save-";
constexpr size_t TemporaryRandomChars = 6;
constexpr int TemporaryAttempts = 16;

std::wstring Wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const wchar_t* wide) {
    int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return std::string();
    std::string text(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    text.resize(size_t(length - 1));
    return text;
}

int ErrnoFor(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    default: return EIO;
    }
}

int LastErrno() { return ErrnoFor(GetLastError()); }

std::string TemporaryPrefix(const std::string& base) { return "." + base + TemporaryTag; }

int WriteAll(HANDLE file, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : DWORD(size), written = 0;
        if (!WriteFile(file, bytes, chunk, &written, nullptr)) return LastErrno();
        bytes += written;
        size -= written;
    }
    return 0;
}

// Leftovers of killed saves of base: one that a live save still holds open
// cannot be deleted, and stays.
void RemoveStaleTemporaries(const std::string& directory, const std::string& base) {
    std::string prefix = TemporaryPrefix(base);
    for (const std::string& entry : FolderEntries(directory)) {
        if (entry.size() == prefix.size() + TemporaryRandomChars && entry.compare(0, prefix.size(), prefix) == 0)
            DeleteFileW(Wide(directory + entry).c_str());
    }
}

// A new temporary file beside target that no one else may open.
HANDLE CreateTemporary(const std::string& directory, const std::string& base, std::string* temporary) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned counter = 0;
    for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        unsigned seed = unsigned(GetTickCount64()) * 2654435761u ^ GetCurrentProcessId() * 40503u ^ ++counter * 97u;
        std::string random;
        for (size_t i = 0; i < TemporaryRandomChars; ++i, seed /= 36) random += Letters[seed % 36];
        *temporary = directory + TemporaryPrefix(base) + random;
        HANDLE file = CreateFileW(Wide(*temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// For a folder that takes no new file: the old contents are overwritten, the
// rest cut off, and all of it flushed before success is told.
int WriteInPlace(const std::string& target, const void* data, size_t size) {
    HANDLE file = CreateFileW(Wide(target).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastErrno();
    int error = WriteAll(file, data, size);
    if (error == 0 && !SetEndOfFile(file)) error = LastErrno();
    if (error == 0 && !FlushFileBuffers(file)) error = LastErrno();
    CloseHandle(file);
    return error;
}

}  // namespace

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    std::string pattern = (folder.empty() ? std::string(".\\") : folder) + "*";
    HANDLE search = FindFirstFileW(Wide(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(Utf8(found.cFileName));
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

int SaveReplacing(const std::string& target, const void* data, size_t size) {
    std::string directory, base;
    SplitName(target, &directory, &base);
    RemoveStaleTemporaries(directory, base);
    DWORD attributes = GetFileAttributesW(Wide(target).c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return EACCES;
    std::string temporary;
    HANDLE file = CreateTemporary(directory, base, &temporary);
    if (file == INVALID_HANDLE_VALUE) {
        int error = LastErrno();
        return exists && error == EACCES ? WriteInPlace(target, data, size) : error;
    }
    int error = WriteAll(file, data, size);
    if (error == 0 && !FlushFileBuffers(file)) error = LastErrno();
    CloseHandle(file);
    if (error == 0 &&
        !MoveFileExW(Wide(temporary).c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = LastErrno();
    if (error != 0) DeleteFileW(Wide(temporary).c_str());
    return error;
}

std::FILE* OpenExistingForReading(const std::string& path) {
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return nullptr;
    }
    return _wfopen(Wide(path).c_str(), L"rb");
}

// A file in the temporary folder that goes away when closed, holding a copy.
std::FILE* OpenMemoryStream(std::vector<uint8_t> bytes) {
    wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"kld", 0, name) == 0) {
        errno = LastErrno();
        return nullptr;
    }
    std::FILE* file = _wfopen(name, L"w+bD");
    if (file == nullptr) return nullptr;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fclose(file);
        errno = ENOSPC;
        return nullptr;
    }
    std::rewind(file);
    return file;
}

std::FILE* OpenMemoryView(const std::vector<uint8_t>* bytes) { return OpenMemoryStream(*bytes); }

// Windows keeps no write bits: a read-only file (or a missing one) is what
// refuses. Folders take writes unless the system says otherwise when saving.
int CheckAccess(const std::string& path, int how) {
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrno();
    if (how == W_OK && (attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return EACCES;
    return 0;
}

std::string ProgramFolder() {
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0 || length >= path.size()) return "";
    path.resize(length);
    std::string utf8 = Utf8(path.c_str());
    return utf8.substr(0, utf8.find_last_of(PathSeparators));
}
