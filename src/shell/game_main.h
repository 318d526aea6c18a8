// The game program: start-up, the intro, the main loop and the shutdown.
#pragma once

// Runs the whole game; returns the exit code (fatal exits end the program
// through PlatformExit instead).
int GameMain(int argc, char** argv);

// Shuts down what has been started (graphics, timer, sound) and ends the
// program with the code; used by the normal end, fatal errors and the quit
// handler. A run-time error report names the code when it is not 0.
[[noreturn]] void EndProgram(int code);
