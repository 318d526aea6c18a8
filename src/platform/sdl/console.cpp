// Console text to standard output, printer bytes to PRINTER.OUT.
#include <cstdio>

#include "platform/journal/backend.h"
#include "platform/runtime/standard_output.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {
// The printer file is opened at the first byte and its handle kept for later ones; after a failed
// open, the next byte tries again.
FILE* Printer = nullptr;
}  // namespace

void ConsoleWrite(const char* text) { WriteStandardOutput(text, false); }

void ConsoleWriteLine(const char* text) { WriteStandardOutput(text, true); }

bool BackendPrinterWrite(uint8_t byte) {
    if (Printer == nullptr) Printer = std::fopen(ResolveFileName("PRINTER.OUT").c_str(), "ab");
    // Flushed after each byte, so a failed flush fails the write too.
    return Printer != nullptr && std::fputc(byte, Printer) != EOF && std::fflush(Printer) == 0;
}
