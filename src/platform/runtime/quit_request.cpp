// The request is a flag that a signal handler may set.
#include "platform/runtime/quit_request.h"

#include <csignal>

#include "platform/lifecycle.h"

namespace {

volatile std::sig_atomic_t QuitPending = 0;
void (*QuitHandler)() = nullptr;

void OnSignal(int) { QuitPending = 1; }

}  // namespace

void InstallQuitSignals() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

void RequestQuit() { QuitPending = 1; }

bool QuitRequestPending() { return QuitPending != 0; }

void PlatformSetQuitHandler(void (*handler)()) { QuitHandler = handler; }

void ServeQuitRequest() {
    if (QuitPending == 0) return;
    // Cleared first: the shutdown takes idle steps of its own.
    QuitPending = 0;
    if (QuitHandler != nullptr) QuitHandler();
    PlatformExit(0);
}
