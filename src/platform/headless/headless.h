// Control of the headless backend, for the scripted runner and in-process
// tests. Time is virtual: it moves only in idle steps, by 1 ms a step, and
// timer ticks, scripted input and audio fall due on that clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/keyboard.h"
#include "platform/runtime/trace_file.h"

// Back to the start state: virtual time 0, time of day 12:00:00.00, empty key
// queue, no key held and the default key repeat, mouse at (320, 100) with no
// button, screen and DAC all 0, no timer, audio closed, no hooks, no trace
// (neither file nor capture nor watcher), no pads, the default settings, the player's
// menu closed and not started (StartPlayerMenu lets F10 open it).
void HeadlessReset();

void HeadlessSetTimeOfDay(uint32_t hundredthsSinceMidnight);
uint64_t HeadlessNowMicroseconds();

// Runs idle steps until the virtual clock has moved by at least this much.
void HeadlessAdvance(uint64_t microseconds);

// Queues a keystroke as the keyboard would (dropped when 15 are queued).
void HeadlessPushKey(Keystroke key);
void HeadlessSetMouse(uint16_t x, uint16_t y);
void HeadlessSetButtons(uint8_t buttons);

// Called at the start of every idle step with the virtual time (the runner
// executes the script commands that fall due here), and while the player's
// menu holds the game with the time held added: the script goes on while
// the game's clock stands still.
void HeadlessSetIdleHook(void (*hook)(uint64_t nowMicroseconds));

// When the virtual clock (with the time held by the player's menu) passes
// this limit the run ends with PlatformExit(124).
void HeadlessSetTimeLimit(uint64_t microseconds);

// Trace lines go to this file (nullptr: none) as they happen.
void HeadlessSetTracePath(const char* path);
// For in-process tests: from now on the first maxLines trace lines are also
// kept in memory (0, the start state: none).
void HeadlessCaptureTrace(size_t maxLines);
const std::vector<std::string>& HeadlessTraceLines();
// Called with every trace line as it is made, file or not (the script's
// wait-for watches them).
void HeadlessSetTraceWatcher(void (*watcher)(const std::string& line));

// The mix of the whole run is written here as 16-bit PCM at exit.
void HeadlessSetWavPath(const char* path);

// With a sink, an audio output opened from now on takes the kit's
// operations as commands and hands each batch to it, as the browser's does;
// nullptr (and HeadlessReset): the fill routine as usual.
void HeadlessSendAudioCommandsTo(void (*sink)(const uint8_t* commands, int byteCount));

// A trace or WAV file that cannot be written in full ends the run with a
// message on stderr and this exit code.
constexpr int HeadlessOutputFailedCode = TraceFailedExitCode;

// Page 0 through the DAC (8-bit components), 320 x 200, the pointer included
// while shown, as RGB triples; and the same written as a PNG file.
std::vector<uint8_t> HeadlessScreenRgb();
bool HeadlessWriteScreenshot(const char* pngPath);

// For in-process tests: PlatformExit, once the journal has finished, calls
// this with the exit code instead of ending the program. It must not return
// (a test's hook throws). HeadlessReset clears it.
void HeadlessSetExitHook(void (*hook)(int code));

// The screen at the end of the run (PlatformExit) is written here as a PNG.
void HeadlessSetExitScreenshot(const char* pngPath);

// What the printer received.
const std::vector<uint8_t>& HeadlessPrinterBytes();

// What the console received (banner and messages), also echoed to stdout.
const std::string& HeadlessConsoleText();
