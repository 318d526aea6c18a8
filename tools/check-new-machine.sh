#!/bin/bash
# Runs the README's commands on a fresh clone of this repository at HEAD in
# new Debian 12 trees: `make` in one, CI's `bash .ci/run` (CI=true) in
# another. Prints the time and the packages each installed; fails when
# either fails. Usage: tools/check-new-machine.sh [make|ci|both]
#   KELDORAN_TREES  scratch folder (default /var/tmp/keldoran-trees)
#   JOBS            build jobs of make inside the trees (default: the Makefile's)
set -uo pipefail
which=${1:-both}
repo=$(git rev-parse --show-toplevel)
head=$(git -C "$repo" rev-parse HEAD)
trees=${KELDORAN_TREES:-/var/tmp/keldoran-trees}
mkdir -p "$trees"
. "$repo/tools/new-debian-tree.sh"

[ "$(id -u)" = 0 ] || { echo "check-new-machine needs root (mmdebstrap, chroot, mount)" >&2; exit 1; }

results=()
failed=0

# run_in_new_tree NAME COMMAND
run_in_new_tree() {
  local name=$1 command=$2 log="$trees/$1.log"
  echo "== $name: a new Debian 12 tree, then: $command (log: $log)"
  if ! new_tree "$name" >"$log" 2>&1; then
    results+=("$name: the tree could not be made (see $log)")
    failed=1
    return
  fi
  git clone --quiet "$repo" "$trees/$name/root/keldoran" && git -C "$trees/$name/root/keldoran" checkout --quiet --detach "$head"
  local before after start seconds status
  before=$(package_count "$name")
  start=$(date +%s)
  in_tree "$name" "cd /root/keldoran && $command" >>"$log" 2>&1
  status=$?
  seconds=$(($(date +%s) - start))
  after=$(package_count "$name")
  local line
  line=$(printf '%s: %s %s in %d min %02d s, %d packages installed (%d before, %d after)' "$name" "$command" \
    "$([ $status = 0 ] && echo passed || echo "FAILED (exit $status)")" $((seconds / 60)) $((seconds % 60)) \
    $((after - before)) "$before" "$after")
  results+=("$line")
  echo "$line"
  if [ $status != 0 ]; then
    failed=1
    tail -n 40 "$log"
  fi
  unmount_tree "$trees/$name"
}

case $which in make | both) run_in_new_tree make make ;; esac
case $which in ci | both) CI=true run_in_new_tree ci "bash .ci/run" ;; esac

echo "== new machines, commit $head"
printf '%s\n' "${results[@]}"
exit $failed
