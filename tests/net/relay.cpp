/*
 * Runs the relay as a child process whose standard output comes back through a pipe. The
 * constructor waits for the line naming its port, and Outage signals the child and reads on from
 * the same stream. The destructor ends the child and reaps it.
 */
#include "relay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

Relay::Relay(uint16_t serverPort, int delayMs, int lossPercent, int seed, int outageMs) {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::string arguments[] = {std::to_string(serverPort), std::to_string(delayMs), std::to_string(lossPercent),
                                   std::to_string(seed), std::to_string(outageMs)};
        execl(KELDORAN_UDP_RELAY, "udp-relay", arguments[0].c_str(), arguments[1].c_str(), arguments[2].c_str(),
              arguments[3].c_str(), arguments[4].c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit skips the exit handlers copied from the test.
        _exit(127);
    }
    // With this end open, fgets would never see end of file after the child died.
    close(out[1]);
    said = fdopen(out[0], "r");
    char line[64];
    unsigned value = 0;
    if (said != nullptr && std::fgets(line, sizeof line, said) != nullptr && std::sscanf(line, "port %u", &value) == 1)
        port = uint16_t(value);
}

Relay::~Relay() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (said != nullptr) std::fclose(said);
}

bool Relay::Outage() {
    if (pid <= 0 || said == nullptr || kill(pid, SIGUSR1) != 0) return false;
    char line[64];
    while (std::fgets(line, sizeof line, said) != nullptr)
        if (std::strncmp(line, "outage over", 11) == 0) return true;
    return false;
}
