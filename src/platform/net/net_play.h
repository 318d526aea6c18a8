// Network play as the programs start it: `--host [PORT]` makes this machine
// the one whose game decides, streaming its journal to the joined machines
// and taking their keystrokes; `--join HOST[:PORT]` replays that stream live
// and sends this keyboard's keystrokes to the host.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/protocol.h"

// The exit code of a program whose network play could not start.
constexpr int NetPlayFailedExitCode = 4;

struct NetPlayOptions {
    enum class Role : uint8_t { None, Host, Join } role = Role::None;
    std::string hostName;  // Join
    uint16_t port = DefaultNetPort;
    std::string password;  // empty: none; never shown, logged or journaled
};

// Takes --host [PORT] or --join HOST[:PORT] off the front of arguments, each
// with an optional --password WORD or --password-file FILE (its first line)
// after it; without either, the session password is the environment's
// KELDORAN_PASSWORD when that is set (the two last are not shown in the list
// of processes). False with *error when the option's value is not a port or
// a host, or the password is missing or its file cannot be read.
constexpr char PasswordVariable[] = "KELDORAN_PASSWORD";
bool TakeNetPlayOptions(std::vector<std::string>* arguments, NetPlayOptions* options, std::string* error);

// Host: the journal must be recording (JournalRecordTo) before this; its
// bytes go to the joined machines from the first on. Join: connects, waits
// for the host's welcome and the start of its journal, starts the live
// replay and puts the host's game arguments into *gameArguments. False with
// *error when network play cannot start (port taken, no host, refused).
bool StartNetPlay(const NetPlayOptions& options, std::vector<std::string>* gameArguments, std::string* error);

// Host: serves the network until count machines have joined (a test option of
// keldoran-headless, so that every machine sees the game from its start).
void WaitForJoinedMachines(int count);

// The messages of network play go to stderr and, while watcher is set, to it
// too (keldoran-headless's script waits for them).
void WatchNetMessages(void (*watcher)(const std::string& text));

// Who plays on which machine, for a screen that shows it. Machine 0 is the
// host; joined machines are numbered 1..MaxJoined in the order they joined.
struct NetMachineStatus {
    int number = 0;
    std::string address;       // empty for this machine
    uint32_t roundTripMs = 0;  // to the host (on the host: to that machine)
    int player = 1;            // its player: the host plays 1 (and every player no machine holds)
};
struct NetPlayStatus {
    NetPlayOptions::Role role = NetPlayOptions::Role::None;
    int thisMachine = 0;                     // 0 on the host, else this joined machine's number
    std::vector<NetMachineStatus> machines;  // the host and every joined machine now connected
};
NetPlayStatus NetStatus();
