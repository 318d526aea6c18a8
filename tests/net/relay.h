// udp-relay run by a test: started in front of a port, ended with the test.
#pragma once
#include <sys/types.h>

#include <cstdint>

class Relay {
  public:
    // Relays to serverPort with delayMs each way and lossPercent dropped.
    Relay(uint16_t serverPort, int delayMs, int lossPercent, int seed);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;
    uint16_t Port() const { return port; }  // 0 when it did not start

  private:
    pid_t pid = -1;
    uint16_t port = 0;
};
