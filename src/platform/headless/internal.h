// What the files of the headless backend share among themselves.
#pragma once
#include <cstdint>
#include <string>

// The virtual clock in microseconds (HeadlessNowMicroseconds).
extern uint64_t VirtualNow;

// One step that moves the clock by delta microseconds: script hook, timer
// ticks, audio, time limit.
void VirtualStep(uint64_t delta);

// Called by VirtualStep when the clock has reached the next due time.
void RenderDueAudio();
extern uint64_t NextAudioChunkAt;  // UINT64_MAX while no audio device is open

// Every module's share of HeadlessReset, and of PlatformExit.
void ResetHeadlessClock();
void ResetHeadlessDisplay();
void ResetHeadlessAudio();
void ResetHeadlessTrace();
void ResetHeadlessConsole();
void FinishHeadlessAudio();  // renders what is due and writes the WAV
void AbandonHeadlessWav();   // closes the WAV after a failure, removing a file
void FinishHeadlessTrace();  // flushes and closes the trace file

// Ends the run after a failed write of an output file (what: "trace" or
// "WAV file"), with HeadlessOutputFailedCode; the trace takes no more lines.
[[noreturn]] void FailHeadlessOutput(const char* what, const std::string& path, int error);
