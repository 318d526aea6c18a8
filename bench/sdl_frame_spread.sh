#!/bin/sh
# The steadiness of the frames in the window: the game's frame clock under
# Xvfb with SDL's software renderer, every frame presented, for 10 s. Prints
# the mean and the standard deviation of the frame-to-frame intervals.
# Goal: standard deviation at most 1 ms (a frame is 40 ms).
# Usage: bench/sdl_frame_spread.sh [BUILD-FOLDER]
build=${1:-build}
program="$build/sdl_frame_timing"

command -v Xvfb >/dev/null 2>&1 || { echo "skipped: Xvfb is not installed (package xvfb)"; exit 0; }
[ -x "$program" ] || { echo "skipped: $program is not built yet"; exit 0; }

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do
  [ -s "$work/display" ] && break
  sleep 0.5
done
[ -s "$work/display" ] || { echo "skipped: Xvfb did not start"; exit 0; }
DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software "$program"
