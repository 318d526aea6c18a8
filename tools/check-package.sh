#!/bin/bash
# Installs the Debian package into a new Debian 12 tree, plays it there as a
# player (tools/play-installed.sh: the menu in the window under Xvfb, a
# scripted game, an editor save), removes it, and checks that the player's
# files stay. Usage: tools/check-package.sh PACKAGE.deb BUILD_DIR
#   KELDORAN_TREES  scratch folder (default /var/tmp/keldoran-trees)
set -uo pipefail
package=$1 build=$2
repo=$(cd "$(dirname "$0")/.." && pwd)
trees=${KELDORAN_TREES:-/var/tmp/keldoran-trees}
mkdir -p "$trees"
. "$repo/tools/new-debian-tree.sh"
[ "$(id -u)" = 0 ] || { echo "check-package needs root (mmdebstrap, chroot, mount)" >&2; exit 1; }

log="$trees/package.log"
echo "== a new Debian 12 tree with $package (log: $log)"
# The checks' own tools: the X server, its driver and capture.
new_tree package xvfb,xauth,xdotool,imagemagick >"$log" 2>&1 || { tail -n 20 "$log"; exit 1; }
tree="$trees/package"
mkdir -p "$tree/opt/check"
# The scripted runner is no part of the package; it plays the installed data.
cp "$package" "$build/keldoran-headless" "$repo/tools/play-installed.sh" "$tree/opt/check/"
deb=/opt/check/$(basename "$package")
fail() { echo "check-package: $1" >&2; tail -n 30 "$log"; exit 1; }

in_tree package "apt-get update -q && apt-get install -y -q $deb" >>"$log" 2>&1 || fail "the package did not install"
in_tree package "useradd --create-home player" >>"$log" 2>&1 || fail "no player's account"
in_tree package "runuser -u player -- env HOME=/home/player PATH=/usr/games:/usr/bin:/bin bash /opt/check/play-installed.sh" \
  2>&1 | tee -a "$log"
[ "${PIPESTATUS[0]}" = 0 ] || fail "playing the installed game failed"

in_tree package "apt-get remove -y -q keldoran" >>"$log" 2>&1 || fail "the package did not remove"
[ ! -e "$tree/usr/games/keldoran" ] || fail "the game is still there after the removal"
for file in .local/share/keldoran/KELDORAN.HSC .local/share/keldoran/level1.dat; do
  [ -s "$tree/home/player/$file" ] || fail "the removal took the player's $file"
done
echo "check-package: $(basename "$package") installs, plays as a player and leaves the player's files when removed"
