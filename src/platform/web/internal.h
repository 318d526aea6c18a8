// What the files of the browser backend share among themselves. The game
// runs on the page's one thread: the timer and the input callbacks are
// served in the game's waits (idle.cpp). Only the mixer runs apart, on the
// audio thread (audio.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "platform/journal/backend.h"

// Milliseconds since the page started, with a fraction (BackendMicroseconds
// on the same clock).
double WebNowMilliseconds();

// Stops the clock while the player's menu holds the game (clock.cpp).
void HoldWebClock(bool held);
// Lets the output play silence, and no gap, while the game is held (audio.cpp).
void HoldWebAudio(bool held);
// Presents at once when the picture changed (display.cpp).
void PresentIfChanged();

// Each device's share of a wait. Each returns when it next falls due
// (infinity: not before something else happens).
double ServeKeyRepeat(double now);       // keyboard.cpp
void ServeAudio();                       // audio.cpp: the player's volumes reach the mixer
double ServePointerButtons(double now);  // events.cpp
void ServePrinter();                     // printer.cpp: a finished print becomes a download
void ServeSavedFiles();                  // storage.cpp: saved files reach IndexedDB
double ServeDisplay(double now);         // display.cpp: a changed screen, once a refresh at most
bool ServePads(double now);              // pads.cpp: true when a pad changed

// Input (events.cpp): installs the keyboard and mouse callbacks, and counts
// the events they took, so that a wait ends at input. StopInput, at the
// game's end, leaves the keyboard and the mouse to the page.
void StartInput();
void StopInput();
uint64_t WebInputEvents();
void WebNoteInput();  // input that came another way (pads)
// keyboard.cpp: browser key events by their code ("KeyA", "ArrowUp", ...);
// the game uses the keys of WebIsGameKey, and the page must not act on them.
bool WebIsGameKey(const char* code);
void WebKeyDown(const char* code, const char* typed, bool shift);  // typed: the event's key
void WebKeyUp(const char* code);
void WebKeysLost();  // the page lost the focus: no key is held any more

// storage.cpp: the game folder, with what earlier visits saved laid over the
// packed data; and the note that a file was written.
void PrepareGameFolder();
void NoteSavedFile(const std::string& name);
