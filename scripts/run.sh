#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
# The same configuration as scripts/test.sh, so that the two share one build; only the game
# itself is built here.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEW_DEBUG_INFO=OFF -DEW_UNITY_BUILD=ON \
    "-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold -Wl,--strip-debug" >/dev/null
cmake --build build -j "$jobs" --target emberwall
exec "$root/build/src/emberwall"
