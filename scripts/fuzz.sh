#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer with leak
# checking, UndefinedBehaviorSanitizer), writes their seeds and runs each for a
# bounded time. Any finding fails the script.
#
#   scripts/fuzz.sh                 every target, FUZZ_SECONDS each (default 10)
#   scripts/fuzz.sh sound fmf       only these targets
#   FUZZ_SECONDS=600 scripts/fuzz.sh picture    one target for longer
#
# Targets: archive fmf replay option_files cutscene loop_points picture sound.
# Seeds come from the generated data in build/run/dat when it is there (the
# plain build makes it), else from the few written here.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-fuzz
seconds=${FUZZ_SECONDS:-10}
all=(archive fmf replay option_files cutscene loop_points picture sound)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
dat=build/run/dat
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
unset DISPLAY WAYLAND_DISPLAY || true
# The targets write their files into a scratch folder of their own, in memory
# where there is a tmpfs.
if [ -z "${FUZZ_SCRATCH:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export FUZZ_SCRATCH=/dev/shm; fi

cmake -S tests/fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j"$(nproc)" >/dev/null

# Up to n of the smallest files under the data folder matching a name.
smallest() {
  local n=$1 pattern=$2
  [ -d "$dat" ] || return 0
  find "$dat" -name "$pattern" -type f -printf '%s %p\n' | sort -n | head -n "$n" | cut -d' ' -f2-
}

write_seeds() {
  local t=$1 dir=$2 f
  case $t in
    archive) "$out/archive_fuzz_seeds" "$dir" ;;
    fmf) for f in $(smallest 3 '*.fmf'); do cp "$f" "$dir/"; done
         [ -f "$dat/img/map/stage1/map1.fmf" ] && cp "$dat/img/map/stage1/map1.fmf" "$dir/stage1.fmf"
         printf 'FMF_\x04\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x28\x28\x04\x08\x10\x01\x02\x03' >"$dir/tiny" ;;
    replay) printf 'normal_000000002.rpy\xff\x01\x10\x11\x30' >"$dir/named"
            [ -f "$dat/mihon0.rpy" ] && head -c 4096 "$dat/mihon0.rpy" >"$dir/sample" ;;
    option_files) printf '4\r\n\xff5\r\n\xff6\r\n\xff7\r\n\xff203\r\n\xff205\r\n\xff200\r\n\xff208\r\n\xff44\r\n\xff45\r\n\xff46\r\n\xff47\r\n\xff14\r\n\xff100\r\n\xff1234500\r\n\xff0\r\n\xff99999999\r\n\xff3\r\n\xff6\r\n\xff1\r\n\xff2\r\n\xff12\r\n' >"$dir/all" ;;
    cutscene) for f in $(smallest 3 '*.txt' | grep -v _loop); do cp "$f" "$dir/"; done
              printf 'title\r\n1\r\n5\r\n30\r\n-\r\n2\r\n0\r\n20\r\n-\r\n9999\r\n' >"$dir/events"
              printf '0123\r\n-\r\n11111\r\n-\r\na\r\nb\r\nc\r\n1000\r\n-\r\n9999\r\n' >"$dir/dialogue" ;;
    loop_points) for f in $(smallest 2 '*_loop.txt'); do cp "$f" "$dir/"; done
                 printf '\x00\x00\x10\x00\x00\x00\x00\x00\xffLOOPSTART=1000\xffLOOPLENGTH=2000\xffLOOPEND=5000' >"$dir/tags"
                 printf '\xff\xfe1\x002\x003\x00,\x004\x005\x00' >"$dir/utf16" ;;
    picture) for f in $(smallest 3 '*.png') $(smallest 3 '*.bmp'); do cp "$f" "$dir/"; done ;;
    sound) for f in $(smallest 3 '*.wav'); do cp "$f" "$dir/"; done
           f=$(smallest 1 '*.ogg'); [ -n "$f" ] && { cat "$f"; printf '\xff100,5000\r\n'; } >"$dir/with_loop" ;;
  esac
  if [ -z "$(ls -A "$dir")" ]; then printf 'x' >"$dir/empty"; fi
}

max_len_of() {
  case $1 in
    archive) echo 4096 ;; sound) echo 65536 ;; picture) echo 16384 ;; replay) echo 8192 ;; *) echo 4096 ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  bin="$out/${t}_fuzz"
  [ -x "$bin" ] || { echo "no fuzz target $t"; exit 2; }
  # Absolute: the targets work inside a scratch folder of their own.
  work="$PWD/$out/$t"
  rm -rf "$work"
  mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
  write_seeds "$t" "$work/seeds"
  # New inputs go to the scratch corpus; the seeds stay as written.
  result=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$bin" "$work/corpus" "$work/seeds" \
    -max_total_time="$seconds" -max_len="$(max_len_of "$t")" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1 >"$work/fuzz.log" 2>&1 || result=$?
  rate=$(grep -E '^stat::average_exec_per_sec' "$work/fuzz.log" | awk '{print $2}' || true)
  runs=$(grep -E '^stat::number_of_executed_units' "$work/fuzz.log" | awk '{print $2}' || true)
  if [ "$result" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
    tail -n 60 "$work/fuzz.log"
    echo "fuzz $t: FINDING (see $work/artifacts and $work/fuzz.log)"
    status=1
  else
    echo "fuzz $t: no findings in ${seconds}s, ${runs:-?} runs, ${rate:-?} execs/s"
  fi
done
exit $status
