// Telling the player that something went wrong with a file they would miss
// (a save that failed), where they can see it.
#pragma once
#include <string>

// Writes the message as a line on the console and hands it to the notice
// shown on screen, when one is set.
void TellPlayer(const std::string& message);

// The screen that shows notices to the player sets this; nullptr unsets it.
using PlayerNoticeHook = void (*)(const std::string& message);
void SetPlayerNoticeHook(PlayerNoticeHook hook);
