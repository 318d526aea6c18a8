// The window's trace (--trace FILE), without SDL's header for the main.
#pragma once
#include <string>

// Starts the trace; false with *error when the file cannot be made.
bool SdlTraceTo(const std::string& path, std::string* error);
// Adds the exit line and closes the trace; returns the exit code to use
// (TraceFailedExitCode when the trace could not be written).
int FinishSdlTrace(int code);
