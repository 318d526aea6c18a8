// The game's parts of the state that recordings and joined machines check
// every second: the players, the shots and impacts, and the play area.
#pragma once

void AddPlayStateChecks();
