// For the targets that run the whole game, from its start to its exit.
#pragma once

// Runs the game's code in the game folder until it calls PlatformExit, which
// here comes back to the caller instead of ending the fuzzer, then drops what
// the game started and loaded, as its end would; the exit code.
int RunUntilExit(void (*run)());
