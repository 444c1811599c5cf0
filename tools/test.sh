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
ctest --preset test -j "$jobs"
