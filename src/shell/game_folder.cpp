#include "shell/game_folder.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "services/program_end.h"

namespace {

constexpr const char* FirstDataFile = "SPRITES.AFP";

}  // namespace

void FindGameFolder() {
    if (EnterGameDataFolder()) return;
    std::error_code error;
    std::string current = Utf8(std::filesystem::current_path(error));
    std::string program = ProgramFolder();
    std::string where = current + (program.empty() || program == current ? "" : " nor in " + program);
    std::string message = "The game's files are missing: " + std::string(FirstDataFile) +
                          " and the other pictures and sounds are not in " + where + ".";
    ConsoleWriteLine(message.c_str());
    EndProgram(ENOENT);
}
