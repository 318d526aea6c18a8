// Short notices on the screen as machines join and leave a network game,
// for the players who do not watch the console.
#pragma once
#include <string>

#include "platform/net/net_play.h"

// The sentences for what changed between two looks at the network
// ("Machine 2 joined from 127.0.0.1:5000."); "" when nothing did.
std::string MachineChanges(const NetPlayStatus& before, const NetPlayStatus& now);

// From now on, shows MachineChanges as the player's notice whenever the
// machines of NetStatus() change. The game programs call it after starting
// network play.
void ShowMachineNotices();
