#!/bin/sh
# The browser build in Debian's chromium (headless): download sizes, time to
# the menu, frame times over a minute of four-player play, and the CPU load
# of the browser while the menu idles. Needs `make web` and the browser
# tests' npm packages (make web-test-deps).
# Usage: bench/web_browser.sh [BUILD-FOLDER]
exec node "$(dirname "$0")/web_browser.js" "${1:-build}"
