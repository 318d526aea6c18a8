// The module player: reads a ModuleRecord row by row and tick by tick and
// drives the music voices. Runs inside the fill routine.
#pragma once
#include "sound/module.h"

// Note periods and the other tables; called once before the first PlayerStart
// (outside the fill routine, as it computes them).
void BuildPlayerTables();

// Plays module from order 0, row 0 (the caller holds the kit lock).
void PlayerStart(const ModuleRecord* module);
// Stops reading the module and fades out the voices that the music owns.
void PlayerStop();
// The module that plays, or nullptr.
const ModuleRecord* PlayerModule();

// Runs the tick that falls due now, if any, and returns how many of the next
// frames (1..frames) belong to the current tick: the caller mixes them
// before it steps again.
int PlayerStep(int frames);

// Where the music is: the order and row of the last row read.
int PlayerOrder();
int PlayerRow();
