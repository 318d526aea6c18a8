// The game program: start-up, the intro, the main loop and the shutdown.
#pragma once

// Runs the whole game; returns the exit code (fatal exits end the program
// through EndProgram instead).
int GameMain(int argc, char** argv);
