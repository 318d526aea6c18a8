// Events of the run for the trace: the headless runner's, the window's
// (--trace FILE; none otherwise) and the browser page's when it asks.
// Format of a trace line: "<seconds with 3 decimals> <event> <fields>".
#pragma once
#include <string>

// fields: space-separated key=value pairs, may be empty.
void TraceEvent(const char* event, const std::string& fields = std::string());
