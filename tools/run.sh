#!/usr/bin/env bash
# Installs what is missing, builds a release, prepares the program folder and starts the terminal
# with the test quote server beside it (set NO_QUOTESERVER=1 to start the terminal alone). As root
# the first line says that the browser engine runs without its sandbox (tools/engine-flags.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/engine-flags.sh
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
bin=build/release/bin
if [ -x "$bin/prepare-program-folder" ]; then "$bin/prepare-program-folder" "$bin"; fi
if [ "${NO_QUOTESERVER:-0}" = "1" ]; then
  exec "$bin/FennoStar" "$@"
fi
exec bash tools/quoteserver/run-with-server.sh "$bin" "$@"
