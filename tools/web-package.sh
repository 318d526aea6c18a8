#!/bin/sh
# Completes the browser build in BUILD/web: packs the game data of BUILD/game
# (without the programs and the player's own files) and adds the page.
# Usage: tools/web-package.sh [BUILD_DIR]   (default: build)
set -e
build=${1:-build}
source=$(cd "$(dirname "$0")/.." && pwd)/src/platform/web/page
staging="$build/web-data"
rm -rf "$staging"
mkdir -p "$staging"
for file in "$build"/game/*; do
  name=$(basename "$file")
  case "$name" in KELDORAN.CFG|KELDORAN.HSC|PRINTER.OUT) continue ;; esac
  [ -f "$file" ] && [ ! -x "$file" ] && cp -p "$file" "$staging/"
done
packager="$(em-config EMSCRIPTEN_ROOT)/tools/file_packager.py"
(cd "$build/web" && python3 "$packager" keldoran.data --preload "../web-data@/data" \
  --js-output=keldoran-data.js >/dev/null)
cp "$source"/* "$build/web/"
# The preview for links shared to the game: its menu, as the README shows it.
cp "$source/../../../../docs/web-menu.png" "$build/web/preview.png"
echo "browser build in $build/web"
