#!/usr/bin/env bash
# The hook check: on a small tree a hook passes when start-up installs it (directly or through an
# Install or Register function that start-up calls), when the program's own code installs it, or
# when tools/uninstalled-hooks.txt lists it with its reason; it fails when it is none of these
# (a header comment saying who installs it does not count), on a listed reason that puts the work
# off and on a list line that names nothing needing it. A virtual placeholder that no program class
# overrides fails unless it is listed. On the program's own tree with one planted hook it fails too.
set -euo pipefail
script=$1
source_root=$2
# shellcheck source=../support/CheckScriptTest.sh
source "$(dirname "$0")/../support/CheckScriptTest.sh"

tree=$work/tree
fresh() {
  rm -rf "$tree"; mkdir -p "$tree/charts" "$tree/shell" "$tree/tools"
  cat > "$tree/charts/Hooks.h" <<'CPP'
#include <functional>
using MakerHook = std::function<int(int)>;
void InstallMaker(MakerHook hook);
void InstallDrawer(std::function<void()> drawer);
// Opens the figure list; installed by the list window.
using ListHook = std::function<void()>;
void InstallList(ListHook hook);
// Not a hook: it reports through a function but installs data.
std::string InstallData(const Request& request, const std::function<void(int)>& progress);
void InstallCharts();
// Set by the chart window when it is made.
void InstallWindowHook(std::function<void()> hook);
class CFigure {
 public:
  virtual bool CanZoom() const { return false; }
  virtual bool CanPan() const { return false; }
};
class CBarFigure : public CFigure {
 public:
  bool CanPan() const override { return true; }
};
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
CChartWindow::CChartWindow() {
  charts::InstallWindowHook([] {});
}
CPP
  cat > "$tree/shell/Startup.cpp" <<'CPP'
void Start() {
  charts::InstallMaker([](int kind) { return kind; });
  charts::InstallCharts();
  charts::RegisterChartViews();
}
CPP
  cat > "$tree/tools/uninstalled-hooks.txt" <<'TXT'
# Listed with their reasons.
InstallList no part of the system describes the figure list window
virtual CFigure::CanZoom no figure of the system zooms
TXT
}

fresh
expect 0 "$tree" "hooks installed by start-up, through an Install or Register function, by the program's code, or listed"
grep -q "check-hooks: 5 hooks, 4 installed by the program, 1 listed; 1 placeholders listed" "$work/out"

fresh
sed -i '/^InstallList /d' "$tree/tools/uninstalled-hooks.txt"
expect 1 "$tree" "a hook whose header alone says what installs it"
grep -q "InstallList (charts/Hooks.h) is not installed at start-up and not listed" "$work/out"

fresh
sed -i 's/^InstallList .*/InstallList a later part installs it/' "$tree/tools/uninstalled-hooks.txt"
expect 1 "$tree" "a listed hook whose reason puts the work off"
grep -q "uninstalled-hooks.txt:2: InstallList: the reason puts the work off" "$work/out"

fresh
echo "InstallMaker no part fills it" >> "$tree/tools/uninstalled-hooks.txt"
expect 1 "$tree" "a list line for a hook that start-up installs"
grep -q "uninstalled-hooks.txt:4: InstallMaker names no uninstalled hook or unfilled placeholder" "$work/out"

fresh
echo "InstallNothing" >> "$tree/tools/uninstalled-hooks.txt"
expect 1 "$tree" "a list line without a reason"
grep -q "uninstalled-hooks.txt:4: not" "$work/out"

fresh
sed -i 's/  InstallPane(\[\](int) {});//' "$tree/charts/Hooks.cpp"
expect 1 "$tree" "a hook that the Register function start-up calls no longer installs"
grep -q "InstallPane (charts/Panes.h)" "$work/out"

fresh
sed -i 's/charts::InstallMaker(.*//' "$tree/shell/Startup.cpp"
expect 1 "$tree" "a hook that nothing installs"
grep -q "InstallMaker (charts/Hooks.h) is not installed at start-up" "$work/out"

fresh
sed -i 's/  InstallDrawer(\[\] {});//' "$tree/charts/Hooks.cpp"
expect 1 "$tree" "a hook that the Install function start-up calls no longer installs"
grep -q "InstallDrawer (charts/Hooks.h)" "$work/out"

fresh
sed -i 's/  charts::InstallWindowHook(\[\] {});//' "$tree/charts/Hooks.cpp"
expect 1 "$tree" "a hook that the window no longer installs"
grep -q "InstallWindowHook (charts/Hooks.h)" "$work/out"

fresh
sed -i '/^virtual CFigure::CanZoom /d' "$tree/tools/uninstalled-hooks.txt"
expect 1 "$tree" "a placeholder that no program class overrides and the list leaves out"
grep -q "CFigure::CanZoom (charts/Hooks.h) answers a placeholder" "$work/out"
if grep -q "CanPan" "$work/out"; then echo "FAILED: an overridden placeholder was reported"; exit 1; fi

fresh
sed -i 's/  bool CanPan() const override { return true; }/  bool CanPan() const override { return true; }\n  bool CanZoom() const override { return true; }/' "$tree/charts/Hooks.h"
expect 1 "$tree" "a list line for a placeholder that a program class now overrides"
grep -q "virtual CFigure::CanZoom names no uninstalled hook or unfilled placeholder" "$work/out"

# The program's own tree passes, and fails once a hook that nothing installs is planted, with a
# header that says who would install it or without.
planted=$work/program
mkdir -p "$planted/planted"
for entry in "$source_root"/*; do
  [ -d "$entry" ] && ln -s "$entry" "$planted/$(basename "$entry")"
done
expect 0 "$planted" "the program's tree"
grep -Eq "check-hooks: [0-9]{2,} hooks" "$work/out"
cat > "$planted/planted/Planted.h" <<'CPP'
// The planted window installs it when it comes.
using PlantedHook = std::function<void()>;
void InstallPlanted(PlantedHook hook);
CPP
expect 1 "$planted" "the program's tree with a planted hook"
grep -q "InstallPlanted (planted/Planted.h)" "$work/out"
echo "check-hooks: all cases behave"
