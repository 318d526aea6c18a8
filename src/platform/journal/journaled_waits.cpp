// The waits of idle.h and display.h: the backend lets time pass and delivers
// the timer's ticks; the journal records how many came and whether a quit was
// requested, and a replay delivers the same.
#include "platform/journal/backend.h"
#include "platform/journal/journal_io.h"
#include "platform/menu/player_menu.h"
#include "platform/runtime/quit_request.h"
#include "platform/runtime/timer_schedule.h"
#include "platform/display.h"
#include "platform/idle.h"
#include "platform/lifecycle.h"

namespace {

constexpr uint64_t RefreshesPerSecond = 70;

// While the player's menu is open no wait of the game returns: the game is
// held before its wait starts, so that neither the journal nor the game sees
// the pause.
void HoldWhileMenuOpen() {
    if (!PlayerMenuIsOpen()) return;
    BackendHoldGame(true);
    while (PlayerMenuIsOpen()) BackendMenuStep();
    BackendHoldGame(false);
}

void Wait(JournalKind kind, uint64_t deadlineMicroseconds) {
    HoldWhileMenuOpen();
    if (CurrentJournalMode() == JournalMode::Replay) {
        JournalRecord record = JournalTake(kind);
        if (record.kind == JournalKind::End) {
            BackendReplayWait(kind, deadlineMicroseconds, 0);
            PlatformExit(int(record.value));
        }
        BackendReplayWait(kind, deadlineMicroseconds, JournalPaceTarget(record.value));
        JournalServeLocalInput();
        ReplayTimerTicks(record.ticks);
        JournalCheckState(record);
        if (record.flag) {
            RequestQuit();
            ServeQuitRequest();
        }
        return;
    }
    uint64_t ticksBefore = TimerTicksDelivered();
    BackendWait(kind, deadlineMicroseconds);
    JournalRecord record;
    record.kind = kind;
    record.ticks = uint32_t(TimerTicksDelivered() - ticksBefore);
    record.flag = QuitRequestPending();
    record.value = BackendMicroseconds() / 1000;
    if (CurrentJournalMode() == JournalMode::Record) {
        // The player's menu may have changed them during the wait.
        JournalNotePlaySettings();
        JournalWrite(record);
    }
    JournalCheckState(record);
    ServeQuitRequest();
}

}  // namespace

void PlatformIdle() { Wait(JournalKind::IdleStep, 0); }

void PlatformIdleUntil(uint64_t deadlineMilliseconds) {
    if (deadlineMilliseconds == NoIdleDeadline)
        Wait(JournalKind::FrameWait, UINT64_MAX);
    else
        Wait(JournalKind::IdleUntil,
             deadlineMilliseconds < UINT64_MAX / 1000 ? deadlineMilliseconds * 1000 : UINT64_MAX);
}

void DisplayWaitRetrace() {
    // Refresh n starts at n / 70 s on the backend clock (rounded up to a
    // whole microsecond).
    uint64_t next = BackendMicroseconds() * RefreshesPerSecond / 1000000 + 1;
    Wait(JournalKind::Retrace, (next * 1000000 + RefreshesPerSecond - 1) / RefreshesPerSecond);
}
