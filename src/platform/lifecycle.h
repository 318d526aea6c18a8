// Program end and outside requests to stop.
#pragma once

// Ends the program with the exit code after the backend has closed its
// devices (headless: trace "exit code=N", write the WAV). Every exit of the
// game goes through here.
[[noreturn]] void PlatformExit(int code);

// The routine that runs, from an idle step, when the user closes the window
// or the program gets Ctrl+C or SIGTERM. It is expected to shut the game down
// and call PlatformExit(0).
void PlatformSetQuitHandler(void (*handler)());
