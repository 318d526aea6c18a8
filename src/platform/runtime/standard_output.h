// Console text to standard output, for the backends without a trace of it.
#pragma once

// Writes text, with a line end when lineEnd, and flushes at once.
void WriteStandardOutput(const char* text, bool lineEnd);
