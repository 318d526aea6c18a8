// The game pads as the game logic sees them: each pad types its player's
// keys, and the game says which of the two button tables of the settings
// applies: the one of play (steering, fire) or the one for everything else
// (menu, prompts, name entry).
#pragma once

// Called by the play loop: true while its frames run, false around its
// prompts and after the game. Keys held at the change stay held until let go.
void PadsSetPlay(bool playing);

// Called by the high-score name entry around its loop: while it runs, the
// pads work a letter picker that types the name instead of their tables.
void PadsSetNameEntry(bool entering);
