// The window's trace (--trace FILE): the headless runner's lines on the
// window's clock, so that a test driving the window waits for what the game
// did instead of for a fixed time.
#include <cstring>

#include "platform/journal/backend.h"
#include "platform/runtime/trace_file.h"
#include "platform/console.h"
#include "platform/lifecycle.h"
#include "platform/sdl/trace.h"
#include "platform/trace.h"

namespace {
TraceFile File;
std::string TracePath;
}  // namespace

bool SdlTraceTo(const std::string& path, std::string* error) {
    TracePath = path;
    if (int failure = File.Open(path)) {
        *error = "cannot write the trace " + path + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

int FinishSdlTrace(int code) {
    if (!File.IsOpen()) return code;
    int failure = File.Write(TraceLine(BackendMicroseconds(), "exit", "code=" + std::to_string(code)));
    if (failure == 0) failure = File.Close();
    if (failure == 0) return code;
    File.Close();
    ConsoleWriteLine(("Cannot write the trace " + TracePath + ": " + std::strerror(failure) + ".").c_str());
    return TraceFailedExitCode;
}

void TraceEvent(const char* event, const std::string& fields) {
    if (!File.IsOpen()) return;
    if (int failure = File.Write(TraceLine(BackendMicroseconds(), event, fields))) {
        File.Close();
        ConsoleWriteLine(("Cannot write the trace " + TracePath + ": " + std::strerror(failure) + ".").c_str());
        PlatformExit(TraceFailedExitCode);
    }
}
