// The game program: start-up, the intro, the main loop and the shutdown.
#pragma once
#include <string>
#include <vector>

// Runs the whole game; returns the exit code (fatal exits end the program
// through EndProgram instead).
int GameMain(int argc, char** argv);

// GameMain with the game's own arguments (those after the program's options),
// then the end of the program with its exit code.
[[noreturn]] void RunGameAndExit(std::vector<std::string> arguments);
