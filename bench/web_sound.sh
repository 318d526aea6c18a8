#!/bin/sh
# The browser build's sound and idle cost against the window build's, in one
# run: key to sound (player 1's fire key to the first block of its effect
# taken by the output, 15 taps in a game), the gaps in a minute of
# four-player play (the browser's worklet counts them), and the CPU while the
# menu idles, with the browser's busiest threads. The window build runs under
# Xvfb with SDL's disk output into a pipe. Needs `make web`, the browser
# tests' npm packages (make web-test-deps), Xvfb and xdotool.
# Usage: bench/web_sound.sh [BUILD-FOLDER [OTHER-WEB-FOLDER]]
#   OTHER-WEB-FOLDER: another browser build measured in the same run, e.g. an
#   earlier version's BUILD/web.
for tool in Xvfb xdotool mkfifo; do
  command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 0; }
done
exec node "$(dirname "$0")/web_sound.js" "${1:-build}" ${2:+"$2"}
