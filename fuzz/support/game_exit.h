// For the targets that run the whole game, from its start to its exit, on
// the game folder's files (served by the LLVMFuzzerInitialize here).
#pragma once
#include <string>
#include <vector>

// A fresh headless backend whose run ends after ten seconds of the game.
void StartWholeGameRun();

// Runs the game with these arguments in the game folder until it calls
// PlatformExit, which here comes back to the caller instead of ending the
// fuzzer, then drops what the game started and loaded, as its end would;
// the exit code.
int RunWholeGame(std::vector<std::string> arguments);
