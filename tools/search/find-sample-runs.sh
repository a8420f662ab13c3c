#!/usr/bin/env bash
# Finds the four sample runs again, one search per difficulty side by side,
# with the options their run files name on their "Found with:" line (the
# weapons among them, so that the four runs keep using all five weapons),
# and writes each run that clears the whole game over its file in
# tools/datagen/runs/. Run from the repository's top folder
# after building velkaris-search and the data:
#
#   cmake --build build --target velkaris-search velkaris_data
#   bash tools/search/find-sample-runs.sh [build]
set -u
build=${1:-build}
top=$(pwd)
runs="$top/tools/datagen/runs"
search="$top/$build/tools/search/velkaris-search"
if [ ! -x "$search" ] || [ ! -d "$top/$build/run/dat" ]; then
  echo "find-sample-runs: build velkaris-search and velkaris_data in $build first" >&2
  exit 2
fi
names=(easy normal hard super)
default_weapons=(2,3 2,4 1,2 2,4)
pids=()
for d in 0 1 2 3; do
  options="--difficulty ${names[$d]} --weapons ${default_weapons[$d]}"
  if [ -f "$runs/mihon$d.txt" ]; then
    found=$(grep -m1 '^# Found with: velkaris-search ' "$runs/mihon$d.txt" | sed -e 's/^# Found with: velkaris-search //' -e 's/ (.*//')
    [ -n "$found" ] && options=$found
  fi
  # shellcheck disable=SC2086
  (cd "$top/$build/run" && "$search" $options --out "$runs/mihon$d.txt.new" > "$runs/mihon$d.log" 2>&1) &
  pids+=($!)
done
status=0
for d in 0 1 2 3; do
  if wait "${pids[$d]}" && [ -s "$runs/mihon$d.txt.new" ]; then
    mv "$runs/mihon$d.txt.new" "$runs/mihon$d.txt"
    echo "mihon$d: $(tail -n 1 "$runs/mihon$d.log")"
  else
    rm -f "$runs/mihon$d.txt.new"
    echo "mihon$d: not found: $(tail -n 1 "$runs/mihon$d.log")"
    status=1
  fi
  rm -f "$runs/mihon$d.log"
done
[ $status -eq 0 ] && echo "Rebuild, then write the milestones of the new runs: bash tools/replay/write-milestones.sh"
exit $status
