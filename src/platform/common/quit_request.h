// Requests from outside to end the program (window closed, Ctrl+C, SIGTERM),
// served by the next idle step so that the game shuts down from a known place.
#pragma once

// Makes SIGINT and SIGTERM request the quit. Called once by each program's main.
void InstallQuitSignals();

// Requests the quit (the SDL backend when the window is closed).
void RequestQuit();

// Called by every idle step: after a request, runs handler once (it is
// expected to shut down and end the program), or PlatformExit(0) when there
// is none or it returns.
void ServeQuitRequest(void (*handler)());
