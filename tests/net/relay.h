// udp-relay run by a test: started in front of a port, ended with the test.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <cstdio>

class Relay {
  public:
    // Relays to serverPort with delayMs each way and lossPercent dropped;
    // an outage (Outage()) drops everything for outageMs.
    Relay(uint16_t serverPort, int delayMs, int lossPercent, int seed, int outageMs = 5000);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;
    uint16_t Port() const { return port; }  // 0 when it did not start
    // Drops everything for outageMs; returns once the relay says the outage
    // is over (false when it ended instead).
    bool Outage();

  private:
    pid_t pid = -1;
    uint16_t port = 0;
    FILE* said = nullptr;  // the relay's standard output
};
