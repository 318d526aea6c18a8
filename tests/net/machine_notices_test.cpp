// The notices of machines joining and leaving, from two looks at the network.
#include <gtest/gtest.h>

#include "platform/net/machine_notices.h"

namespace {

// Machine 0 is the host itself and is in the list in both looks, so only the machines passed in
// can differ.
NetPlayStatus Host(std::vector<NetMachineStatus> joined) {
    NetPlayStatus status;
    status.role = NetPlayOptions::Role::Host;
    status.machines = {{0, "", 0}};
    status.machines.insert(status.machines.end(), joined.begin(), joined.end());
    return status;
}

// The host's entry, machine 0, is present only while hostThere is true; the joined machine's own
// entry is there either way.
NetPlayStatus Joined(int machine, bool hostThere) {
    NetPlayStatus status;
    status.role = NetPlayOptions::Role::Join;
    status.thisMachine = machine;
    if (hostThere) status.machines.push_back({0, "", 12});
    status.machines.push_back({machine, "", 0});
    return status;
}

TEST(MachineNotices, TellWhoJoinedAndWhoLeft) {
    const NetMachineStatus one{1, "127.0.0.1", 3}, two{2, "127.0.0.2", 5};
    // Machines are matched by number, so a delay going from 3 to 9 is no change. Joins are told
    // before departures. In the last case the machine's own number goes from 1 to 2, which must
    // not read as one machine leaving and another joining.
    const struct {
        const char* what;
        NetPlayStatus before, now;
        const char* notice;
    } cases[] = {
        {"nothing changed but the delay", Host({one}), Host({{1, "127.0.0.1", 9}}), ""},
        {"a machine joins the host", Host({}), Host({one}), "Machine 1 joined from 127.0.0.1."},
        {"one joins while another leaves", Host({one}), Host({two}),
         "Machine 2 joined from 127.0.0.2. Machine 1 left."},
        {"every joined machine leaves", Host({one, two}), Host({}), "Machine 1 left. Machine 2 left."},
        {"the host goes away from a joined machine", Joined(1, true), Joined(1, false), "The host has left."},
        {"the host is back", Joined(1, false), Joined(1, true), "Connected to the host again."},
        {"a joined machine never announces itself", Joined(1, true), Joined(2, true), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MachineChanges(c.before, c.now), c.notice) << c.what;
}

}  // namespace
