// Small game files that the shell's end-to-end tests write: a sheet whose
// letters are solid white, a menu picture that shows the player-count
// segments as blocks, and their palettes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t FontColour = 250;  // every letter and numeral of the sheet
constexpr int SegmentBlockY = 150;   // the menu picture's segment blocks
int SegmentBlockX(int entry);        // entry 33..39
constexpr int CycledBlockX = 100;    // a block of entry 24, at SegmentBlockY

void WriteShellFiles(const std::string& folder);

// What the console shows before the first message of the start-up.
const std::string& BannerText();

// A script that skips the intro with Esc and waits until the menu is built.
const std::string& ToTheMenu();

// Whether a screenshot pixel shows a colour of at least this much red and green.
bool IsBright(const std::vector<uint8_t>& pixel);
