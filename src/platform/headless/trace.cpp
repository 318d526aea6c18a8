// The trace of a run: written to a file line by line as it happens (so that
// it survives a crash of the run and costs no memory), and kept in memory
// only for tests that ask for it.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/trace.h"

namespace {
std::vector<std::string> Lines;
size_t CaptureLimit = 0;
FILE* TraceFile = nullptr;
std::string TracePath;
}  // namespace

void TraceEvent(const char* event, const std::string& fields) {
    char time[32];
    std::snprintf(time, sizeof time, "%" PRIu64 ".%03" PRIu64 " ", VirtualNow / 1000000, VirtualNow / 1000 % 1000);
    std::string line = time;
    line += event;
    if (!fields.empty()) line += " " + fields;
    if (TraceFile != nullptr && (std::fprintf(TraceFile, "%s\n", line.c_str()) < 0 || std::fflush(TraceFile) != 0))
        FailHeadlessOutput("trace", TracePath, errno);
    if (Lines.size() < CaptureLimit) Lines.push_back(std::move(line));
}

void HeadlessSetTracePath(const char* path) {
    FinishHeadlessTrace();
    TracePath = path != nullptr ? path : "";
    if (path != nullptr && (TraceFile = std::fopen(path, "wb")) == nullptr)
        FailHeadlessOutput("trace", TracePath, errno);
}

void HeadlessCaptureTrace(size_t maxLines) {
    Lines.clear();
    CaptureLimit = maxLines;
}

const std::vector<std::string>& HeadlessTraceLines() { return Lines; }

void FinishHeadlessTrace() {
    FILE* file = TraceFile;
    TraceFile = nullptr;
    if (file != nullptr && std::fclose(file) != 0) FailHeadlessOutput("trace", TracePath, errno);
}

void ResetHeadlessTrace() {
    if (TraceFile != nullptr) std::fclose(TraceFile);
    TraceFile = nullptr;
    HeadlessCaptureTrace(0);
}
