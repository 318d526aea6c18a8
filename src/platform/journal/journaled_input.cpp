// The readings of keyboard.h, mouse.h, clock.h and printer.h and the devices'
// answers of audio.h and display.h: taken from the backend and recorded, or
// taken from the replayed journal.
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/journal/backend.h"
#include "platform/journal/journal.h"
#include "platform/journal/journal_io.h"
#include "platform/keyboard/key_queue.h"
#include "platform/pointer/pointer.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/idle.h"
#include "platform/keyboard.h"
#include "platform/lifecycle.h"
#include "platform/mouse.h"
#include "platform/printer.h"

namespace {

// A device's answer: recorded when a journal records, or in a replay the
// recorded one instead.
JournalRecord Answer(JournalKind kind, JournalRecord live) {
    if (CurrentJournalMode() == JournalMode::Replay) return JournalTake(kind);
    live.kind = kind;
    if (CurrentJournalMode() == JournalMode::Record) JournalWrite(live);
    return live;
}

JournalRecord Answer(JournalKind kind, bool flag, uint64_t value = 0) {
    JournalRecord live;
    live.flag = flag;
    live.value = value;
    return Answer(kind, live);
}

// A reading, taken from the backend only when no journal replays.
JournalRecord Read(JournalKind kind, JournalRecord (*live)()) {
    return CurrentJournalMode() == JournalMode::Replay ? JournalTake(kind) : Answer(kind, live());
}

}  // namespace

bool KeyboardHasKey() {
    return Read(JournalKind::KeyWaiting,
                [] {
                    JournalRecord record;
                    record.flag = KeyQueueCount() > 0;
                    return record;
                })
        .flag;
}

Keystroke KeyboardRead() {
    while (!KeyboardHasKey()) PlatformIdleUntil(NoIdleDeadline);
    return Read(JournalKind::KeyTaken,
                [] {
                    JournalRecord record;
                    KeyQueuePop(&record.key);  // KeyboardHasKey saw it
                    return record;
                })
        .key;
}

MouseDeviceState MouseDeviceRead() {
    JournalRecord record = Read(JournalKind::Mouse, [] {
        JournalRecord live;
        live.mouse = DevicePointer.position;
        return live;
    });
    // A replay draws the pointer where the game saw it.
    DevicePointer.position = record.mouse;
    return record.mouse;
}

uint64_t ClockMilliseconds() {
    return Read(JournalKind::Milliseconds,
                [] {
                    JournalRecord record;
                    record.value = BackendMicroseconds() / 1000;
                    return record;
                })
        .value;
}

uint32_t ClockTimeOfDay() {
    return uint32_t(Read(JournalKind::TimeOfDay, [] {
                        JournalRecord record;
                        record.value = BackendTimeOfDay();
                        return record;
                    }).value);
}

bool PrinterWrite(uint8_t byte) {
    // The byte goes out in a replay too (the same files written).
    return Answer(JournalKind::Printer, BackendPrinterWrite(byte)).flag;
}

bool DisplayOpen() {
    bool opened = BackendDisplayOpen();
    bool answer = Answer(JournalKind::DisplayOpen, opened).flag;
    if (answer && !opened) {
        ConsoleWriteLine("The display could not be opened to show the replay.");
        PlatformExit(JournalFailedExitCode);
    }
    if (opened && !answer) DisplayClose();
    return answer;
}

bool AudioDeviceOpen(int requestedRate, AudioFillRoutine fill, int* actualRate) {
    bool opened = BackendAudioOpen(requestedRate, fill, actualRate);
    // Without a device here a replay goes on silent.
    JournalRecord answer = Answer(JournalKind::AudioOpen, opened, opened ? uint64_t(*actualRate) : 0);
    if (opened && !answer.flag) AudioDeviceClose();
    if (answer.flag) *actualRate = int(answer.value);
    return answer.flag;
}
