// Work that must go on while the game waits (the network of network play):
// every backend's idle step runs the services once.
#pragma once

using IdleService = void (*)(void* context);

// Adds a service; it runs from every idle step until the program ends.
void AddIdleService(IdleService service, void* context);
void RunIdleServices();
// Forgets every service (HeadlessReset).
void ClearIdleServices();

// A socket (network play's) whose incoming data ends the sleep of a
// real-time backend's idle step, so that the services read it at once
// instead of at the next timer tick; -1 for none.
void SetIdleWakeSocket(int socket);
int IdleWakeSocket();
