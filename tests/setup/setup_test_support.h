// Helpers of the set-up program's tests: a temporary working folder, scripted
// keys by name, and reading the cell grid.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// Every test in a fresh empty folder that is also the current directory, and
// a reset headless terminal with the text screen started.
class SetupTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path folder;
    std::filesystem::path previousFolder;
};

// Queues keys by their names in platform/keyboard/pc_keys.h ("Down", "s", "Esc").
void PushKeys(std::initializer_list<const char*> names);

// length characters of a screen from (column, row) on; screen defaults to the
// terminal's cells.
std::string ScreenText(int column, int row, int length, const uint8_t* screen = nullptr);
uint8_t CellAttribute(int column, int row, const uint8_t* screen = nullptr);
constexpr uint8_t Attribute(uint8_t foreground, uint8_t background) { return uint8_t(background << 4 | foreground); }

std::vector<uint8_t> FileBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
