#!/usr/bin/env bash
# Sets up what is missing, builds the desktop program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMVIK_BENCH=OFF
cmake --build build/release --target tamvik tamvik-cli fake-grbl
exec build/release/app/tamvik
