#!/usr/bin/env bash
# Builds the archive fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer), writes its seed corpus and runs it for a
# bounded time (FUZZ_SECONDS, default 60). Any finding fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-fuzz
seconds=${FUZZ_SECONDS:-60}

cmake -S tests/fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j4 >/dev/null

rm -rf "$out/seeds" "$out/corpus" "$out/artifacts"
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts"
"$out/archive_fuzz_seeds" "$out/seeds"

# New inputs go to the scratch corpus; the seeds stay as written.
status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$out/archive_fuzz" "$out/corpus" "$out/seeds" \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1 >"$out/fuzz.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$out/artifacts")" ]; then
  tail -n 80 "$out/fuzz.log"
  echo "archive fuzzing: finding (see $out/artifacts and $out/fuzz.log)"
  exit 1
fi
grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb))' "$out/fuzz.log" || true
echo "archive fuzzing: no findings in ${seconds}s"
