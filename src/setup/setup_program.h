// The set-up program: the main menu, the sound dialog and the pickers, which
// edit the sound configuration and save it to KELDORAN.CFG.
#pragma once
#include <cstdint>

#include "config/config.h"
#include "setup/text_screen.h"

extern SoundConfig SetupConfig;           // the configuration being edited
extern int MainPosition;                  // the main menu's last choice
extern uint8_t StartScreen[ScreenBytes];  // the screen as the program found it

// How the run ended, for main: whether the file was written, and the
// errno-style number when writing it failed (0 otherwise).
struct SetupOutcome {
    bool saved;
    int saveError;
};

// The whole run on an open terminal, from reading KELDORAN.CFG to the screen
// restored as it was found. Called by main.
SetupOutcome RunSetup();

// The status box from SetupConfig, and the status line.
void ShowSoundStatus();
// The sound dialog, until Done or Esc.
void SoundConfigDialog();
// One picker each; Esc keeps the value.
void PickCardType();
void PickIoAddress();
void PickIrq();
void PickDma();
// Writes SetupConfig to KELDORAN.CFG; 0 or an errno-style number.
int SaveConfig();
