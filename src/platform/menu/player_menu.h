// The player's menu: opened with F10 (or a pad's Guide button) over any
// screen of the game, drawn by the platform over the shown picture and never
// into the game's pages. While it is open the game is held (its waits do not
// return, platform/journal/backend.h), so the game's rules, timing and
// recordings do not see it. It sets the volumes, the keys of play, the pads,
// the display and the play loop's key taking (saved into KELDORAN.INI),
// takes screenshots and asks before quitting.
#pragma once
#include <cstdint>
#include <string>

#include "platform/keyboard.h"

// Lets F10 open the menu: the keystroke filter of the game programs (not the
// set-up program). Also the menu's start state.
void StartPlayerMenu();
// Closed, nothing to show, no filter (HeadlessReset).
void ResetPlayerMenu();

bool PlayerMenuIsOpen();
void OpenPlayerMenu();

// The window's close button: during play the menu asks whether to quit
// (a second close while it asks quits); elsewhere the program quits.
void PlayerMenuCloseRequested();

// The keystroke filter (platform/keyboard/key_queue.h): F10 opens the menu;
// while it is open it takes every keystroke.
bool PlayerMenuTakesKeystroke(Keystroke key);

// Looks at the pointer (its buttons and position) for the open menu; called
// from every step of the held game.
void PlayerMenuServePointer();

// A line shown over the picture for a few seconds (screenshot saved, a
// settings file that could not be written).
void ShowPlayerNotice(const std::string& text);

// A message the player must see before the program ends (a network game or
// a replay that cannot go on): shown over the last picture in the window
// until a key, a click or the close button; nothing without a window.
void ShowFinalNotice(const std::string& title, const std::string& text);

// Writes the picture as a player sees it, without the menu, into the
// player's pictures folder, and shows where as a notice.
void TakePlayerScreenshot();

// Network play tells the menu how it stands ("host: machine 1 ... 12 ms");
// the main page shows it under its rows. nullptr: no network play.
void SetNetworkStatusSource(std::string (*status)());

// Changes whenever what DrawPlayerMenu draws changes.
uint32_t PlayerMenuPictureVersion();

// Draws the open menu or the notice over a composed 320 x 200 picture
// (0x00RRGGBB words) in the colours of the DAC it was composed with.
void DrawPlayerMenu(uint32_t* picture, const uint8_t* dac);
