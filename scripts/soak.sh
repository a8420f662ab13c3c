#!/usr/bin/env bash
# The attract-demo soak (not part of CI): the sample replays played as the
# title's demo, one difficulty after another, for SOAK_FRAMES play frames
# (default 1,000,000) under AddressSanitizer (leak checking on) and
# UndefinedBehaviorSanitizer. Prints the live kit handles at the start and the
# end; fails on a sanitizer report, a leak, or more handles at the end.
# The data folder is the generated one of the plain build (build/run/dat).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-soak
frames=${SOAK_FRAMES:-1000000}
data=${SOAK_DATA:-build/run/dat}
[ -d "$data" ] || { echo "no data folder $data (build the plain tree first)"; exit 2; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
unset DISPLAY WAYLAND_DISPLAY || true

cmake -S tests/soak -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$out" -j"$(nproc)" >/dev/null
start=$(date +%s)
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1 "$out/soak_attract" "$data" "$frames"
echo "soak: $frames play frames in $(( $(date +%s) - start ))s, no findings"
