// What both ends of a connection share: ENet started once per program, the
// lines they print, and ENet's view of a peer's round trip.
#pragma once
#include <cstdint>
#include <string>

// Starts ENet the first time; false with *error when it cannot start.
bool StartEnet(std::string* error);

// ENet's millisecond clock; differences of two readings wrap as unsigned.
uint32_t NetClockMs();

// Where the network layer reports what happens (who joined, who left, what
// was refused); the default, ReportToStderr, writes "keldoran: TEXT" to
// stderr. Tests collect.
using NetReporter = void (*)(const std::string& text, void* context);
void SetNetReporter(NetReporter reporter, void* context);
void ReportToStderr(const std::string& text, void* context = nullptr);
void NetReport(const std::string& text);
