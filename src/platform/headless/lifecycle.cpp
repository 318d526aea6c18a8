// Start state and end of a headless run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/runtime/idle_services.h"
#include "platform/journal/journal.h"
#include "platform/journal/journal_io.h"
#include "platform/keyboard/key_queue.h"
#include "platform/pads/pad_input.h"
#include "platform/menu/player_menu.h"
#include "platform/runtime/quit_request.h"
#include "platform/settings/settings.h"
#include "platform/keyboard/typematic.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/lifecycle.h"
#include "platform/trace.h"

namespace {
// Ends a run and puts the backend back to its start state. PlatformExit closes the journal first,
// then either hands over to the test's hook or writes the outputs and ends the process;
// FailHeadlessOutput is the shorter way out when an output file cannot be written.
std::string ExitScreenshot;
void (*ExitHook)(int code) = nullptr;
}  // namespace

void HeadlessSetExitScreenshot(const char* pngPath) { ExitScreenshot = pngPath != nullptr ? pngPath : ""; }

void HeadlessSetExitHook(void (*hook)(int code)) { ExitHook = hook; }

void PlatformExit(int code) {
    // The journal may replace the exit code, so the trace and the hook get the code it returns.
    code = JournalFinish(code);
    TraceEvent("exit", "code=" + std::to_string(code));
    if (ExitHook != nullptr) {
        // A hook that throws skips everything below: no exit screenshot, and neither the WAV nor
        // the trace file is finished here.
        ExitHook(code);
        std::abort();  // a hook that returns
    }
    // The screenshot adds a trace line with its checksum, so it must come before
    // FinishHeadlessTrace closes the file.
    if (!ExitScreenshot.empty() && !HeadlessWriteScreenshot(ExitScreenshot.c_str()))
        std::fprintf(stderr, "keldoran-headless: cannot write screenshot %s\n", ExitScreenshot.c_str());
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
    // Not PlatformExit: that would run FinishHeadlessAudio and FinishHeadlessTrace again, and one
    // of them may have led here.
    std::exit(HeadlessOutputFailedCode);
}

void HeadlessReset() {
    ResetHeadlessClock();
    ResetHeadlessDisplay();
    ResetHeadlessAudio();
    ResetHeadlessTrace();
    ResetHeadlessConsole();
    KeyQueueClear();
    SetKeystrokeHold(nullptr);
    SetLocalKeyGate(nullptr);
    ClearIdleServices();
    JournalStop();
    ExitScreenshot.clear();
    ExitHook = nullptr;
    TypematicReset();
    PadsReset();
    ResetPlayerMenu();
    ResetSettings();
    PlatformSetQuitHandler(nullptr);
}
