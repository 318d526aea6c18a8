// The game folder in the page's file system: /game holds the packed data
// (/data) with the files saved on earlier visits (/saved, read from the
// browser's IndexedDB) laid over it. Each file the game saves is put into
// IndexedDB on its own, in one transaction, so a closed tab keeps either the
// old file or the new one, and no other file changes (web_storage.js).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <emscripten.h>
#include <set>
#include <strings.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files.h"
#include "platform/web/internal.h"

extern "C" void WebStorageKeep(const char* name, const char* bytes, int size);  // web_storage.js

namespace {

constexpr const char* DataFolder = "/data";
constexpr const char* SavedFolder = "/saved";
constexpr const char* GameFolder = "/game";

std::set<std::string> Unsaved;  // names in /game written since the last save to IndexedDB
bool Prepared = false;

bool ReadWholeFile(const std::string& path, std::vector<char>* bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    bytes->clear();
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->insert(bytes->end(), buffer, buffer + got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::vector<char> bytes;
    if (!ReadWholeFile(from, &bytes)) return false;
    FILE* file = std::fopen(to.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

void CopyFolder(const std::string& from, const std::string& to) {
    DIR* dir = opendir(from.c_str());
    if (dir == nullptr) return;
    while (dirent* item = readdir(dir)) {
        std::string source = from + "/" + item->d_name;
        struct stat entry;
        if (stat(source.c_str(), &entry) == 0 && S_ISREG(entry.st_mode)) CopyFile(source, to + "/" + item->d_name);
    }
    closedir(dir);
}

}  // namespace

void PrepareGameFolder() {
    mkdir(GameFolder, 0777);
    CopyFolder(DataFolder, GameFolder);
    CopyFolder(SavedFolder, GameFolder);
    chdir(GameFolder);
    Prepared = true;
}

void NoteSavedFile(const std::string& name) {
    if (Prepared) Unsaved.insert(ResolveFileName(name));
}

void ServeSavedFiles() {
    for (const std::string& name : Unsaved) {
        std::string base = name.substr(name.rfind('/') + 1);
        std::vector<char> bytes;
        if (ReadWholeFile(name, &bytes))
            WebStorageKeep(base.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        else
            std::fprintf(stderr, "Cannot keep %s for the next visit: %s\n", base.c_str(), std::strerror(errno));
    }
    Unsaved.clear();
}

// The page's import of one of the player's files (an episode's levels, the
// high scores) from an upload: saved as the game saves it. 0 or an errno
// number (EINVAL: not one of those files).
extern "C" EMSCRIPTEN_KEEPALIVE int KeldoranImportFile(const char* name, const char* bytes, int size) {
    constexpr int LargestFile = 1 << 20;
    bool levels = std::strlen(name) == 10 && strncasecmp(name, "level", 5) == 0 && name[5] >= '1' && name[5] <= '9' &&
                  strcasecmp(name + 6, ".dat") == 0;
    if (!levels && strcasecmp(name, "KELDORAN.HSC") != 0) return EINVAL;
    if (size < 0 || size > LargestFile) return EFBIG;
    int error = SaveFileSafely(ResolveFileName(name), bytes, static_cast<size_t>(size));
    ServeSavedFiles();
    return error;
}
