#!/bin/sh
# Key latency of the real program under Xvfb with the X server's key repeat at
# 33 a second: player 1 holds the fire key for 3 s (xdotool keydown), then Esc
# is tapped; prints how long the quit prompt takes to appear on the window and
# how many of the Esc taps were lost (no prompt within 2 s). Goal: within 2
# frames (80 ms), none lost.
# Usage: bench/sdl_key_latency.sh [BUILD-FOLDER]
build=${1:-build}
game="$build/game"
taps=5

for tool in Xvfb xdotool xset cc; do
  command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 0; }
done
if [ ! -x "$game/keldoran" ] || [ ! -e "$game/MENU.AFP" ] || [ ! -e "$game/level1.dat" ]; then
  echo "skipped: the game and its data are not in $game yet"
  exit 0
fi

work=$(mktemp -d)
xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# probe WINDOW X Y W H TIMEOUT_MS COMMAND...: runs the command and prints the
# milliseconds until the window's rectangle changes, or "lost".
cat > "$work/probe.c" <<'PROBE'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static unsigned long Hash(Display* d, Window w, int x, int y, int width, int height) {
    XImage* image = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap);
    unsigned long hash = 1469598103934665603UL;
    if (image == NULL) return 0;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) hash = (hash ^ XGetPixel(image, i, j)) * 1099511628211UL;
    XDestroyImage(image);
    return hash;
}

int main(int argc, char** argv) {
    if (argc < 8) return 2;
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) return 2;
    Window w = strtoul(argv[1], NULL, 0);
    int x = atoi(argv[2]), y = atoi(argv[3]), width = atoi(argv[4]), height = atoi(argv[5]);
    double timeout = atof(argv[6]);
    unsigned long before = Hash(d, w, x, y, width, height);
    double start = NowMs();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[7], argv + 7);
        _exit(127);
    }
    int changed = 0;
    while (!changed && NowMs() - start < timeout) {
        changed = Hash(d, w, x, y, width, height) != before;
        if (!changed) usleep(1000);
    }
    if (changed) printf("%.0f\n", NowMs() - start);
    else printf("lost\n");
    waitpid(child, NULL, 0);
    return 0;
}
PROBE
cc -O2 -o "$work/probe" "$work/probe.c" -lX11 || { echo "skipped: cannot build the X probe (libx11-dev)"; exit 0; }

. "$(dirname "$0")/../tools/start-xvfb.sh"
DISPLAY=$display
export DISPLAY
xset r rate 500 33

mkdir "$work/game"
find "$game" -maxdepth 1 -type f -exec cp {} "$work/game/" \;
sh "$(dirname "$0")/../tools/default-config.sh" "$work/game/KELDORAN.CFG" 0   # silent card
(cd "$work/game" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec ./keldoran >/dev/null 2>&1) &
pid=$!
sleep 12
window=$(xdotool search --name Keldoran | head -n 1)
[ -n "$window" ] || { echo "the game's window did not open"; exit 1; }
xdotool windowfocus "$window" mousemove --window "$window" 320 20
# Start a game of episode 1; both players ready.
xdotool key s; sleep 1; xdotool key 1; sleep 4; xdotool key q; sleep 0.5; xdotool key o; sleep 1

# The right part of the quit prompt's banner (69, 95, 182 x 9 on the 320 x 200
# screen) in the 640 x 480 window: no player or shot of this start crosses it.
region="300 231 180 16"
lost=0
times=""
for _ in $(seq "$taps"); do
  xdotool keydown q
  sleep 3
  shown=$("$work/probe" "$window" $region 2000 xdotool key Escape)
  xdotool keyup q
  if [ "$shown" = lost ]; then
    lost=$((lost + 1))
  else
    times="$times $shown"
    "$work/probe" "$window" $region 2000 xdotool key n >/dev/null
  fi
  sleep 1
done
kill -TERM "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
echo "$times" | awk -v lost="$lost" -v taps="$taps" '{
  n = split($0, t, " "); max = 0; sum = 0
  for (i = 1; i <= n; ++i) { sum += t[i]; if (t[i] > max) max = t[i] }
  if (n > 0) printf "quit prompt after Esc (fire held 3 s, X repeat 33/s): mean %.0f ms, worst %d ms (goal <= 80 ms)\n", sum / n, max
  printf "Esc taps lost: %d of %d (goal 0)\n", lost, taps
}'
