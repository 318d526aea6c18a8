// Events of the run for the headless trace (no-op in the SDL backend).
// Format of a trace line: "<seconds with 3 decimals> <event> <fields>".
#pragma once
#include <string>

// fields: space-separated key=value pairs, may be empty.
void TraceEvent(const char* event, const std::string& fields = std::string());
