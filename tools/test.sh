#!/usr/bin/env bash
# Installs what is missing, checks that every library links exactly what its files include
# (tools/check-links.py), builds the whole project once with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors), then runs every test and every fuzz target in
# parallel; each fuzz target replays its seeds and fuzzes for a bounded time. CTest's summary of the
# whole suite comes last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
python3 tools/check-links.py

cmake --preset test -DTERMINAL_WERROR=ON
cmake --build --preset test -j "$jobs"
# Two CTest slots per core: tests that keep a core busy take two, the end-to-end shards, which mostly
# wait on the terminal they drive, take one (cmake/Terminal.cmake).
ctest --preset test -j "$((2 * jobs))"
