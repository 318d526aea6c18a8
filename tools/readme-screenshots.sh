#!/bin/sh
# Makes the README's screenshots with the scripted runner from a built game
# folder: tools/readme-screenshots.sh [BUILD_DIR]   (default: build)
set -e
command -v convert >/dev/null 2>&1 || { echo "needs ImageMagick's convert (apt-get install imagemagick)" >&2; exit 1; }
build=$(cd "${1:-build}" && pwd)
out=$(cd "$(dirname "$0")/.." && pwd)/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/game/." "$work/"
sh "$(dirname "$0")/default-config.sh" "$work/KELDORAN.CFG"
rm -f "$work/KELDORAN.HSC"
cat > "$work/script.txt" <<'SCRIPT'
wait 9
key p
key p
wait 1
screenshot menu.png
key s
wait 2
key 2
wait 2
key q
key o
key Space
key 7
wait 0.5
key d
key Left
key 4
key l
wait 0.6
key q
key Space
key 7
key o
wait 0.3
key s
key 5
wait 0.2
key q
key 7
wait 0.12
screenshot play.png
wait 2
key Esc
wait 0.3
key y
wait 4
screenshot gameover.png
SCRIPT
(cd "$work" && "$build/keldoran-headless" --script script.txt --clock 21:30:00.00 --max-seconds 30 >/dev/null) || true
for shot in menu play gameover; do
  convert "$work/$shot.png" -scale 200% "$out/$shot.png"
done
echo "screenshots in $out"
