#include "loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

SilentUdpPort::SilentUdpPort() : fd(socket(AF_INET, SOCK_DGRAM, 0)) {
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    sockaddr_in address = Loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
}

SilentUdpPort::~SilentUdpPort() { close(fd); }

// The temporary closes its socket before the caller gets the number, so another program could take
// the port in between.
uint16_t FreeUdpPort() { return SilentUdpPort().Port(); }

void SendGarbage(uint16_t port, int count, int gapMs) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to = Loopback(port);
    // The fixed seed makes each run send the same bytes.
    std::mt19937 random(7);
    std::vector<uint8_t> garbage;
    for (int i = 0; i < count; ++i) {
        garbage.resize(1 + random() % 1400);
        for (uint8_t& byte : garbage) byte = uint8_t(random());
        sendto(fd, garbage.data(), garbage.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        if (gapMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
    close(fd);
}
