// What the targets that run the game share: a run on the headless backend
// with the timer, and the sound kit mixing without a device.
#pragma once

// A fresh headless backend for one input, with the game's 100 Hz timer
// driving the frame clock, and a limit on virtual time that turns a wait
// without end into a finding (the run exits) instead of a hang.
void StartGameRun();
void EndGameRun();

// Opens the sound kit without a device at a low rate: the player steps by
// timer ticks, not by output frames, so a low rate only makes runs faster.
// 0 on success.
int OpenOfflineSoundKit();
// Mixes this many seconds of output through the kit.
void MixSeconds(double seconds);
