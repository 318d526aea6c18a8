// The trace of a run: kept in memory and, when a path is set, written to a
// file line by line (so that it survives a crash of the run).
#include <cinttypes>
#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/trace.h"

namespace {
std::vector<std::string> Lines;
FILE* TraceFile = nullptr;
}  // namespace

void TraceEvent(const char* event, const std::string& fields) {
    char time[32];
    std::snprintf(time, sizeof time, "%" PRIu64 ".%03" PRIu64 " ", VirtualNow / 1000000, VirtualNow / 1000 % 1000);
    std::string line = time;
    line += event;
    if (!fields.empty()) line += " " + fields;
    if (TraceFile != nullptr) {
        std::fprintf(TraceFile, "%s\n", line.c_str());
        std::fflush(TraceFile);
    }
    Lines.push_back(std::move(line));
}

void HeadlessSetTracePath(const char* path) {
    FinishHeadlessTrace();
    if (path != nullptr) TraceFile = std::fopen(path, "w");
}

const std::vector<std::string>& HeadlessTraceLines() { return Lines; }

void FinishHeadlessTrace() {
    if (TraceFile != nullptr) std::fclose(TraceFile);
    TraceFile = nullptr;
}

void ResetHeadlessTrace() {
    FinishHeadlessTrace();
    Lines.clear();
}
