// The game folder: the one that holds the game's data files.
#pragma once
#include <string>

// True when folder holds any of the game's data files (pictures, palettes,
// samples, music).
bool HoldsGameData(const std::string& folder);

// The installed copy's shared data, found from the program's own folder
// ("" when the system does not tell where the program is).
std::string InstalledDataFolder();

// Makes the first of the current folder, the program's own folder and the
// installed shared data that holds the data the current folder, then chooses
// where the player's files live (player_folders.h). False, with nothing
// changed, when none holds it.
bool EnterGameDataFolder();
