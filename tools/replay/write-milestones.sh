#!/usr/bin/env bash
# Writes the stage milestones of the four sample runs beside their run files
# (tools/datagen/runs/mihonD.milestones), from the replays the build made.
#
# sample_replays_test compares every sample run with these files and names the
# first stage that differs. Running this script is the deliberate step that
# accepts a change of play: commit its output together with the change, and
# say in the commit which behaviour changed and why, after checking that
# change against what the game is meant to do.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
cmake --build build --target velkaris-replay velkaris_data
names=(easy normal hard super)
cd build/run
for d in 0 1 2 3; do
  [ -f "$root/tools/datagen/runs/mihon$d.txt" ] || continue
  ../tools/replay/velkaris-replay --difficulty "${names[$d]}" --milestones "$root/tools/datagen/runs/mihon$d.milestones" \
    "dat/mihon$d.rpy"
done
git -C "$root" diff --stat -- tools/datagen/runs
