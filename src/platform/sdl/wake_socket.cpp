/*
 * Turns data at the idle wake socket into an SDL event, so that a window asleep on its event queue
 * wakes at once. WatchWakeSocket starts a detached thread that polls the socket, sets Posted and
 * pushes the event. It then naps until WakeSocketServed clears Posted, which keeps unread data
 * from flooding the queue. SleepOrWake polls the socket itself; on Windows there is no thread and
 * it is a plain sleep.
 */
#include "platform/sdl/wake_socket.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/runtime/idle_services.h"

#ifndef _WIN32
#include <poll.h>
#include <time.h>
#endif

namespace {

Uint32 WakeEventType = 0;
std::atomic<bool> Posted{false};

#ifndef _WIN32
std::atomic<bool> Watching{false};
constexpr int WatchStepMs = 100;  // how soon the thread sees the socket unset

void Watch() {
    for (int socket; (socket = IdleWakeSocket()) >= 0;) {
        if (Posted) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        pollfd waiting{socket, POLLIN, 0};
        if (poll(&waiting, 1, WatchStepMs) <= 0) continue;
        // A descriptor that is no longer open makes poll return at once each time, so the thread
        // ends instead of spinning.
        if ((waiting.revents & POLLNVAL) != 0) break;
        SDL_Event event{};
        event.type = WakeEventType;
        Posted = true;  // before the event: the step that takes it may clear it at once
        if (SDL_PushEvent(&event) == 1) continue;
        // Without a window's event queue the step's own sleep waits on the socket.
        Posted = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Watching = false;
}
#endif

}  // namespace

void WatchWakeSocket() {
#ifndef _WIN32
    if (IdleWakeSocket() < 0 || Watching) return;
    if (WakeEventType == 0) WakeEventType = SDL_RegisterEvents(1);
    if (WakeEventType == Uint32(-1)) return;
    Watching = true;
    std::thread(Watch).detach();
#endif
}

bool IsWakeEvent(const SDL_Event& event) { return WakeEventType != 0 && event.type == WakeEventType; }

void WakeSocketServed() { Posted = false; }

void SleepOrWake(uint64_t microseconds) {
#ifndef _WIN32
    int socket = IdleWakeSocket();
    if (socket >= 0) {
        pollfd waiting{socket, POLLIN, 0};
        // 1500000 microseconds become 1 second and 500000000 nanoseconds; the nanosecond part must
        // stay below one second.
        timespec timeout{time_t(microseconds / 1000000), long(microseconds % 1000000) * 1000};
        ppoll(&waiting, 1, &timeout, nullptr);
        return;
    }
#endif
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}
