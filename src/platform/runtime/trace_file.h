// The trace of a run as a file, written line by line as it happens (so that
// it survives a crash of the run and costs no memory, and a test can wait
// for a line while the run goes on). Both the headless runner and the window
// write it; the line format is in platform/trace.h.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// A trace that cannot be written in full ends the run with this exit code.
constexpr int TraceFailedExitCode = 125;

// "<seconds with 3 decimals> <event> <fields>" at the given clock time.
std::string TraceLine(uint64_t microseconds, const char* event, const std::string& fields);

// The results are 0 or the error number of the failure.
class TraceFile {
  public:
    ~TraceFile() { Close(); }
    int Open(const std::string& path);
    int Write(const std::string& line);  // appends the line and flushes it
    int Close();
    bool IsOpen() const { return file_ != nullptr; }

  private:
    std::FILE* file_ = nullptr;
};
