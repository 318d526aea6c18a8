/*
 * Decides for each file name whether it belongs to the game folder or to one of the player's own
 * folders. The pair in Chosen steers this for reading and saving alike, through FolderFor, and an
 * empty folder stands for the game folder. Until ChoosePlayerFolders or UsePlayerFolders sets the
 * pair, both are empty and names resolve in the current folder.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <filesystem>
#include <strings.h>

#include "platform/files.h"

namespace {

PlayerFolders Chosen;

constexpr const char* ConfigurationFiles[] = {"KELDORAN.CFG", "KELDORAN.INI"};

// With the variable at "/srv/d" the result is "/srv/d/keldoran". The Windows branch below makes no
// call to this, hence the attribute.
[[maybe_unused]] std::string FromEnvironment(const char* variable, const char* homeDefault) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return std::string(value) + "/keldoran";
    const char* home = std::getenv("HOME");
    // An empty HOME counts as missing, or the path would start at the root of the disk.
    if (home == nullptr || home[0] == '\0') return "";
    return std::string(home) + "/" + homeDefault + "/keldoran";
}

// The player's folder for a bare name; "" for the game folder. A file of the
// game folder that the player may write (a link an administrator set up to a
// shared table) stays the one file for reading and saving.
const std::string& FolderFor(const std::string& name) {
    // Static because a reference to it is returned.
    static const std::string gameFolder;
    // A missing file fails the access check too, so a new file goes on to the player's folders.
    if (name.find('/') != std::string::npos || CheckAccess(ResolveFileName(name), W_OK) == 0) return gameFolder;
    for (const char* configuration : ConfigurationFiles)
        if (strcasecmp(name.c_str(), configuration) == 0) return Chosen.config;
    return Chosen.data;
}

}  // namespace

PlayerFolders PlayerFoldersFromEnvironment() {
#ifdef _WIN32
    // Windows keeps a player's files of every kind under %APPDATA%.
    const char* appData = std::getenv("APPDATA");
    std::string folder = appData != nullptr && appData[0] != '\0' ? std::string(appData) + "\\Keldoran" : "";
    return {folder, folder};
#else
    return {FromEnvironment("XDG_DATA_HOME", ".local/share"), FromEnvironment("XDG_CONFIG_HOME", ".config")};
#endif
}

void ChoosePlayerFolders() {
    UsePlayerFolders(CheckAccess(".", W_OK) == 0 ? PlayerFolders{} : PlayerFoldersFromEnvironment());
}

void UsePlayerFolders(const PlayerFolders& folders) { Chosen = folders; }

std::string PathForReading(const std::string& name) {
    const std::string& folder = FolderFor(name);
    if (!folder.empty()) {
        std::string own = ResolveFileName(folder + "/" + name);
        std::error_code error;
        // The link itself is looked at, not its target: a dangling link in the player's folder
        // still counts as there and is not passed over for the game folder's copy.
        if (std::filesystem::symlink_status(FromUtf8(own), error).type() != std::filesystem::file_type::not_found)
            return own;
    }
    return ResolveFileName(name);
}

std::string PathForSaving(const std::string& name) {
    const std::string& folder = FolderFor(name);
    if (folder.empty()) return ResolveFileName(name);
    std::error_code ignored;
    std::filesystem::create_directories(FromUtf8(folder), ignored);
    return ResolveFileName(folder + "/" + name);
}

std::string PlayerDataFolder() {
    std::string folder = PlayerFoldersFromEnvironment().data;
    std::error_code error;
    if (folder.empty()) return "";
    std::filesystem::create_directories(FromUtf8(folder), error);
    // create_directories also returns false for a folder that already exists, so the outcome is
    // judged by whether a directory is there now.
    return std::filesystem::is_directory(FromUtf8(folder), error) ? folder : "";
}
