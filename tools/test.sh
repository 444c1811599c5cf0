#!/usr/bin/env bash
# Installs what is missing, builds the whole project with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the fuzz targets for a bounded time, then runs every test
# (CTest's summary of the whole suite comes last).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

# Fuzz targets: clang with libFuzzer, each run for a bounded time.
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"

cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
