#!/usr/bin/env bash
# The phrase check: on a small tree a header or README that promises a unit for later fails, one
# that says "not yet" of a state of data or of a window passes, and the program's own tree passes
# until a "comes later" is planted in one of its headers.
set -euo pipefail
script=$1
source_root=$2
# shellcheck source=../support/CheckScriptTest.sh
source "$(dirname "$0")/../support/CheckScriptTest.sh"

tree=$work/tree
fresh() {
  rm -rf "$tree"; mkdir -p "$tree/charts" "$tree/docs"
  cat > "$tree/charts/Figure.h" <<'CPP'
// The figure of a page. A window not yet created draws nothing; the packets taken and not yet
// built wait in the queue. It makes a copy of the instrument it shows, when it has none yet.
const char* kText = "not there yet";  // a string, not prose
void Draw();
CPP
  printf '# Charts\n\nThe figures of the chart pages.\n' > "$tree/charts/README.md"
  printf '# Limits\n\nThe help viewer is missing: 帮助主题 says so.\n' > "$tree/docs/limits.md"
}

fresh
expect 0 "$tree" "states of data and windows, and a string"

cases=(
  "charts/Figure.h|// The legend comes later."
  "charts/Figure.h|// Installed by the legend window when it comes."
  "charts/Figure.h|// The legend window is not there yet."
  "charts/Figure.h|// Part of a later part of the chart pages."
  "charts/Figure.h|/* The legend is not yet built. */"
  "charts/README.md|Printing comes later."
  "charts/README.md|- Not here yet: the legend."
  "charts/README.md|No window shows a legend yet."
  "docs/limits.md|The legend is not there yet."
)
for row in "${cases[@]}"; do
  fresh
  file=${row%%|*}
  echo "${row#*|}" >> "$tree/$file"
  expect 1 "$tree" "a promise in $file: ${row#*|}"
  grep -q "^$file:" "$work/out"
done

# A phrase broken over two comment lines is found too.
fresh
printf '// The legend is drawn by the legend window when it\n// comes.\n' >> "$tree/charts/Figure.h"
expect 1 "$tree" "a promise broken over two lines"

# The program's own tree passes, and fails once a header says "comes later".
planted=$work/program
mkdir -p "$planted/planted"
for entry in "$source_root"/*; do
  [ "$(basename "$entry")" = build ] && continue
  ln -s "$entry" "$planted/$(basename "$entry")"
done
expect 0 "$planted" "the program's tree"
printf '// The planted window comes later.\nvoid Planted();\n' > "$planted/planted/Planted.h"
expect 1 "$planted" "the program's tree with a planted promise"
grep -q "planted/Planted.h:1:" "$work/out"
echo "check-phrases: all cases behave"
