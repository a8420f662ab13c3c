#!/usr/bin/env bash
# Installs what is missing, builds the game and generates its data (nothing
# else: no archive tool, no benchmarks), and starts it in the working folder
# build/run (data in dat/, saves in Option/, replay/, ScreenShots/; the data
# target creates them all).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DVELKARIS_TESTS=OFF >/dev/null
cmake --build build --target velkaris velkaris_data
cd build/run
exec ../velkaris
