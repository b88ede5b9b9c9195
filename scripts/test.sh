#!/usr/bin/env bash
# Sets up what is missing, builds and runs every test: a normal build, the logic's tests
# built without Qt, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzzers for a bounded time; the Debian package is built from the normal build and checked installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
bash scripts/package-check.sh build/test

# The logic libraries and their tests must build and pass on a machine without Qt.
cmake -S . -B build/noqt -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMVIK_QT=OFF -DTAMVIK_BENCH=OFF
cmake --build build/noqt -j "$jobs"
ctest --test-dir build/noqt --output-on-failure -j "$jobs"

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMVIK_SANITIZE=ON -DTAMVIK_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

if [ -d fuzz ]; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DTAMVIK_FUZZ=ON -DTAMVIK_BENCH=OFF
    cmake --build build/fuzz -j "$jobs" --target fuzz_targets
    bash fuzz/run.sh build/fuzz "${TAMVIK_FUZZ_SECONDS:-60}"
fi
