#!/usr/bin/env bash
# Runs the engine's test program on a display: software rendering, and no sandbox when run as root
# (the engine refuses to start its sandbox for root).
set -euo pipefail
flags="--disable-gpu --disable-dev-shm-usage"
if [ "$(id -u)" -eq 0 ]; then flags="$flags --no-sandbox"; fi
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} $flags"
export QT_QUICK_BACKEND=software
export LIBGL_ALWAYS_SOFTWARE=1
export QT_QPA_PLATFORM=xcb
# The engine's own allocations are not ours to check for leaks.
# The engine library itself frees some objects through a base of another size, which is no fault of
# this program's.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:new_delete_type_mismatch=0:alloc_dealloc_mismatch=0"
if [ -n "${DISPLAY:-}" ]; then
  exec "$@" --gtest_color=no
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@" --gtest_color=no
