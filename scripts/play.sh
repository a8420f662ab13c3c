#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, and starts it in the
# working folder build/run (data in dat/, saves in Option/, replay/, ScreenShots/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DVELKARIS_TESTS=OFF >/dev/null
cmake --build build --target velkaris
run=build/run
mkdir -p "$run/Option" "$run/ScreenShots" "$run/replay/easy" "$run/replay/normal" "$run/replay/hard" "$run/replay/super"
if cmake --build build --target velkaris_data 2>/dev/null; then :; fi
cd "$run"
exec ../velkaris
