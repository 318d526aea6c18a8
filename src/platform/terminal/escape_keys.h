// What an Esc from the terminal stands for, told from the codes that came
// with it. Terminals send keys they have no single code for as sequences
// starting with Esc; a sequence the terminal description does not know
// reaches the program as an Esc followed by its other bytes.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The codes read after an Esc: longer than any key's sequence.
constexpr size_t MaxEscapeCodes = 32;

// following: the codes getch() had ready at once after the Esc (bytes, or
// curses key codes above 255). Sets *name to the key name for
// KeystrokeForName: "Esc" for a lone Esc, "Alt+c" for Esc and a printable
// character, empty for anything else (an unknown sequence, Alt with a key
// that has no such meaning). Returns how many codes of following belong to
// the key; the rest are keys of their own.
size_t DecodeEscape(const std::vector<int>& following, std::string* name);
