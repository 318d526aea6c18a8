#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build and prints what each did: a
# table of executions, executions per second and inputs added per target,
# with the total and the machine's load.
# Usage: tools/run-fuzz.sh BUILD_DIR SECONDS [JOBS] [TARGET...]
# Each target runs SECONDS on its corpus (BUILD_DIR/fuzz-corpus/NAME, kept
# from run to run), started from the seeds and the checked-in corpus
# fuzz/corpus/NAME (replayed first, so what earlier runs learned is tested
# every time), with fuzz/dictionaries/NAME.dict when there is one, JOBS
# targets at a time. Findings go to BUILD_DIR/fuzz-findings; the exit status
# is 1 when there is one. To keep what a run learned, minimise it into the
# checked-in corpus:  fuzz_NAME -merge=1 fuzz/corpus/NAME BUILD_DIR/fuzz-corpus/NAME
# Absolute: a target that runs the whole game is in the game folder while
# it runs, which is where a finding is written from.
build=$(cd "$1" && pwd) || exit 2
seconds=$2
jobs=${3:-1}
[ $# -ge 3 ] && shift 3 || shift $#
targets="$*"
[ -n "$targets" ] || targets=$(cd "$build" && ls fuzz_* | sed 's/^fuzz_//')
[ -n "$targets" ] || { echo "no fuzz targets in $build: run make fuzz" >&2; exit 2; }
mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings" "$build/fuzz-logs"

source=$(cd "$(dirname "$0")/.." && pwd)

run_one() {
    name=$1
    mkdir -p "$build/fuzz-corpus/$name"
    dictionary=
    [ -f "$source/fuzz/dictionaries/$name.dict" ] && dictionary="-dict=$source/fuzz/dictionaries/$name.dict"
    kept=
    [ -d "$source/fuzz/corpus/$name" ] && kept="$source/fuzz/corpus/$name"
    "$build/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 $dictionary \
        -artifact_prefix="$build/fuzz-findings/$name-" \
        "$build/fuzz-corpus/$name" "$build/fuzz-seeds/$name" $kept > "$build/fuzz-logs/$name.log" 2>&1
    echo $? > "$build/fuzz-logs/$name.status"
}

running=0
for name in $targets; do
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n 2>/dev/null || wait
        running=$((running - 1))
    fi
done
wait

failed=0
total=0
row='%-16s %8s %14s %10s %6s  %s\n'
printf "$row" target seconds executions "exec/s" new result
for name in $targets; do
    log="$build/fuzz-logs/$name.log"
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    added=$(sed -n 's/^stat::new_units_added: *//p' "$log")
    total=$((total + ${execs:-0}))
    result=ok
    if [ "$(cat "$build/fuzz-logs/$name.status")" != 0 ]; then
        result="FINDING, see $log"
        failed=1
    fi
    printf "$row" "$name" "$seconds" "${execs:-?}" "${rate:-?}" "${added:-?}" "$result"
done
printf "$row" total "" "$total" "" "" "load average $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)"
exit $failed
