#include "platform/runtime/idle_services.h"

#include <atomic>
#include <vector>

namespace {

struct Service {
    IdleService run;
    void* context;
};
std::vector<Service> Services;
bool Running = false;
std::atomic<int> WakeSocket{-1};

}  // namespace

void AddIdleService(IdleService service, void* context) { Services.push_back({service, context}); }

void RunIdleServices() {
    // A service that waits takes idle steps itself; those do not run it again.
    if (Running) return;
    Running = true;
    for (const Service& service : Services) service.run(service.context);
    Running = false;
}

void ClearIdleServices() { Services.clear(); }

void SetIdleWakeSocket(int socket) { WakeSocket = socket; }

int IdleWakeSocket() { return WakeSocket; }
