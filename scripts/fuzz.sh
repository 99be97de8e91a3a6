#!/usr/bin/env bash
# Fuzzes the config.json and save.json readers, each for the given number of seconds (default
# 30), with the fuzzers of the sanitizer build (scripts/test.sh makes it in build-asan). Fails on
# the first finding; the input that caused it is written to build-asan/fuzz/<fuzzer>-crash-*
# and, once mended, goes into tests/fuzz/seeds/<reader>/ as a regression case.
#
# A longer run, e.g. an hour each:  scripts/fuzz.sh 3600
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-30}
build=${EW_FUZZ_BUILD:-build-asan}

run() {
    local fuzzer=$1 seeds=$2
    shift 2
    # New inputs the fuzzer finds go to a scratch folder, never into the committed seeds.
    local corpus="$build/fuzz/$fuzzer-corpus"
    mkdir -p "$corpus"
    echo "fuzz.sh: $fuzzer for ${seconds}s"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/tests/fuzz/$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/$fuzzer-" "$@" "$corpus" "tests/fuzz/seeds/$seeds"
}

run config_reader_fuzz config \
    -seed_inputs=config.json,tests/game_shell/fixtures/config.json,tests/ew_sim/data/realistic_config.json
run save_reader_fuzz save
echo "fuzz.sh: no findings"
