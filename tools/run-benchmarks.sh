#!/bin/sh
# Runs every benchmark program of a build folder, and every benchmark script
# of bench/ with that folder as its argument, and prints their figures.
build=${1:-build}
bench_sources=$(dirname "$0")/../bench
status=0
for bench in "$build"/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" || status=1
done
for script in "$bench_sources"/*.sh; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  sh "$script" "$build" || status=1
done
exit $status
