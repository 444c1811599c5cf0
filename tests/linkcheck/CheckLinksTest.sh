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

# Two top-level folders that include each other, though every include follows the declared
# layers: lower/top sits above spare, which includes lower.
fresh
mkdir -p "$work/tree/lower/top"
printf '#pragma once\nint Spare();\n' > "$work/tree/spare/Spare.h"
printf '#include "spare/Spare.h"\n\n#include "lower/Lower.h"\n\nint Spare() { return Lower(); }\n' > "$work/tree/spare/Spare.cpp"
echo 'terminal_folder_library(spare DEPS lower)' > "$work/tree/spare/CMakeLists.txt"
printf '#include "spare/Spare.h"\n\nint Top() { return Spare(); }\n' > "$work/tree/lower/top/Top.cpp"
echo 'terminal_folder_library(lower_top DEPS spare)' > "$work/tree/lower/top/CMakeLists.txt"
printf 'set(TERMINAL_FOLDERS\n    lower spare lower/top upper)\n' > "$work/tree/CMakeLists.txt"
expect 1 "two top-level folders that include each other"
grep -q "^lower/ and spare/ include each other: lower/top/Top.cpp:1 includes spare/Spare.h; spare/Spare.cpp:3 includes lower/Lower.h" "$work/out"
grep -q "TERMINAL_FOLDERS lists lower/top apart from the other folders of lower/" "$work/out"

# The same include planted between two folders that no layer declares.
fresh
mkdir -p "$work/tree/left" "$work/tree/right"
printf '#pragma once\n#include "right/Right.h"\n' > "$work/tree/left/Left.h"
printf '#pragma once\n#include "left/Left.h"\n' > "$work/tree/right/Right.h"
expect 1 "a planted include between two undeclared folders"
grep -q "^left/ and right/ include each other" "$work/out"

echo "check-links: all cases behave"
