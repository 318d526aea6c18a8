// Work that must go on while the game waits (the network of network play):
// every backend's idle step runs the services once.
#pragma once

using IdleService = void (*)(void* context);

// Adds a service; it runs from every idle step until the program ends.
void AddIdleService(IdleService service, void* context);
void RunIdleServices();
// Forgets every service (HeadlessReset).
void ClearIdleServices();
