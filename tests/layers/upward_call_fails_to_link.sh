#!/bin/sh
# Builds the two-layer fixture: the upper layer's link check links, the lower
# one's, which calls up, stops at the undefined reference.
#   usage: upward_call_fails_to_link.sh SOURCE_DIR WORK_DIR CXX_COMPILER
set -u
source_dir=$1 work=$2 compiler=$3
rm -rf "$work"
cmake -S "$source_dir/tests/layers/fixture" -B "$work" -DKELDORAN_SOURCE_DIR="$source_dir" \
    -DCMAKE_CXX_COMPILER="$compiler" >"$work.configure.log" 2>&1 || { cat "$work.configure.log"; exit 1; }
cmake --build "$work" --target keldoran_upper_links >"$work.upper.log" 2>&1 ||
    { cat "$work.upper.log"; echo "the upper layer's link check failed"; exit 1; }
if cmake --build "$work" --target keldoran_lower_links >"$work.lower.log" 2>&1; then
    echo "the lower layer linked although it calls up"
    exit 1
fi
grep -q "undefined reference to .UpwardCall" "$work.lower.log" || { cat "$work.lower.log"; exit 1; }
echo "an upward call does not link"
