#include "services/program_end.h"

#include <cstring>
#include <string>

#include "graphics/pages.h"
#include "platform/console.h"
#include "platform/lifecycle.h"
#include "sound/kit.h"
#include "sound/timer.h"

namespace {

bool SoundStarted = false;
bool TimerStarted = false;
bool GraphicsStarted = false;

// The text of a run-time error report: the run time's own read and write
// errors, otherwise the system's error numbers that the file helpers pass on.
std::string RunTimeErrorText(int code) {
    switch (code) {
    case DiskReadError: return "disk read error";
    case DiskWriteError: return "disk write error";
    default: return std::strerror(code);
    }
}

}  // namespace

void NoteStarted(StartedPart part) {
    switch (part) {
    case StartedPart::Sound: SoundStarted = true; break;
    case StartedPart::Timer: TimerStarted = true; break;
    case StartedPart::Graphics: GraphicsStarted = true; break;
    }
}

void StopGraphics() {
    if (GraphicsStarted) DoneGraphics();
    GraphicsStarted = false;
}

void ShutDown() {
    StopGraphics();
    if (TimerStarted) {
        DoneTimer();
        RestoreClock();
    }
    TimerStarted = false;
    if (SoundStarted) SoundDone();
    SoundStarted = false;
}

void EndProgram(int code) {
    static bool ending = false;
    if (!ending) {
        ending = true;  // a quit request during the shutdown must not start it again
        ShutDown();
        if (code != 0) {
            std::string report = "Runtime error " + std::to_string(code) + ": " + RunTimeErrorText(code);
            ConsoleWriteLine(report.c_str());
        }
    }
    PlatformExit(code);
}
