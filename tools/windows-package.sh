#!/bin/sh
# Packs the Windows programs of BUILD/windows with the game data of BUILD/game
# (made by the Linux generator), a default KELDORAN.CFG and KELDORAN.INI and
# the read-me into BUILD/keldoran-windows-VERSION.zip, in a folder Keldoran.
# Usage: tools/windows-package.sh BUILD VERSION
set -e
build=$1
version=$2
here=$(cd "$(dirname "$0")/.." && pwd)
staging="$build/windows-zip/Keldoran"
zip="$build/keldoran-windows-$version.zip"
rm -rf "$build/windows-zip" "$zip"
mkdir -p "$staging"
for file in "$build"/game/*; do
  name=$(basename "$file")
  case "$name" in KELDORAN.CFG|KELDORAN.INI|KELDORAN.HSC|PRINTER.OUT|REGFORM.TXT.*) continue ;; esac
  [ -f "$file" ] && [ ! -x "$file" ] && cp "$file" "$staging/"
done
for program in keldoran setup keldoran-headless afmplay; do cp "$build/windows/$program.exe" "$staging/"; done
sh "$here/tools/default-config.sh" "$staging/KELDORAN.CFG"
# Line ends as Notepad and other Windows editors expect.
sed 's/$/\r/' "$here/data/KELDORAN.INI" >"$staging/KELDORAN.INI"
sed 's/$/\r/' "$here/data/windows/README.TXT" >"$staging/README.TXT"
(cd "$build/windows-zip" && zip -qrX9 "../$(basename "$zip")" Keldoran)
echo "Windows package: $zip ($(wc -c <"$zip") bytes)"
