// The idle wake socket (runtime/idle_services.h) in the window: a thread
// waits for data at the socket and posts a window event, which ends the
// window's sleep at once; it posts the next only after the idle services
// have run. Without a window the sleep waits on the socket itself.
#pragma once
#include <SDL.h>
#include <cstdint>

// Starts the thread once a socket is set; it ends when the socket is unset.
void WatchWakeSocket();
bool IsWakeEvent(const SDL_Event& event);
// The idle services have read what had come.
void WakeSocketServed();
// Sleeps up to microseconds, less when data comes to the socket.
void SleepOrWake(uint64_t microseconds);
