// The periodic timer on its own thread. Calls are scheduled by absolute
// deadlines (tick n at n / rate seconds after the start), so they do not drift.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/timer.h"

namespace {

using Clock = std::chrono::steady_clock;

// After a stall longer than this (a suspended process) the schedule starts
// again instead of catching up with a burst of calls.
constexpr auto MaxLag = std::chrono::milliseconds(250);

std::thread Thread;
std::mutex Mutex;
std::condition_variable Wake;
bool Stopping = false;

void Run(unsigned rate, TimerDeviceRoutine routine) {
    Clock::time_point start = Clock::now();
    uint64_t tick = 0;
    std::unique_lock<std::mutex> lock(Mutex);
    for (;;) {
        Clock::time_point due = start + std::chrono::microseconds((tick + 1) * 1000000 / rate);
        if (Wake.wait_until(lock, due, [] { return Stopping; })) return;
        ++tick;
        lock.unlock();
        routine();
        lock.lock();
        if (Clock::now() - due > MaxLag) {
            start = Clock::now();
            tick = 0;
        }
    }
}

}  // namespace

void TimerDeviceStart(unsigned rate, TimerDeviceRoutine routine) {
    TimerDeviceStop();
    if (rate == 0 || routine == nullptr) return;
    Stopping = false;
    Thread = std::thread(Run, rate, routine);
}

void TimerDeviceStop() {
    if (!Thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Stopping = true;
    }
    Wake.notify_all();
    // A routine that stops the timer itself (a fatal error inside a tick)
    // cannot wait for its own thread; it ends as soon as the routine returns.
    if (Thread.get_id() == std::this_thread::get_id()) Thread.detach();
    else Thread.join();
}
