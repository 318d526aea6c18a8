/*
 * Recognises a data folder by the extensions of the regular files directly in it, and makes one
 * the process's current folder. The player's folders are chosen last, because that choice tests
 * whether "." may be written.
 */
#include "platform/folders.h"

#include <filesystem>
#include <strings.h>

#include "platform/files.h"

namespace {

constexpr const char* DataExtensions[] = {".AFP", ".PAL", ".AFS", ".AFM"};

bool IsDataFile(const std::string& name) {
    for (const char* extension : DataExtensions) {
        size_t length = std::char_traits<char>::length(extension);
        // The size test keeps the offset from wrapping and refuses a bare ".PAL"; "a.pal" has 5
        // characters, so its tail is compared from offset 1.
        if (name.size() > length && strcasecmp(name.c_str() + name.size() - length, extension) == 0) return true;
    }
    return false;
}

}  // namespace

std::filesystem::path FromUtf8(const std::string& text) { return std::u8string(text.begin(), text.end()); }

std::string Utf8(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool HoldsGameData(const std::string& folder) {
    std::error_code error;
    // A folder that cannot be opened sets error and gives an empty walk, hence false.
    for (const auto& entry : std::filesystem::directory_iterator(FromUtf8(folder), error))
        if (IsDataFile(Utf8(entry.path().filename())) && entry.is_regular_file(error)) return true;
    return false;
}

std::string InstalledDataFolder() {
    std::string program = ProgramFolder();
    return program.empty() ? "" : program + "/" + KELDORAN_SHARED_FROM_PROGRAMS;
}

bool EnterGameDataFolder() {
    bool found = HoldsGameData(".");
    for (const std::string& candidate : {ProgramFolder(), InstalledDataFolder()}) {
        if (found) break;
        std::error_code error;
        if (!candidate.empty() && HoldsGameData(candidate)) {
            std::filesystem::current_path(FromUtf8(candidate), error);
            // A folder that holds data but cannot be entered leaves found false, so the next
            // candidate is tried.
            found = !error;
        }
    }
    if (found) ChoosePlayerFolders();
    return found;
}
