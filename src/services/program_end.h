// The end of the program, whichever way it comes: what the start-up has
// started (sound, timer, graphics) is shut down in one place.
#pragma once

// The run time's own error numbers; others are the system's.
constexpr int DiskReadError = 100, DiskWriteError = 101;

enum class StartedPart { Sound, Timer, Graphics };

// Records that the part is running, so that ShutDown stops it.
void NoteStarted(StartedPart part);

// Closes the graphics mode now, for a message in text mode.
void StopGraphics();

// Stops every part that is running; a part is stopped once.
void ShutDown();

// Shuts down and ends the program with the code; used by the normal end,
// fatal errors and the quit handler. A run-time error report names the code
// when it is not 0.
[[noreturn]] void EndProgram(int code);
