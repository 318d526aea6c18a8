/*
 * Writes console text through stdio and flushes after each call.
 */
#include "platform/runtime/standard_output.h"

#include <cstdio>

void WriteStandardOutput(const char* text, bool lineEnd) {
    std::fputs(text, stdout);
    if (lineEnd) std::fputc('\n', stdout);
    std::fflush(stdout);
}
