// Requests from outside to end the program (window closed, Ctrl+C, SIGTERM),
// served after the idle step that saw them, so that the game shuts down from
// a known place.
#pragma once

// Makes SIGINT and SIGTERM request the quit. Called once by each program's main.
void InstallQuitSignals();

// Requests the quit (the SDL backend when the window is closed).
void RequestQuit();
bool QuitRequestPending();

// Called after every idle step: after a request, runs the handler of
// PlatformSetQuitHandler once (it is expected to shut down and end the
// program), or PlatformExit(0) when there is none or it returns.
void ServeQuitRequest();
