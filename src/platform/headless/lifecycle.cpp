// Start state and end of a headless run.
#include <cstdio>
#include <cstdlib>

#include "platform/common/idle_services.h"
#include "platform/common/journal.h"
#include "platform/common/journal_io.h"
#include "platform/common/key_queue.h"
#include "platform/common/quit_request.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/lifecycle.h"
#include "platform/trace.h"

void PlatformExit(int code) {
    code = JournalFinish(code);
    TraceEvent("exit", "code=" + std::to_string(code));
    FinishHeadlessAudio();
    FinishHeadlessTrace();
    std::fflush(stdout);
    std::exit(code);
}

void HeadlessReset() {
    ResetHeadlessClock();
    ResetHeadlessDisplay();
    ResetHeadlessAudio();
    ResetHeadlessTrace();
    ResetHeadlessConsole();
    KeyQueueClear();
    ClearIdleServices();
    JournalStop();
    PlatformSetQuitHandler(nullptr);
}
