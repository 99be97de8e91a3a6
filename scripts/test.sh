#!/usr/bin/env bash
# Builds everything and runs every test: the full build under a virtual display (the engine's
# GL tests draw off-screen on Mesa's software rasteriser), then the rules libraries again with
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short fuzzing of the file readers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export SDL_AUDIODRIVER=dummy

# Built without debug information (a third less compile time, and a full disk fails the run:
# with it the programs need about 14 GB); configure with -DEW_DEBUG_INFO=ON to debug. Each
# target compiles its sources in batches of 16 to one unit (EW_UNITY_BUILD): the headers are
# read once a batch, well under half the compile time of file by file on a small machine.
# binutils' gold links the programs in a quarter of the time of the default linker.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEW_DEBUG_INFO=OFF -DEW_UNITY_BUILD=ON \
    "-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold -Wl,--strip-debug" >/dev/null
cmake --build build -j "$jobs"
(cd build && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$jobs")

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEW_SANITIZE=ON -DEW_UNITY_BUILD=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs")
# A minute of fuzzing the file readers; fails on any finding (scripts/fuzz.sh says what then).
bash scripts/fuzz.sh 30
echo "test.sh: all tests passed"
