/*
 * Gives each set-up test a temporary folder of its own and a terminal held in memory, with helpers
 * to feed keys and look at cells and files. SetUp makes the folder current, so relative file names
 * land in it. Keys have to be queued with PushKeys before the program runs, and TearDown fails the
 * test if it asked for more.
 */
#include "setup_test_support.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/keyboard/pc_keys.h"
#include "platform/terminal/headless_terminal.h"
#include "platform/terminal/terminal.h"
#include "setup/text_screen.h"

void SetupTest::SetUp() {
    previousFolder = std::filesystem::current_path();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterized tests have a slash in their name, which would otherwise make a nested folder.
    for (char& c : name)
        if (c == '/') c = '_';
    folder = std::filesystem::temp_directory_path() / ("keldoran-setup-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    TerminalOpen();
    StartTextScreen();
}

void SetupTest::TearDown() {
    EXPECT_EQ(HeadlessTerminalMissingKeys(), 0) << "the program wanted more keys than the test gave";
    // Leaves the folder before deleting it, so the next test doesn't start in a current folder
    // that is gone.
    std::filesystem::current_path(previousFolder);
    std::filesystem::remove_all(folder);
}

void PushKeys(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        Keystroke key;
        std::string error;
        ASSERT_TRUE(KeystrokeForName(name, &key, &error)) << error;
        HeadlessTerminalPushKey(key);
    }
}

namespace {
// Columns and rows count from 1, and a cell is two bytes, character then attribute: column 2 of
// row 1 is at offset 2. A null screen means the live terminal.
const uint8_t* Cell(int column, int row, const uint8_t* screen) {
    return (screen ? screen : TerminalCells()) + ((row - 1) * TerminalColumns + column - 1) * 2;
}
}  // namespace

std::string ScreenText(int column, int row, int length, const uint8_t* screen) {
    std::string text;
    for (int i = 0; i < length; ++i) text += char(Cell(column + i, row, screen)[0]);
    return text;
}

uint8_t CellAttribute(int column, int row, const uint8_t* screen) { return Cell(column, row, screen)[1]; }

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
