// The printer channel: raw bytes out. The SDL backend appends to the file
// "PRINTER.OUT" in the current directory; headless keeps the bytes in memory
// and traces them.
#pragma once
#include <cstdint>

// Sends one byte; false when the printer cannot take it.
bool PrinterWrite(uint8_t byte);
