// The game folder in the page's file system: /game holds the packed data
// (/data) with the files saved on earlier visits (/saved, kept in the
// browser's IndexedDB) laid over it. A file the game saves is copied to
// /saved and written to IndexedDB in one transaction, so a closed tab keeps
// either the old file or the new one.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <emscripten.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files.h"
#include "platform/web/internal.h"

extern "C" void WebStorageSave();  // web_storage.js: /saved to IndexedDB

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
    if (Unsaved.empty()) return;
    for (const std::string& name : Unsaved) {
        std::string base = name.substr(name.rfind('/') + 1);
        if (!CopyFile(name, std::string(SavedFolder) + "/" + base))
            std::fprintf(stderr, "Cannot keep %s for the next visit: %s\n", base.c_str(), std::strerror(errno));
    }
    Unsaved.clear();
    WebStorageSave();
}
