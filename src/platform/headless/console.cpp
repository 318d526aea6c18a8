// Console and printer output, kept for the tests; the console is echoed to
// standard output as the program's text screen.
#include <cstdio>

#include "platform/journal/backend.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/trace.h"

namespace {
std::string ConsoleText;
std::vector<uint8_t> PrinterBytes;
}  // namespace

void ConsoleWrite(const char* text) {
    ConsoleText += text;
    std::fputs(text, stdout);
}

void ConsoleWriteLine(const char* text) {
    ConsoleWrite(text);
    ConsoleWrite("\n");
}

bool BackendPrinterWrite(uint8_t byte) {
    PrinterBytes.push_back(byte);
    TraceEvent("print", "byte=" + std::to_string(byte));
    return true;
}

const std::string& HeadlessConsoleText() { return ConsoleText; }

const std::vector<uint8_t>& HeadlessPrinterBytes() { return PrinterBytes; }

void ResetHeadlessConsole() {
    ConsoleText.clear();
    PrinterBytes.clear();
}
