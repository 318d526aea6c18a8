// Network play is ENet's, and the Windows programs are built without it:
// --host and --join are refused with a message, every other start goes on.
#include "platform/net/net_play.h"

namespace {
constexpr char Absent[] = "network play (--host, --join) is not part of the Windows programs";
}  // namespace

bool TakeNetPlayOptions(std::vector<std::string>* arguments, NetPlayOptions*, std::string* error) {
    if (arguments->empty() || ((*arguments)[0] != "--host" && (*arguments)[0] != "--join")) return true;
    *error = Absent;
    return false;
}

bool StartNetPlay(const NetPlayOptions& options, std::vector<std::string>*, std::string* error) {
    if (options.role == NetPlayOptions::Role::None) return true;
    *error = Absent;
    return false;
}

void WaitForJoinedMachines(int) {}

void WatchNetMessages(void (*)(const std::string&)) {}

NetPlayStatus NetStatus() { return {}; }
