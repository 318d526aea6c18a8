#!/bin/sh
# Installs the Debian packages the build needs that are missing.
# Usage: tools/install-deps.sh [--no-recommends] PACKAGE...
#   --no-recommends  only what the packages depend on (what the game's build needs)
options=""
if [ "$1" = --no-recommends ]; then
  options="--no-install-recommends"
  shift
fi
missing=""
for package in "$@"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

echo "Installing missing packages:$missing"
if [ "$(id -u)" = 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run="sudo"
else
  echo "Cannot install packages without root. Run this, then try again:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y $options$missing" >&2
  exit 1
fi
$run apt-get update -qq || exit 1
DEBIAN_FRONTEND=noninteractive $run apt-get install -y -qq $options $missing || exit 1
