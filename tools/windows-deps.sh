#!/bin/sh
# Builds SDL2 for Windows (mingw-w64, a static library) from Debian's own
# source package of the version installed for the Linux build, into
# DIR/prefix. A stamp naming the version keeps a finished build: run again,
# it does nothing. (ENet's source files are not served by the archive, so the
# Windows programs have no network play.)
# Usage: tools/windows-deps.sh DIR
set -eu
dir=$(mkdir -p "$1" && cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-3}

version_of() { dpkg-query -W -f='${Version}' "$1"; }
sdl_version=$(version_of libsdl2-dev)
stamp="sdl2 $sdl_version"
[ "$(cat "$dir/prefix/.built" 2>/dev/null)" = "$stamp" ] && exit 0

rm -rf "$dir/source" "$dir/prefix" "$dir/sdl2-build"
mkdir -p "$dir/source"
cd "$dir/source"
# Source only: the packages' own build steps (and their build dependencies) are not needed.
apt-get source -qq --download-only "libsdl2=$sdl_version"
dpkg-source -x ./*.dsc >/dev/null
sdl_source=$(find . -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)

echo "Building SDL2 $sdl_version for Windows"
cmake -S "$sdl_source" -B "$dir/sdl2-build" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dir/prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$dir/sdl2-configure.log"
cmake --build "$dir/sdl2-build" -j "$jobs" >"$dir/sdl2-build.log"
cmake --install "$dir/sdl2-build" >/dev/null

echo "$stamp" >"$dir/prefix/.built"
