// The two-step prompt for a level file and a slot, used by Load and Save.
#pragma once
#include <cstdint>
#include <string>

// Asks on the screen for the episode (keys 1..9) and the level number (digits,
// Backspace, Enter). name becomes "LEVEL<episode>.DAT"; number is the typed
// number, or 0 when the entry was empty or too large for 16 bits, so that the
// caller refuses it like any number outside 1..20.
void AskLevelSlot(std::string& name, int16_t& number);

// The rules of the prompt, apart from the screen and the keyboard.
bool IsEpisodeKey(uint8_t character);
// Appends a digit (up to the room of the prompt line), removes the last
// character on Backspace, ignores every other key.
void EditTypedNumber(std::string& typed, uint8_t character);
int16_t LevelNumberFromText(const std::string& typed);

// The prompt line holds this many numerals before its right end.
constexpr size_t MaxTypedDigits = 27;
