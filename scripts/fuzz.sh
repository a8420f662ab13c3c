#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer with leak
# checking, UndefinedBehaviorSanitizer), writes their seeds and runs each for a
# bounded time. Any finding fails the script.
#
#   scripts/fuzz.sh                 every target, FUZZ_SECONDS each (default 10)
#   scripts/fuzz.sh sound fmf       only these targets
#   FUZZ_SECONDS=600 scripts/fuzz.sh picture    one target for longer
#   FUZZ_JOBS=4 scripts/fuzz.sh     four fuzzing processes per target (default 2)
#
# Targets: archive archive_layer fmf replay option_files cutscene loop_points
# picture sound. They run side by side, each as FUZZ_JOBS libFuzzer jobs, as
# many at once as the machine's free memory holds (the rest wait for a turn).
# A run fails on a crash, a sanitizer report, a leak, a job above its memory
# limit or a single allocation over 256 MB: every reader must refuse sizes it
# cannot sensibly hold before allocating them.
#
# Memory: each job may grow to 2 GB where the machine's available memory
# (MemAvailable, less 1 GB for everything else) holds every job at once at
# that size; else the limit is lowered to what does fit, not below FUZZ_MIN_MB
# (default 1024; the targets peak at a few hundred MB), and the jobs that do
# not fit even so wait for a turn. FUZZ_RSS_MB fixes the limit instead.
# FUZZ_BUILD_JOBS sets the build's parallel jobs (default: every core).
# Seeds come from the generated data in build/run/dat when it is there (the
# plain build makes it), else from the few written here.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every setting is a whole number of 1 or more (empty means the default). A 0
# would mean "no limit" to libFuzzer, but the plan shares the machine's memory
# out by these numbers, so it is refused here rather than divided by.
for setting in FUZZ_SECONDS FUZZ_JOBS FUZZ_BUILD_JOBS FUZZ_RSS_MB FUZZ_MIN_MB; do
  value=${!setting-}
  if [ -n "$value" ] && ! [[ "$value" =~ ^[1-9][0-9]{0,8}$ ]]; then
    echo "fuzz: $setting=$value: give a whole number of 1 or more, without leading zeros (unset it for the default)" >&2
    exit 2
  fi
done

out=build-fuzz
seconds=${FUZZ_SECONDS:-10}
jobs=${FUZZ_JOBS:-2}
build_jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
all=(archive archive_layer fmf replay option_files cutscene loop_points picture sound)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
dat=build/run/dat
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
unset DISPLAY WAYLAND_DISPLAY || true
# The targets write their files into a scratch folder of their own, in memory
# where there is a tmpfs.
if [ -z "${FUZZ_SCRATCH:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export FUZZ_SCRATCH=/dev/shm; fi

# The memory plan for $1 targets: the limit of one job and how many targets
# run at once. Prints "limit_mb workers targets_at_once".
memory_plan() {
  local targets_n=$1 total_jobs=$(($1 * jobs)) max_mb=2048 min_mb=${FUZZ_MIN_MB:-1024} reserve_mb=1024 avail_mb budget limit slots workers at_once
  avail_mb=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' "$meminfo" 2>/dev/null || true)
  [ -n "$avail_mb" ] || avail_mb=$(awk '/^MemTotal:/ {print int($2 / 2048)}' "$meminfo" 2>/dev/null || true)
  [ -n "$avail_mb" ] || avail_mb=$((total_jobs * max_mb + reserve_mb))
  budget=$((avail_mb - reserve_mb))
  if [ -n "${FUZZ_RSS_MB:-}" ]; then
    limit=$FUZZ_RSS_MB
  else
    limit=$((budget / total_jobs))
    [ "$limit" -gt "$max_mb" ] && limit=$max_mb
    [ "$limit" -lt "$min_mb" ] && limit=$min_mb
  fi
  slots=$((budget / limit))
  [ "$slots" -lt 1 ] && slots=1
  workers=$((jobs < slots ? jobs : slots))
  at_once=$((slots / workers))
  echo "$limit $workers $((at_once < targets_n ? at_once : targets_n))"
}

meminfo=${FUZZ_MEMINFO:-/proc/meminfo}
read -r limit_mb workers at_once < <(memory_plan ${#targets[@]})
plan="fuzz: ${#targets[@]} targets x $jobs jobs, $workers at a time per target, $at_once targets at once, each job at most $limit_mb MB"
# FUZZ_PLAN_ONLY=1 prints the plan and stops.
if [ -n "${FUZZ_PLAN_ONLY:-}" ]; then echo "$plan"; exit 0; fi

# Build output is shown only when the build fails.
if ! log=$(cmake -S tests/fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
             -DCMAKE_BUILD_TYPE=RelWithDebInfo 2>&1 && cmake --build "$out" -j"$build_jobs" 2>&1); then
  echo "$log" | tail -n 80
  echo "fuzz: the targets do not build"
  exit 2
fi

# Up to n of the smallest files under the data folder matching a name.
smallest() {
  local n=$1 pattern=$2
  [ -d "$dat" ] || return 0
  find "$dat" -name "$pattern" -type f -printf '%s %p\n' | sort -n | head -n "$n" | cut -d' ' -f2-
}

write_seeds() {
  local t=$1 dir=$2 f
  case $t in
    archive|archive_layer) "$out/archive_fuzz_seeds" "$dir" ;;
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
    picture) for f in $(smallest 3 '*.png') $(smallest 3 '*.bmp'); do cp "$f" "$dir/"; done
             # Headers that lie: a 70-byte BMP of 60000 x 60000 pixels, and a
             # PNG whose IHDR claims 16384 x 16384.
             printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x60\xea\x00\x00\x60\xea\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x10\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00\xff\x00\xff\x00\xff\x00\xff\x00\xff\x00\xff\x00\xff\x00' >"$dir/lying_60000.bmp"
             printf '\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x40\x00\x00\x00\x40\x00\x08\x06\x00\x00\x00\xa9\xc8\x10\x84\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\x60\x80\x00\x00\x00\x08\x00\x01\xb7\x58\x73\x95\x00\x00\x00\x00IEND\xae\x42\x60\x82' >"$dir/lying_16384.png"
             # Bombs: image data inflating far past the rows, text chunks.
             "$out/picture_fuzz_seeds" "$dir" ;;
    sound) for f in $(smallest 3 '*.wav'); do cp "$f" "$dir/"; done
           f=$(smallest 1 '*.ogg'); [ -n "$f" ] && { cat "$f"; printf '\xff100,5000\r\n'; } >"$dir/with_loop" ;;
  esac
  if [ -z "$(ls -A "$dir")" ]; then printf 'x' >"$dir/empty"; fi
}

max_len_of() {
  case $1 in
    archive|archive_layer) echo 4096 ;; sound) echo 65536 ;; picture) echo 16384 ;; replay) echo 8192 ;; *) echo 4096 ;;
  esac
}

# Each target as $jobs jobs run by $workers processes; libFuzzer starts the
# jobs with the binary's path as given, and each job works in a scratch folder
# of its own, so the path is absolute.
run_target() {
  local t=$1 bin="$PWD/$out/${1}_fuzz" work="$PWD/$out/$1"
  rm -rf "$work"
  mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
  write_seeds "$t" "$work/seeds"
  # New inputs go to the scratch corpus; the seeds stay as written. The jobs'
  # logs (fuzz-N.log) go into the folder the run starts in.
  local result=0
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$bin" "$work/corpus" "$work/seeds" -jobs="$jobs" -workers="$workers" \
    -max_total_time="$seconds" -max_len="$(max_len_of "$t")" -timeout=10 -rss_limit_mb="$limit_mb" -malloc_limit_mb=256 \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1 >"$work/fuzz.log" 2>&1) || result=$?
  echo "$result" >"$work/result"
}

for t in "${targets[@]}"; do
  [ -x "$out/${t}_fuzz" ] || { echo "no fuzz target $t"; exit 2; }
done
echo "$plan"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || true; done
  run_target "$t" &
done
wait

status=0
for t in "${targets[@]}"; do
  work="$PWD/$out/$t"
  result=$(cat "$work/result")
  runs=$(cat "$work"/fuzz-*.log 2>/dev/null | awk '/^stat::number_of_executed_units/ {n += $2} END {print n + 0}')
  rate=$(cat "$work"/fuzz-*.log 2>/dev/null | awk '/^stat::average_exec_per_sec/ {n += $2} END {print n + 0}')
  peak=$(cat "$work"/fuzz-*.log 2>/dev/null | awk '/^stat::peak_rss_mb/ {if ($2 > n) n = $2} END {print n + 0}')
  if [ "$result" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ] || grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error' "$work"/fuzz-*.log 2>/dev/null; then
    for f in "$work"/fuzz-*.log; do grep -qE 'ERROR|runtime error' "$f" && tail -n 60 "$f"; done
    tail -n 20 "$work/fuzz.log"
    echo "fuzz $t: FINDING (see $work/artifacts and $work/fuzz-*.log)"
    status=1
  else
    echo "fuzz $t: no findings in ${seconds}s x $jobs jobs, $runs runs, $rate execs/s, peak $peak MB"
  fi
done
exit $status
