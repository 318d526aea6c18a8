// The text console of the program before and after graphics mode.
#pragma once

// Writes text as it stands (no line end added) to the console.
void ConsoleWrite(const char* text);
// Writes text and a line end.
void ConsoleWriteLine(const char* text);
