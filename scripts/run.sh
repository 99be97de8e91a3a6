#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEW_DEBUG_INFO=OFF >/dev/null
cmake --build build -j "$jobs"
game="$root/build/src/emberwall"
if [ ! -x "$game" ]; then
    echo "run.sh: the libraries are built, but the game program is not built yet."
    exit 0
fi
exec "$game"
