#!/usr/bin/env bash
# The include-versus-link check on a small tree of three libraries: it passes as declared and
# fails on each planted difference (an include without a link, a link without an include, an
# include that points up the declared layers even where the link is there).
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
fresh
printf '#include "lower/Lower.h"\n\n#include "upper/Upper.h"\n' > "$work/tree/lower/Lower.cpp"
echo 'terminal_folder_library(lower DEPS upper)' > "$work/tree/lower/CMakeLists.txt"
expect 1 "an upward include that is linked"
grep -q "^lower/Lower.cpp:3: lower includes upper/Upper.h of the higher layer upper" "$work/out"

echo "check-links: all cases behave"
