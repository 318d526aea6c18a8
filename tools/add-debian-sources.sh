#!/bin/sh
# Adds deb-src entries for the machine's Debian archive (the same addresses
# and suites as its binary packages), so that apt-get source finds Debian's
# own sources, and reads the lists. Does nothing when they are there.
list=/etc/apt/sources.list.d/keldoran-debian-src.sources
apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:' && exit 0
run=""
[ "$(id -u)" = 0 ] || run=sudo
for sources in /etc/apt/sources.list.d/*.sources; do
  grep -q '^URIs: .*debian' "$sources" && sed -n 's/^Types: deb$/Types: deb-src/; /^Types:/,/^$/p' "$sources"
done | $run tee "$list" >/dev/null
$run apt-get update -qq
