#!/usr/bin/env bash
# Installs what is missing, builds a release, prepares the program folder and starts the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
bin=build/release/bin
if [ -x "$bin/prepare-program-folder" ]; then "$bin/prepare-program-folder" "$bin"; fi
exec "$bin/FennoStar" "$@"
