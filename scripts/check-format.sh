#!/usr/bin/env bash
# Fails on a source file that is not in the repository's format (.clang-format, Debian's
# clang-format 14), naming it; the build folders are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find . \( -path ./build -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
clang-format --dry-run --Werror "${files[@]}"
