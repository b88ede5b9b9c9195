#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build (fuzz/fuzz_<name>) for SECONDS seconds on a seed
# corpus written by its seeds_<name> program. Fails at the first crash, hang or sanitizer
# report; the failing input is kept in BUILD_DIR/fuzz/artifacts/.
set -euo pipefail
build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS}
shopt -s nullglob
mkdir -p "$build/fuzz/artifacts"
for fuzzer in "$build"/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    name=${name#fuzz_}
    corpus="$build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    if [ -x "$build/fuzz/seeds_$name" ]; then
        "$build/fuzz/seeds_$name" "$corpus"
    fi
    echo "fuzzing $name for $seconds s"
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/fuzz/artifacts/$name-" -print_final_stats=1 "$corpus"
done
