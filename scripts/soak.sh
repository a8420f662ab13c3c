#!/usr/bin/env bash
# The attract-demo soak: the sample replays played as the title's demo, one
# difficulty after another, whole runs, for SOAK_FRAMES play frames (default
# 1,000,000; the run under way is finished) under AddressSanitizer (leak
# checking on) and UndefinedBehaviorSanitizer, with the standard key and pad
# assignment. Prints per run the stages cleared and the live kit handles back
# on the title; fails on a sanitizer report, a leak, a change of the handles
# on the title, or a run that clears fewer than SOAK_MIN_CLEARED stages
# (default 1). SOAK_DRAW=1 draws for real (slower).
#
# It builds the soak in the sanitizer build (SOAK_BUILD, default build-san)
# with that build's generated data folder, or SOAK_DATA when given.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${SOAK_BUILD:-build-san}
frames=${SOAK_FRAMES:-1000000}
min_cleared=${SOAK_MIN_CLEARED:-1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
unset DISPLAY WAYLAND_DISPLAY || true

# Build output is shown only when the build fails.
if ! log=$(cmake -S . -B "$out" -G Ninja -DVELKARIS_TESTS=ON -DVELKARIS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug 2>&1 &&
           cmake --build "$out" -j"$(nproc)" --target soak_attract velkaris_data 2>&1); then
  echo "$log" | tail -n 80
  echo "soak: the build failed"
  exit 2
fi
data=${SOAK_DATA:-$out/run/dat}
[ -d "$data" ] || { echo "soak: no data folder $data"; exit 2; }

start=$(date +%s)
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1 "$out/tests/soak/soak_attract" "$data" "$frames" "$min_cleared"
echo "soak: $frames play frames asked, done in $(( $(date +%s) - start ))s, no findings"
