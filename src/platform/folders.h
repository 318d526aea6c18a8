// The folders of the game: the one that holds its data, and the player's own
// for the files the player makes.
#pragma once
#include <filesystem>
#include <string>

// A path as UTF-8: the system's own narrow encoding may not hold every
// letter of a folder's name (Windows).
std::string Utf8(const std::filesystem::path& path);
std::filesystem::path FromUtf8(const std::string& text);

// True when folder holds any of the game's data files (pictures, palettes,
// samples, music).
bool HoldsGameData(const std::string& folder);

// The installed copy's shared data, found from the program's own folder
// ("" when the system does not tell where the program is).
std::string InstalledDataFolder();

// Makes the first of the current folder, the program's own folder and the
// installed shared data that holds the data the current folder, then chooses
// where the player's files live (below). False, with nothing
// changed, when none holds it.
bool EnterGameDataFolder();

// Where the player's own files live. A game folder that may be written
// (build/game, an unpacked copy) holds them itself. For one that may not (an
// installed copy) they go to the player's folders: KELDORAN.CFG and
// KELDORAN.INI to the configuration folder, every other file the game saves
// (the high scores, edited levels, printed output) to the data folder. A
// file is read from the player's folder when it is there, else from the game
// folder. A file of the game folder that may be written stays where it is.
// This is the one place that decides; another system's folders belong in
// PlayerFoldersFromEnvironment.
struct PlayerFolders {
    std::string data;
    std::string config;
};

// $XDG_DATA_HOME/keldoran and $XDG_CONFIG_HOME/keldoran, by default
// $HOME/.local/share/keldoran and $HOME/.config/keldoran. A relative XDG
// value counts as unset; without HOME the default is empty.
PlayerFolders PlayerFoldersFromEnvironment();

// Decides for the current folder, the game folder: the player's folders when
// it may not be written, else none (the game folder holds everything).
void ChoosePlayerFolders();
// Uses these folders; empty ones send the files to the game folder.
void UsePlayerFolders(const PlayerFolders& folders);

// Where to read or save a file the game names. Names with a folder part are
// the caller's own and stay as they are; case does not matter in either folder.
std::string PathForReading(const std::string& name);
// Makes the player's folder when it is missing; a save there that still
// cannot be made fails with its own error.
std::string PathForSaving(const std::string& name);
