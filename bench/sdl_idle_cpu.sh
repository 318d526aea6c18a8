#!/bin/sh
# CPU load of the real program while it idles in the main menu for 20 s under
# Xvfb with SDL's software renderer: CPU seconds per wall-clock second, for a
# silent card and for a Sound Blaster 16 mixing at 44100 Hz into SDL's dummy
# audio output. Goal: at most 0.05. Ends each run with SIGTERM, which must
# quit cleanly (exit code 0).
# Then the steadiness of the frames in the window: the game's frame clock
# with every frame presented for 10 s (build/sdl_frame_timing), the mean and
# the standard deviation of the frame-to-frame intervals. Goal: standard
# deviation at most 1 ms (a frame is 40 ms).
# Then for each renderer setting of KELDORAN.INI (auto, software, accelerated)
# the time to the first picture, the memory and the threads at the start
# (build/sdl_renderer_start; goal: auto no dearer than software where OpenGL
# would draw in software), and the idle load as above with a silent card;
# goal for auto: at most 0.05.
# Usage: bench/sdl_idle_cpu.sh [BUILD-FOLDER]
build=${1:-build}
game="$build/game"
intro_seconds=12
measure_seconds=20

command -v Xvfb >/dev/null 2>&1 || { echo "skipped: Xvfb is not installed (package xvfb)"; exit 0; }
if [ ! -x "$game/keldoran" ] || [ ! -e "$game/MENU.AFP" ]; then
  echo "skipped: the game and its data are not in $game yet"
  exit 0
fi

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

. "$(dirname "$0")/../tools/start-xvfb.sh"

mkdir "$work/game"
find "$game" -maxdepth 1 -type f -exec cp {} "$work/game/" \;
ticks_per_second=$(getconf CLK_TCK)
status=0

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# $1: the card type of the default configuration, $2: its name.
measure() {
  sh "$(dirname "$0")/../tools/default-config.sh" "$work/game/KELDORAN.CFG" "$1"
  (cd "$work/game" && DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=${render_driver-software} SDL_AUDIODRIVER=dummy \
    exec ./keldoran >/dev/null 2>&1) &
  pid=$!
  sleep "$intro_seconds"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$2: the game ended before the menu"
    status=1
    return
  fi
  before=$(cpu_ticks "$pid")
  sleep "$measure_seconds"
  after=$(cpu_ticks "$pid")
  kill -TERM "$pid"
  wait "$pid"
  code=$?
  awk -v used=$((after - before)) -v hz="$ticks_per_second" -v wall="$measure_seconds" -v name="$2" \
    'BEGIN { printf "%s: %.3f CPU seconds per wall second over %d s in the menu (goal <= 0.05)\n", name, used / hz / wall, wall }'
  if [ "$code" -ne 0 ]; then
    echo "$2: SIGTERM ended the game with exit code $code, not 0"
    status=1
  fi
}

measure 0 "silent card"
measure 4 "Sound Blaster 16, 44100 Hz"
if [ -x "$build/sdl_frame_timing" ]; then
  DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software "$build/sdl_frame_timing" || status=1
else
  echo "frame spread skipped: $build/sdl_frame_timing is not built"
fi
# An empty SDL_RENDER_DRIVER leaves the choice to the game's setting.
render_driver=""
if [ -x "$build/sdl_renderer_start" ]; then
  DISPLAY=$display SDL_VIDEODRIVER=x11 "$build/sdl_renderer_start" || status=1
else
  echo "renderer start skipped: $build/sdl_renderer_start is not built"
fi
for renderer in auto software accelerated; do
  printf '[display]\nrenderer = %s\n' "$renderer" > "$work/game/KELDORAN.INI"
  measure 0 "renderer = $renderer, silent card"
done
exit $status
