// Start state and end of a headless run.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/common/key_queue.h"
#include "platform/common/quit_request.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/lifecycle.h"
#include "platform/trace.h"

namespace {
void (*QuitHandler)() = nullptr;
}  // namespace

void PlatformSetQuitHandler(void (*handler)()) { QuitHandler = handler; }

void ServeHeadlessQuit() { ServeQuitRequest(QuitHandler); }

void PlatformExit(int code) {
    TraceEvent("exit", "code=" + std::to_string(code));
    FinishHeadlessAudio();
    FinishHeadlessTrace();
    std::fflush(stdout);
    std::exit(code);
}

void FailHeadlessOutput(const char* what, const std::string& path, int error) {
    ResetHeadlessTrace();
    AbandonHeadlessWav();
    std::fprintf(stderr, "keldoran-headless: cannot write the %s %s: %s\n", what, path.c_str(), std::strerror(error));
    std::fflush(stdout);
    std::exit(HeadlessOutputFailedCode);
}

void HeadlessReset() {
    ResetHeadlessClock();
    ResetHeadlessDisplay();
    ResetHeadlessAudio();
    ResetHeadlessTrace();
    ResetHeadlessConsole();
    KeyQueueClear();
    QuitHandler = nullptr;
}
