#!/usr/bin/env bash
# The hook check: on a small tree a hook passes when start-up installs it (directly or through an
# Install or Register function that start-up calls) or when its header says what installs it, and
# fails when it is neither; on the program's own tree with one planted hook it fails too.
set -euo pipefail
script=$1
source_root=$2
# shellcheck source=../support/CheckScriptTest.sh
source "$(dirname "$0")/../support/CheckScriptTest.sh"

tree=$work/tree
fresh() {
  rm -rf "$tree"; mkdir -p "$tree/charts" "$tree/shell"
  cat > "$tree/charts/Hooks.h" <<'CPP'
#include <functional>
using MakerHook = std::function<int(int)>;
void InstallMaker(MakerHook hook);
void InstallDrawer(std::function<void()> drawer);
// Opens the figure list; installed by the list window when it comes.
using ListHook = std::function<void()>;
void InstallList(ListHook hook);
// Not a hook: it reports through a function but installs data.
std::string InstallData(const Request& request, const std::function<void(int)>& progress);
void InstallCharts();
CPP
  cat > "$tree/charts/Panes.h" <<'CPP'
#include <functional>
using PaneHook = std::function<void(int)>;
void InstallPane(PaneHook hook);
void RegisterChartViews();
CPP
  cat > "$tree/charts/Hooks.cpp" <<'CPP'
void InstallMaker(MakerHook hook) { Maker() = std::move(hook); }
void InstallDrawer(std::function<void()> drawer) { Drawer() = std::move(drawer); }
void InstallCharts() {
  InstallDrawer([] {});
}
void RegisterChartViews() {
  InstallPane([](int) {});
}
CPP
  cat > "$tree/shell/Startup.cpp" <<'CPP'
void Start() {
  charts::InstallMaker([](int kind) { return kind; });
  charts::InstallCharts();
  charts::RegisterChartViews();
}
CPP
}

fresh
expect 0 "$tree" "hooks installed by start-up, through an Install or Register function, or said to be installed later"

fresh
sed -i 's/  InstallPane(\[\](int) {});//' "$tree/charts/Hooks.cpp"
expect 1 "$tree" "a hook that the Register function start-up calls no longer installs"
grep -q "InstallPane (charts/Panes.h)" "$work/out"

fresh
sed -i 's/charts::InstallMaker(.*//' "$tree/shell/Startup.cpp"
expect 1 "$tree" "a hook that nothing installs and whose header is silent"
grep -q "InstallMaker (charts/Hooks.h) is not installed at start-up" "$work/out"

fresh
sed -i 's/  InstallDrawer(\[\] {});//' "$tree/charts/Hooks.cpp"
expect 1 "$tree" "a hook that the Install function start-up calls no longer installs"
grep -q "InstallDrawer (charts/Hooks.h)" "$work/out"

# The program's own tree passes, and fails once a silent hook that nothing installs is planted.
planted=$work/program
mkdir -p "$planted/planted"
for entry in "$source_root"/*; do
  [ -d "$entry" ] && ln -s "$entry" "$planted/$(basename "$entry")"
done
expect 0 "$planted" "the program's tree"
grep -Eq "check-hooks: [0-9]{2,} hooks" "$work/out"
cat > "$planted/planted/Planted.h" <<'CPP'
using PlantedHook = std::function<void()>;
void InstallPlanted(PlantedHook hook);
CPP
expect 1 "$planted" "the program's tree with a planted hook"
grep -q "InstallPlanted (planted/Planted.h)" "$work/out"
echo "check-hooks: all cases behave"
