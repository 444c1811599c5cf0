#!/usr/bin/env bash
# The command reachability check: on a small tree it passes when each handled command has an entry
# (menu item, accelerator, tool bar, key) or a listed reason, and fails on a planted handler that
# nothing offers and on a stale line of the list; on the program's own tree with one planted
# handler added it fails too.
set -euo pipefail
script=$1
source_root=$2
# shellcheck source=../support/CheckScriptTest.sh
source "$(dirname "$0")/../support/CheckScriptTest.sh"

tree=$work/tree
fresh() {
  rm -rf "$tree"; mkdir -p "$tree/commands" "$tree/shell" "$tree/tools"
  cat > "$tree/commands/Routing.cpp" <<'CPP'
constexpr int kCommandBack = 30009;
bool RouteViewCommand(int command) {
  switch (command) {
    case kCommandBack: return true;
    case 29844: return true;
  }
  if (command == 29975) return true;
  return false;
}
CPP
  cat > "$tree/shell/Menus.cpp" <<'CPP'
constexpr MainMenuItem kItems[] = {{"返回\tEsc", 30009}, {"1分钟", 29844}};
const Accelerator kAccelerators[] = {{QKeyCombination(Qt::CTRL, Qt::Key_Up), 29975}};
CPP
  : > "$tree/tools/unoffered-commands.txt"
}

fresh
expect 0 "$tree" "every handled command offered by a menu item or an accelerator"

fresh
cat > "$tree/commands/Planted.cpp" <<'CPP'
bool OnPlantedCommand(int id) { return id == 29999; }
CPP
expect 1 "$tree" "a planted handler that nothing offers"
grep -q "command 29999 is handled (commands/Planted.cpp: OnPlantedCommand)" "$work/out"

echo "29999 sent by the planted window" > "$tree/tools/unoffered-commands.txt"
expect 0 "$tree" "the planted handler listed with its reason"

fresh
echo "29990 a command that no one handles any more" > "$tree/tools/unoffered-commands.txt"
expect 1 "$tree" "a stale line of the list"
grep -q "unoffered-commands.txt:1: 29990 names no handled command without an entry" "$work/out"

fresh
echo "29990" > "$tree/tools/unoffered-commands.txt"
expect 1 "$tree" "a line without a reason"

# Entries of the other kinds: a tool bar's buttons and a command a key function sends.
fresh
cat > "$tree/commands/More.cpp" <<'CPP'
bool RunMoreCommand(int id) { switch (id) { case 29976: case 29977: return true; } return false; }
constexpr unsigned kPageToolBarButtons[] = {29976, 0};
void OnPageKeyDown(int key) { if (key == 1) Send(kMsgCommand, 29977); }
CPP
expect 0 "$tree" "a tool bar button and a key"

# The program's own tree passes, and fails once a handler nothing offers is planted beside it.
planted=$work/program
mkdir -p "$planted/tools" "$planted/planted"
for entry in "$source_root"/*; do
  name=$(basename "$entry")
  [ -d "$entry" ] && [ "$name" != tools ] && ln -s "$entry" "$planted/$name"
done
ln -s "$source_root/tools/unoffered-commands.txt" "$planted/tools/unoffered-commands.txt"
expect 0 "$planted" "the program's tree"
grep -Eq "check-commands: [0-9]{3,} handled commands" "$work/out"
cat > "$planted/planted/Planted.cpp" <<'CPP'
bool OnPlantedCommand(unsigned id) { return id == 64999; }
CPP
expect 1 "$planted" "the program's tree with a planted handler"
grep -q "command 64999 is handled" "$work/out"
echo "check-commands: all cases behave"
