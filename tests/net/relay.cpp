#include "relay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

Relay::Relay(uint16_t serverPort, int delayMs, int lossPercent, int seed) {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::string arguments[] = {std::to_string(serverPort), std::to_string(delayMs), std::to_string(lossPercent),
                                   std::to_string(seed)};
        execl(KELDORAN_UDP_RELAY, "udp-relay", arguments[0].c_str(), arguments[1].c_str(), arguments[2].c_str(),
              arguments[3].c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* said = fdopen(out[0], "r");
    unsigned value = 0;
    if (said != nullptr && std::fscanf(said, "port %u", &value) == 1) port = uint16_t(value);
    if (said != nullptr) std::fclose(said);
}

Relay::~Relay() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
