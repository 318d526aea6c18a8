// Join and leave notices: NetStatus() looked at a few times a second from
// the idle steps, which also run while the player's menu holds the game.
#include "platform/net/machine_notices.h"

#include <algorithm>
#include <chrono>

#include "platform/menu/player_menu.h"
#include "platform/runtime/idle_services.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto LookEvery = std::chrono::milliseconds(200);

NetPlayStatus LastSeen;
Clock::time_point LookedAt;

// Matches by number alone, so a new address, delay or player is no change, nor is a machine gone
// and back between two looks.
bool Connected(const NetPlayStatus& status, int number) {
    return std::any_of(status.machines.begin(), status.machines.end(),
                       [number](const NetMachineStatus& machine) { return machine.number == number; });
}

void Append(std::string* text, const std::string& sentence) {
    if (!text->empty()) *text += ' ';
    *text += sentence;
}

void LookAtMachines(void*) {
    Clock::time_point now = Clock::now();
    if (now - LookedAt < LookEvery) return;
    LookedAt = now;
    NetPlayStatus status = NetStatus();
    std::string changes = MachineChanges(LastSeen, status);
    // Must follow the comparison: this look becomes the next one's baseline, so each change is
    // told once.
    LastSeen = std::move(status);
    if (!changes.empty()) ShowPlayerNotice(changes);
}

}  // namespace

// Joins come first, then departures: on the host, machines 0, 1 before and 0, 2 now give "Machine
// 2 joined" and then "Machine 1 left."
std::string MachineChanges(const NetPlayStatus& before, const NetPlayStatus& now) {
    std::string text;
    for (const NetMachineStatus& machine : now.machines) {
        if (machine.number == now.thisMachine || Connected(before, machine.number)) continue;
        // The host skips its own number 0 above, so only a joined machine gets here with it.
        if (machine.number == 0)
            Append(&text, "Connected to the host again.");
        else
            Append(&text, "Machine " + std::to_string(machine.number) + " joined" +
                              (machine.address.empty() ? "." : " from " + machine.address + "."));
    }
    for (const NetMachineStatus& machine : before.machines) {
        // Each list is checked against its own thisMachine, as this machine's number may differ
        // between them.
        if (machine.number == before.thisMachine || Connected(now, machine.number)) continue;
        Append(&text,
               machine.number == 0 ? "The host has left." : "Machine " + std::to_string(machine.number) + " left.");
    }
    return text;
}

void ShowMachineNotices() {
    // Taken before the service is added, so machines already connected are not announced as
    // joining.
    LastSeen = NetStatus();
    LookedAt = Clock::now();
    AddIdleService(LookAtMachines, nullptr);
}
