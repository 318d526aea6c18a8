// The loopback for network tests: a free port, and a stranger's garbage.
#pragma once
#include <cstdint>

// A UDP port of 127.0.0.1 that was free a moment ago.
uint16_t FreeUdpPort();

// A UDP port of 127.0.0.1 held open and never answered, while it lives.
class SilentUdpPort {
  public:
    SilentUdpPort();
    ~SilentUdpPort();
    SilentUdpPort(const SilentUdpPort&) = delete;
    SilentUdpPort& operator=(const SilentUdpPort&) = delete;
    uint16_t Port() const { return port; }

  private:
    int fd;
    uint16_t port;
};

// Sends count datagrams of random bytes (1 to 1400, seeded) to the port,
// gapMs apart.
void SendGarbage(uint16_t port, int count, int gapMs = 0);
