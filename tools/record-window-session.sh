#!/bin/bash
# Records a long session of the game in its window under an X server of its
# own (Xvfb), driven by xdotool with keys and mouse moves drawn from a seeded
# sequence: games of two to four players holding and tapping their keys, the
# player's menu (sometimes switching "Keys in a frame"), the quit question,
# name entry, the editor with the mouse, the About and instruction screens.
# It waits for the trace's lines where a screen must be there for its keys.
#
# Usage: tools/record-window-session.sh GAME_FOLDER OUT.kjn [MINUTES] [SEED]
# GAME_FOLDER holds the game (keldoran) and its data, as build/game does; the
# session plays in a copy of it without high scores.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 GAME_FOLDER OUT.kjn [MINUTES] [SEED]" >&2; exit 2; }
source_folder=$(cd "$1" && pwd)
out=$(realpath -m "$2")
minutes=${3:-12}
RANDOM=${4:-1}
work=$(mktemp -d)
cp "$source_folder"/* "$work"/ 2>/dev/null || true
rm -f "$work"/KELDORAN.HSC "$work"/keldoran.hsc
[ -e "$work"/KELDORAN.CFG ] || sh "$(dirname "$0")"/default-config.sh "$work"/KELDORAN.CFG
cd "$work"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 60); do [ -s display ] && break; sleep 0.5; done
export DISPLAY=":$(cat display)"
SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
  ./keldoran --trace session.trace --record "$out" >game.log 2>&1 &
game=$!

count() { cat session.trace 2>/dev/null | grep -c -- "$1" || true; }
# Waits until the trace holds at least $2 (default 1) lines with $1; a game
# that went astray (a screen the keys did not expect) ends the recording.
await() {
  local deadline=$((SECONDS + 300))
  until [ "$(count "$1")" -ge "${2:-1}" ]; do
    kill -0 $game 2>/dev/null || { echo "the game ended before its trace showed $1" >&2; exit 1; }
    [ $SECONDS -lt $deadline ] || { echo "no $1 in the trace for 5 minutes" >&2; kill $game; exit 1; }
    sleep 0.05
  done
}
key() { xdotool key "$@"; }
pause() { sleep "$(printf '0.%02d' $((RANDOM % ${1:-40} + 2)))"; }  # a person's pace between keys

# The window is open once the opening's music starts. A search can fail
# when another window goes away while it looks (SDL's own at start-up).
await "PlayMusic file=ST.AFM"
until window=$(xdotool search --name Keldoran 2>/dev/null | head -1) && [ -n "$window" ]; do
  kill -0 $game 2>/dev/null || exit 1
  sleep 0.05
done
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true  # no window manager here
play_keys=(w d s a q p apostrophe semicolon l o Up Right Down Left space 8 6 5 4 7)
# Back to the main menu from wherever the keys led (play, the quit
# question, the game-over screen, name entry, an information screen): keys
# that each of them takes, until the menu starts again.
to_menu() {
  local deadline=$((SECONDS + 300))
  until [ "$(count "PlayMusic file=MENU.AFM")" -gt "$1" ]; do
    kill -0 $game 2>/dev/null || { echo "the game ended outside the menu" >&2; exit 1; }
    [ $SECONDS -lt $deadline ] || { echo "the game did not come back to the menu" >&2; kill $game; exit 1; }
    key Escape; sleep 0.3; key y; sleep 1; key q o $((RANDOM % 9 + 1)) Return space; sleep 1
  done
}
key Escape
await "PlayMusic file=MENU.AFM"
end=$((SECONDS + minutes * 60))
while [ $SECONDS -lt $end ]; do
  menus=$(count "PlayMusic file=MENU.AFM")
  choice=$((RANDOM % 100))
  if [ $choice -lt 60 ]; then
    for _ in $(seq $((RANDOM % 3))); do key p; done
    key s $((RANDOM % 3 + 1))
    stop=$((SECONDS + RANDOM % 70 + 20))
    held=()
    while [ $SECONDS -lt $stop ]; do
      k=${play_keys[RANDOM % ${#play_keys[@]}]}
      r=$((RANDOM % 100))
      if [ $r -lt 40 ] && [[ " ${held[*]} " != *" $k "* ]]; then
        xdotool keydown "$k"; held+=("$k")
      elif [ $r -lt 70 ] && [ ${#held[@]} -gt 0 ]; then
        i=$((RANDOM % ${#held[@]})); xdotool keyup "${held[i]}"; unset 'held[i]'; held=("${held[@]}")
      elif [ $r -lt 75 ]; then
        key F10; sleep 0.5
        if [ $((RANDOM % 10)) -lt 3 ]; then key Down Down Down Down Down Down Down Down Down Return; fi
        key Escape
      else
        key "$k"
      fi
      pause
    done
    for k in "${held[@]}"; do xdotool keyup "$k"; done
  elif [ $choice -lt 75 ]; then
    key e; sleep 2
    for _ in $(seq $((RANDOM % 25 + 5))); do
      xdotool mousemove --window "$window" $((RANDOM % 640)) $((RANDOM % 420))
      [ $((RANDOM % 2)) -eq 0 ] && xdotool click 1
      pause 30
    done
    # The editor's Quit area, then yes.
    xdotool mousemove --window "$window" 608 454; sleep 0.3; xdotool click 1; sleep 1; key y
  elif [ $choice -lt 85 ]; then
    key a; sleep 3
  else
    key i; sleep 2
    for _ in 1 2 3 4 5; do key space; sleep 1; done
  fi
  to_menu "$menus"
done
key x
wait $game
cp session.trace "${out%.kjn}.trace"
echo "recorded $out ($(stat -c %s "$out") bytes) and the window's trace ${out%.kjn}.trace"
