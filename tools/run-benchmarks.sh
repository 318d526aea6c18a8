#!/bin/sh
# Runs every benchmark program of a build folder and prints its figures.
build=${1:-build}
status=0
for bench in "$build"/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" || status=1
done
exit $status
