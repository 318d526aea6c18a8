#!/bin/sh
# The game's Windows icon: the K of the title on the main menu, in the sizes
# Explorer and the task bar show.
# Usage: tools/make-icon.sh OUT.ico
here=$(cd "$(dirname "$0")/.." && pwd)
convert "$here/docs/menu.png" -crop 62x80+122+18 +repage -background none -gravity center -extent 80x80 -define icon:auto-resize=64,48,32,16 "$1"
