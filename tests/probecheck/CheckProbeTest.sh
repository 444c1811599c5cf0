#!/usr/bin/env bash
# The probe check: a probe that reads reports and gives input through its input file passes; one
# that calls a page's handler, dispatches a message, runs a command, switches a panel, sends an
# event outside its input file or casts the constness off a page fails. The program's own probe
# passes, and fails once such a call is planted beside it.
set -euo pipefail
script=$1
source_root=$2
# shellcheck source=../support/CheckScriptTest.sh
source "$(dirname "$0")/../support/CheckScriptTest.sh"

tree=$work/tree
fresh() {
  rm -rf "$tree"; mkdir -p "$tree/probe"
  cat > "$tree/probe/ProbeReports.cpp" <<'CPP'
// A comment may name OnCommand(1) and DispatchMessage(2): only code counts.
std::string PageReport() {
  const pages::CViewCutPage* page = ActivePage();
  return page != nullptr ? "page " + page->ClassName() : "page -";  // "OnCommand(" in a string neither
}
static bool RunReport(const QStringList& words);
CPP
  cat > "$tree/probe/ProbeInput.cpp" <<'CPP'
bool Wheel(QPoint global, int delta) { QCoreApplication::sendEvent(under, &event); return true; }
CPP
}

fresh
expect 0 "$tree" "a probe that reads and gives input"

# Each planted line alone makes the check fail, naming what it found.
while IFS='|' read -r code found; do
  fresh
  printf 'void Planted(pages::CViewCutPage* page) { %s }\n' "$code" > "$tree/probe/ProbePlanted.cpp"
  expect 1 "$tree" "planted: $code"
  grep -q "probe/ProbePlanted.cpp:1: $found" "$work/out" || { echo "FAILED: $code"; cat "$work/out"; exit 1; }
done <<'CASES'
page->OnCutMenuCommand(30084, 0);|calls OnCutMenuCommand
page->DispatchMessage(kMsgCommand, 57607, 0);|calls DispatchMessage
commands::RunFunctionCommand(*frame, 26203);|calls RunFunctionCommand
right->ChooseRightPicture(40030);|calls ChooseRightPicture
frame->ReloadPage();|calls ReloadPage
QCoreApplication::sendEvent(page, &key);|sendEvent outside ProbeInput.cpp
const_cast<pages::CViewCutPage*>(ActivePage())->setFocus();|casts the constness off pages::CViewCutPage
CASES

# The program's probe passes, and fails with a planted call beside it.
planted=$work/program
mkdir -p "$planted/probe"
cp "$source_root"/probe/*.cpp "$source_root"/probe/*.h "$planted/probe/"
expect 0 "$planted" "the program's probe"
grep -Eq "check-probe: [0-9]+ probe files give input and read reports only" "$work/out"
echo 'void Planted(charts::CCutTechAnalysis* cut) { cut->OnCommand(57609); }' > "$planted/probe/ProbePlanted.cpp"
expect 1 "$planted" "the program's probe with a planted call"
grep -q "calls OnCommand" "$work/out"
echo "check-probe: all cases behave"
