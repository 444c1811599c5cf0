#!/usr/bin/env bash
# The include-versus-link check on a small tree of three libraries: it passes as declared and
# fails on each planted difference (an include without a link, a link without an include).
set -euo pipefail
script=$1
fixture=$(cd "$(dirname "$0")/fixture" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh() { rm -rf "$work/tree"; cp -r "$fixture" "$work/tree"; }
expect() {  # expect <0|1> <what>
  local rc=0
  python3 "$script" "$work/tree" > "$work/out" || rc=$?
  if [ "$rc" -ne "$1" ]; then
    echo "FAILED: $2 (exit $rc)"; cat "$work/out"; exit 1
  fi
}

fresh
expect 0 "the tree as declared"

fresh
echo '#include "upper/Upper.h"' >> "$work/tree/lower/Lower.cpp"
expect 1 "a planted upward include"
grep -q "lower does not link upper" "$work/out"

fresh
echo 'terminal_folder_library(upper DEPS lower spare)' > "$work/tree/upper/CMakeLists.txt"
expect 1 "a link without an include"
grep -q "upper links spare but includes none of its headers" "$work/out"

fresh
echo 'terminal_folder_library(upper)' > "$work/tree/upper/CMakeLists.txt"
expect 1 "an include without a link"
echo "check-links: all cases behave"
