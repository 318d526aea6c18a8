// What every fuzz target shares: the in-memory files its loader reads, so a
// run never touches the disk, and the game's own data for what a target needs
// besides the fuzzed file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/files.h"
#include "platform/keyboard.h"

// The files served to the loaders; served from the first call on.
MemoryFiles& FuzzFiles();

// Puts the input into the served files under name.
void ServeInput(const std::string& name, const uint8_t* data, size_t size);

// Copies a file of the generated game folder into the served files, once,
// at start-up (the only disk read of a target).
void ServeGameFile(const std::string& name);
// Every file of the generated game folder, as ServeGameFile serves one.
void ServeGameFolder();
// Where that folder is.
const char* GameFolder();

// A fuzzed key from one byte: below 128 a character, from 128 on the
// extended key with scan code byte - 128.
inline Keystroke FuzzedKey(uint8_t byte) { return byte < 128 ? Keystroke{byte, 0} : Keystroke{0, uint8_t(byte - 128)}; }
