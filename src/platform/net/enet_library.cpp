/*
 * Starts ENet once per program and passes the network layer's messages to one replaceable
 * reporter, shared by all callers.
 */
#include "platform/net/enet_library.h"

#include <enet/enet.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool Started = false;

NetReporter Reporter = ReportToStderr;
void* ReporterContext = nullptr;

}  // namespace

bool StartEnet(std::string* error) {
    if (Started) return true;
    if (enet_initialize() != 0) {
        *error = "cannot start the network library";
        return false;
    }
    // Registered only after a successful start; a failed one leaves Started false, so the next
    // call tries again.
    std::atexit(enet_deinitialize);
    Started = true;
    return true;
}

uint32_t NetClockMs() { return enet_time_get(); }

void SetNetReporter(NetReporter reporter, void* context) {
    Reporter = reporter != nullptr ? reporter : ReportToStderr;
    ReporterContext = context;
}

void ReportToStderr(const std::string& text, void*) { std::fprintf(stderr, "keldoran: %s\n", text.c_str()); }

void NetReport(const std::string& text) { Reporter(text, ReporterContext); }
