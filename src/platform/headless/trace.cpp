// The trace of a run: written to a file as it happens, and kept in memory
// only for tests that ask for it.
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/runtime/trace_file.h"
#include "platform/trace.h"

namespace {
std::vector<std::string> Lines;
size_t CaptureLimit = 0;
TraceFile File;
std::string TracePath;
void (*Watcher)(const std::string& line) = nullptr;
}  // namespace

void TraceEvent(const char* event, const std::string& fields) {
    // Most runs (the fuzz targets, most tests) keep and watch no trace: no line to make.
    if (!File.IsOpen() && Watcher == nullptr && Lines.size() >= CaptureLimit) return;
    std::string line = TraceLine(VirtualNow, event, fields);
    if (int error = File.Write(line)) FailHeadlessOutput("trace", TracePath, error);
    if (Watcher != nullptr) Watcher(line);
    if (Lines.size() < CaptureLimit) Lines.push_back(std::move(line));
}

void HeadlessSetTraceWatcher(void (*watcher)(const std::string& line)) { Watcher = watcher; }

void HeadlessSetTracePath(const char* path) {
    FinishHeadlessTrace();
    TracePath = path != nullptr ? path : "";
    if (path == nullptr) return;
    if (int error = File.Open(path)) FailHeadlessOutput("trace", TracePath, error);
}

void HeadlessCaptureTrace(size_t maxLines) {
    Lines.clear();
    CaptureLimit = maxLines;
}

const std::vector<std::string>& HeadlessTraceLines() { return Lines; }

void FinishHeadlessTrace() {
    if (int error = File.Close()) FailHeadlessOutput("trace", TracePath, error);
}

void ResetHeadlessTrace() {
    File.Close();
    HeadlessCaptureTrace(0);
    Watcher = nullptr;
}
