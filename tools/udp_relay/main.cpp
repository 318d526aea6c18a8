// udp-relay: passes UDP datagrams between clients and one server on this
// machine, late and not all of them, to try network play on a bad network.
//
//   udp-relay SERVER_PORT DELAY_MS LOSS_PERCENT [SEED [OUTAGE_MS]]
//
// Listens on a free port of 127.0.0.1 and prints "port N" on stdout; every
// datagram, either way, is dropped with the given chance (from a seeded
// generator) or delivered DELAY_MS later. SIGUSR1 starts an outage: for
// OUTAGE_MS (default 5000) every datagram is dropped, and "outage over" is
// printed when it ends. Runs until it is killed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <queue>
#include <random>
#include <vector>

namespace {

struct Datagram {
    uint64_t dueUs;
    int fromSocket;  // send through this socket
    sockaddr_in to;
    std::vector<uint8_t> bytes;
    bool operator>(const Datagram& other) const { return dueUs > other.dueUs; }
};

volatile sig_atomic_t OutageAsked = 0;
void AskOutage(int) { OutageAsked = 1; }

uint64_t NowUs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

int LoopbackSocket(uint16_t port) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("udp-relay: socket");
        std::exit(1);
    }
    return fd;
}

uint16_t PortOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

uint64_t Key(const sockaddr_in& address) { return uint64_t(address.sin_addr.s_addr) << 16 | address.sin_port; }

long Number(const char* text, long low, long high) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < low || value > high) {
        std::fprintf(stderr, "udp-relay: %s is not a number from %ld to %ld\n", text, low, high);
        std::exit(2);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fputs("usage: udp-relay SERVER_PORT DELAY_MS LOSS_PERCENT [SEED [OUTAGE_MS]]\n", stderr);
        return 2;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(uint16_t(Number(argv[1], 1, 65535)));
    uint64_t delayUs = uint64_t(Number(argv[2], 0, 60000)) * 1000;
    double loss = double(Number(argv[3], 0, 100)) / 100;
    std::mt19937 random(uint32_t(argc >= 5 ? Number(argv[4], 0, 0x7FFFFFFF) : 1));
    uint64_t outageUs = uint64_t(argc == 6 ? Number(argv[5], 1, 600000) : 5000) * 1000;
    uint64_t outageEndsUs = 0;  // 0: no outage
    signal(SIGUSR1, AskOutage);
    std::bernoulli_distribution dropped(loss);

    int listener = LoopbackSocket(0);
    std::printf("port %u\n", PortOf(listener));
    std::fflush(stdout);

    std::map<uint64_t, int> upstreamOf;   // client address -> socket towards the server
    std::map<int, sockaddr_in> clientOf;  // that socket -> the client
    std::priority_queue<Datagram, std::vector<Datagram>, std::greater<>> pending;
    std::vector<uint8_t> buffer(65536);
    for (;;) {
        std::vector<pollfd> polls{{listener, POLLIN, 0}};
        for (const auto& entry : clientOf) polls.push_back({entry.first, POLLIN, 0});
        if (OutageAsked) {
            OutageAsked = 0;
            outageEndsUs = NowUs() + outageUs;
        }
        if (outageEndsUs != 0 && NowUs() >= outageEndsUs) {
            outageEndsUs = 0;
            std::puts("outage over");
            std::fflush(stdout);
        }
        int timeoutMs =
            pending.empty() ? 100 : int((pending.top().dueUs > NowUs() ? pending.top().dueUs - NowUs() : 0) / 1000);
        if (outageEndsUs != 0) timeoutMs = std::min(timeoutMs, int((outageEndsUs - NowUs()) / 1000) + 1);
        poll(polls.data(), polls.size(), timeoutMs);
        for (const pollfd& polled : polls) {
            if (!(polled.revents & POLLIN)) continue;
            sockaddr_in from{};
            socklen_t size = sizeof from;
            ssize_t got =
                recvfrom(polled.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (got < 0 || dropped(random) || outageEndsUs != 0) continue;
            Datagram datagram{NowUs() + delayUs, 0, {}, std::vector<uint8_t>(buffer.begin(), buffer.begin() + got)};
            if (polled.fd == listener) {
                auto known = upstreamOf.find(Key(from));
                if (known == upstreamOf.end()) {
                    int upstream = LoopbackSocket(0);
                    known = upstreamOf.emplace(Key(from), upstream).first;
                    clientOf[upstream] = from;
                }
                datagram.fromSocket = known->second;
                datagram.to = server;
            } else {
                datagram.fromSocket = listener;
                datagram.to = clientOf[polled.fd];
            }
            pending.push(std::move(datagram));
        }
        while (!pending.empty() && pending.top().dueUs <= NowUs()) {
            const Datagram& due = pending.top();
            if (outageEndsUs == 0)
                sendto(due.fromSocket, due.bytes.data(), due.bytes.size(), 0,
                       reinterpret_cast<const sockaddr*>(&due.to), sizeof due.to);
            pending.pop();
        }
    }
}
