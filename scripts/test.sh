#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a plain build, then a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. Headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
unset DISPLAY WAYLAND_DISPLAY || true
jobs=$(nproc)

bash scripts/check-fence.sh

cmake -S . -B build -G Ninja -DVELKARIS_TESTS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-san -G Ninja -DVELKARIS_TESTS=ON -DVELKARIS_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-san -j "$jobs"
# Leaks fail the run; scripts/lsan.supp lists the few inside third-party
# libraries that are not ours to mend.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j "$jobs"

bash scripts/replay-crosscheck.sh

# A short soak of the attract demo in the sanitizer build: a whole run that
# must clear stages, with the same live handles on the title after it.
SOAK_FRAMES="${SOAK_FRAMES:-30000}" bash scripts/soak.sh

# Every fuzz target for a few seconds (scripts/fuzz.sh runs them longer).
if [ -x scripts/fuzz.sh ]; then FUZZ_SECONDS="${FUZZ_SECONDS:-8}" bash scripts/fuzz.sh; fi
