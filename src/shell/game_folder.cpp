/*
 * FindGameFolder looks for data files in the current folder and then in the program's folder, and
 * makes the latter current if the files are there. Paths pass between the helpers as UTF-8 strings
 * and become filesystem paths only for the system calls. If neither folder serves, it writes a
 * message and ends the program.
 */
#include "shell/game_folder.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <strings.h>

#include "platform/console.h"
#include "platform/files.h"
#include "services/program_end.h"

namespace {

// The kinds of file the game loads: pictures, palettes, samples, music.
constexpr const char* DataExtensions[] = {".AFP", ".PAL", ".AFS", ".AFM"};
// Only named in the message; the search accepts any file with a data extension.
constexpr const char* FirstDataFile = "SPRITES.AFP";

// Paths as UTF-8 and back: the system's own narrow encoding may not hold
// every letter of a folder's name (Windows).
std::string Utf8(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path FromUtf8(const std::string& text) { return std::u8string(text.begin(), text.end()); }

// Case is ignored, and something must stand before the extension: "sprites.afp" counts, ".PAL"
// alone does not.
bool IsDataFile(const std::string& name) {
    for (const char* extension : DataExtensions) {
        size_t length = std::char_traits<char>::length(extension);
        if (name.size() > length && strcasecmp(name.c_str() + name.size() - length, extension) == 0) return true;
    }
    return false;
}

bool HoldsGameData(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that cannot be opened yields no entries and so counts as one without data.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (IsDataFile(Utf8(entry.path().filename())) && entry.is_regular_file(error)) return true;
    return false;
}

}  // namespace

void FindGameFolder() {
    std::error_code error;
    std::string current = Utf8(std::filesystem::current_path(error));
    if (HoldsGameData(current.empty() ? "." : FromUtf8(current))) return;
    std::string program = ProgramFolder();
    if (!program.empty() && HoldsGameData(FromUtf8(program))) {
        std::filesystem::current_path(FromUtf8(program), error);
        if (!error) return;
    }
    // The program's folder is left out when unknown or when it is the current one, so that no
    // folder is named twice.
    std::string where = current + (program.empty() || program == current ? "" : " nor in " + program);
    std::string message = "The game's files are missing: " + std::string(FirstDataFile) +
                          " and the other pictures and sounds are not in " + where + ".";
    ConsoleWriteLine(message.c_str());
    EndProgram(ENOENT);
}
