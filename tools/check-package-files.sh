#!/bin/sh
# The checks of the Debian package: its desktop entry, its AppStream
# metainfo and the package itself (lintian; errors and warnings fail).
# Usage: tools/check-package-files.sh PACKAGE.deb
set -e
source=$(cd "$(dirname "$0")/.." && pwd)/packaging
desktop-file-validate "$source/keldoran.desktop"
appstream-util validate-relax --nonet "$source"/*.metainfo.xml
status=0
# lintian's warning that it runs as root is how packages are built here.
found=$(lintian --fail-on error,warning "$1" 2>&1) || status=$?
printf '%s\n' "$found" | grep -v '^running with root privileges' || true
[ "$status" = 0 ] || { echo "lintian found faults in $1" >&2; exit 1; }
echo "$1: $(($(stat -c %s "$1") / 1024)) KB; desktop entry, metainfo and lintian passed"
