// SDL's drivers that show or play nothing. SDL falls back to them when no
// display or sound device opens, and a game on them runs unseen and unheard.
#pragma once

// True when driver (the name SDL reports) is such a driver and the user did
// not choose one: chosen is the SDL_VIDEODRIVER or SDL_AUDIODRIVER setting,
// nullptr or empty when unset.
bool FallbackDriverShowsNothing(const char* driver, const char* chosen);
