#!/usr/bin/env bash
# Determinism across builds: plays the four sample replays with velkaris-replay
# from the plain build (-O2), the sanitizer build (-O0) and a clang build of
# the game core and the runner (-O3), and fails when any per-frame state hash
# differs between them. Run after the plain and the sanitizer builds.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
frames=${REPLAY_FRAMES:-60000}
jobs=$(nproc)
data=build/run/dat
out=build/replay-crosscheck
difficulties=(easy normal hard super)

start=$(date +%s)
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DVELKARIS_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-clang --target velkaris-replay -j "$jobs" >/dev/null
echo "replay cross-check: clang build in $(( $(date +%s) - start ))s"

builds=(build build-san build-clang)
rm -rf "$out"
mkdir -p "$out"
status=0
for d in 0 1 2 3; do
  replay="$data/mihon$d.rpy"
  for b in "${builds[@]}"; do
    t0=$(date +%s%N)
    # Leaks fail the sanitizer build's run as they fail its tests.
    summary=$(ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
      "$b/tools/replay/velkaris-replay" --difficulty "${difficulties[$d]}" \
      --data "$data" --frames "$frames" --hashes "$out/mihon$d.$b.txt" "$replay" | tail -n 1)
    ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    printf '  mihon%d %-12s %6d ms  %s\n' "$d" "$b" "$ms" "$summary"
  done
  if [ ! -s "$out/mihon$d.build.txt" ]; then
    echo "replay cross-check: mihon$d played no frame"
    status=1
  fi
  for b in build-san build-clang; do
    if ! cmp -s "$out/mihon$d.build.txt" "$out/mihon$d.$b.txt"; then
      first=$(diff "$out/mihon$d.build.txt" "$out/mihon$d.$b.txt" | grep -m1 -E '^[<>]' || true)
      echo "replay cross-check: mihon$d: $b differs from the plain build, first at: $first"
      status=1
    fi
  done
done
if [ "$status" -ne 0 ]; then exit 1; fi
echo "replay cross-check: every per-frame hash equal in the three builds ($(( $(date +%s) - start ))s)"
