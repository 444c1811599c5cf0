#!/usr/bin/env bash
# Pictures of the running terminal, one PNG per step, into the folder given. Builds nothing: it
# expects the release build's program folder (build/release/bin: FennoStar, its libraries,
# prepare-program-folder and quoteserver; BIN names another). The terminal runs under xvfb-run in a
# fresh program folder on the sample data, first alone and then beside the test quote server, and
# is driven with xdotool.
#
# Usage: bash tools/screenshots.sh <output folder>
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: screenshots.sh <output folder>}
bin=$(realpath "${BIN:-build/release/bin}")
for program in FennoStar Palomi.so Teskel.so SamplePlugin.so Nesper.so prepare-program-folder quoteserver tradepeer; do
  [ -e "$bin/$program" ] || { echo "missing $bin/$program: build the release first" >&2; exit 1; }
done
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps.sh" >&2; exit 1; }
done
mkdir -p "$out"
out=$(realpath "$out")
# The browser engine of the terminal's HTML pages draws in software; as root it runs only without
# its sandbox, which the program itself never turns off.
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --disable-gpu --disable-dev-shm-usage"
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_CHROMIUM_FLAGS="$QTWEBENGINE_CHROMIUM_FLAGS --no-sandbox"; fi
export LIBGL_ALWAYS_SOFTWARE=1
work=$(mktemp -d)
# KEEP_WORK=1 keeps the program folders (and their run logs) for a look after the run.
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

# A fresh program folder: the program, its libraries and icon, and the sample data of a seed.
prepare() {
  local folder=$1 seed=$2
  mkdir -p "$folder/res"
  cp "$bin/FennoStar" "$bin/Palomi.so" "$bin/Teskel.so" "$folder/"
  cp "$bin/res/main.ico" "$folder/res/"
  "$bin/prepare-program-folder" "$folder" --seed "$seed" --no-flush "${@:3}" >/dev/null
}
# The server serves the market the terminal holds a trading day on (as run.sh's server does): its
# previous closes are the terminal's last closes and its day follows the store's last day.
prepare "$work/terminal" 20240101
prepare "$work/server" 20240101 --next-day
# The user's sectors and the sector categories that the sector menus list.
write_sectors() {
  mkdir -p "$1/Block"
  printf '[自定义板块]\r\n我的关注=\r\n短线观察=\r\n长线持有=\r\n' | iconv -f UTF-8 -t GBK > "$1/Block/UsrDefblock.def"
  printf '[行业板块]\r\n银行=\r\n保险=\r\n证券=\r\n[概念板块]\r\n新能源=\r\n芯片=\r\n' |
    iconv -f UTF-8 -t GBK > "$1/Block/block.def"
  # 银行 holds three Shanghai banks: the member file's head word, then each market type and code.
  printf '\x78\x03\x00\x00\x01\x11600000\x01\x11600001\x01\x11600003' > "$1/Block/银行.blk"
}
write_sectors "$work/terminal"
# The HTML main menu: a folder whose 主菜单 shows the HTML home page SelfMenu/webmenu.htm.
prepare "$work/terminal-html" 20240101 --html-menu
# The HTML tool bar: a folder with the bar's page, its pop-up and the menus of its buttons.
prepare "$work/terminal-bar" 20240101 --html-toolbar
# The hypertext title bar over the HTML tool bar: a folder whose TopTitleButton.cfg names its page.
prepare "$work/terminal-top" 20240101 --html-toolbar --top-title
# The multi-index page needs a market with more than three indices: the full sample set.
prepare "$work/terminal-full" 20240101 --full
prepare "$work/server-full" 20240101 --full --next-day
# The pop-up notices: a folder of their own, whose frame asks a local address for express notices.
prepare "$work/terminal-notice" 20240101
# The colour schemes of 工具 → 配色方案: a folder of their own, so that the schemes saved there
# colour no other picture.
prepare "$work/terminal-scheme" 20240101

# The loopback information server's sample tables.
cp -r tools/quoteserver/info "$work/info"

# The steps, run inside the virtual display.
cat > "$work/steps.sh" <<'STEPS'
set -euo pipefail
bin=$1 work=$2 out=$3
shot() { import -window root "$out/$1.png"; echo "$out/$1.png"; }
# Waits for a line of the terminal's start-up probe that begins with the text.
await() {
  local line
  while read -r -t 60 line <&"$from_terminal"; do
    case "$line" in "$1"*) return 0 ;; esac
  done
  echo "the terminal did not report: $1" >&2
  return 1
}

# With the start-up probe answering the pop-up menus, the next one opens on the screen for the
# picture (and for the keys that follow); a terminal without the probe shows its menus anyway.
menu_on_screen() { if [ -n "${terminal_pid:-}" ]; then act "pick +"; fi; }

# Typing on the page: a code opens the keyboard entry box, Enter the list's row of its instrument
# and Enter again its intraday page; F5 its day bars, F8 the week bars, F7 back to days and on to 180 and 60 minutes; a code
# nobody knows changes nothing, and the pinyin letters name the same instrument.
typing() {
  local tag=$1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool windowfocus --sync "$window"
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  xdotool type --delay 150 600000
  sleep 0.5
  shot "${tag}a-entry-box"
  step() { xdotool key "$1"; sleep "${3:-1}"; shot "${tag}$2"; }
  # On the quote list the code moves the list to its row; Enter again opens the row's instrument.
  step Return a2-quote-list-row-600000
  step Return b-intraday-600000 2
  # A right click on the trend opens the intraday page's own menu.
  menu_on_screen
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
  sleep 0.7
  shot "${tag}b2-intraday-page-menu"
  xdotool key Escape
  sleep 0.3
  # The sector menu on the intraday page of the first run (later runs open the row on a K-line page).
  if [ "$tag" = 01p ]; then sector_menus 22; fi
  # Page Down: the next instrument, its right-hand panels with it; Page Up back.
  step Next b3-intraday-next-instrument 2
  step Prior b4-intraday-back-again 2
  step F5 c-day-bars
  # Left puts the cross cursor on the last bar: the small quote box floats beside the price pane.
  xdotool key Left
  sleep 0.7
  shot "${tag}c1-kline-small-quote-box"
  xdotool key Escape
  sleep 0.3
  # The K-line's panes have menus of their own; the menu key opens the page's menu, here with
  # 均线组切换 open and the group the chart shows marked.
  menu_on_screen
  xdotool key Menu
  sleep 0.7
  xdotool key --delay 200 Down Down Down Down Down Down Right
  sleep 0.7
  shot "${tag}c2-kline-page-menu"
  xdotool key --delay 200 Escape Escape
  sleep 0.3
  # Insert puts the stock in the favourites: the page menu then offers 从自选板块删除, and Insert
  # again takes it out.
  xdotool key Insert
  sleep 0.5
  menu_on_screen
  xdotool key Menu
  sleep 0.7
  shot "${tag}c2b-kline-page-menu-favourite"
  xdotool key Escape
  sleep 0.3
  xdotool key Insert
  sleep 0.5
  # Page Down steps to the next instrument of the page, Page Up back again.
  step Next c3-day-bars-next-instrument 2
  step Prior c4-day-bars-back-again 2
  step F8 d-week-bars
  step F7 e-day-bars-again
  step F7 f-180-minute-bars
  step F7 f2-60-minute-bars
  xdotool type --delay 150 999999
  step Return g-unknown-code-changes-nothing
  xdotool type --delay 150 pfyh
  sleep 0.5
  shot "${tag}h-entry-box-letters"
  step Return i-letters-same-instrument
}

# The intraday page's menu offers the user's sectors under 加入到板块; choosing one puts the page's
# stock into it.
sector_menus() {
  local tag=$1
  xdotool windowfocus --sync "$window"
  menu_on_screen
  xdotool key Menu
  sleep 0.7
  # The intraday page's menu ends with 加入到板块: Up wraps round to it.
  xdotool key --delay 200 Up Right
  sleep 0.7
  shot "${tag}-page-menu-add-to-sector"
  xdotool key --delay 200 Escape Escape
  sleep 0.3
}

# The K-line page's main-chart kinds and scale kinds, chosen from the page menu (技术分析 →
# 主图类型 / 坐标类型, the 8th and 9th items): 宝塔线, 圈叉线, 压缩线 over the 60-minute bars of 600000
# that the typing steps leave, then the logarithmic, the golden-section and the percentage scale; 普通坐标 and Ｋ线图
# again at the end.
kline_kinds() {
  local tag=$1
  xdotool windowfocus --sync "$window"
  # choose SUBMENU ITEM: the page menu's submenu (8 kinds, 9 scales) and the item's place in it.
  choose() {
    xdotool key Menu
    sleep 0.7
    xdotool key --delay 150 $(printf 'Down %.0s' $(seq "$1")) Right
    sleep 0.5
    [ "$2" -gt 1 ] && xdotool key --delay 150 $(printf 'Down %.0s' $(seq $(($2 - 1))))
    sleep 0.3
  }
  choose 8 4
  shot "${tag}a-kline-kind-menu-tower"
  xdotool key Return
  sleep 1
  shot "${tag}b-kline-tower"
  # 圈叉线 is offered by the page menu only in the page's second bar mode: here it is chosen from
  # the price pane's own menu, a right click inside the price pane near its right end.
  # (The frame's menu bar, tool bar, page tool bar, the indicator tab strip and the pane's title
  # line stand above it: 300 pixels below the frame's top is inside the pane.)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --sync $((X + 1000)) $((Y + 300)) click 3
  sleep 0.7
  xdotool key --delay 150 Down Down Down Down Down Down
  shot "${tag}c1-kline-price-pane-menu"
  xdotool key Return
  sleep 1
  shot "${tag}c-kline-point-and-figure"
  choose 8 5
  xdotool key Return
  sleep 1
  shot "${tag}d-kline-equivolume"
  choose 8 1
  xdotool key Return
  sleep 1
  choose 9 5
  shot "${tag}e-kline-scale-menu-log"
  xdotool key Return
  sleep 1
  shot "${tag}f-kline-log-scale"
  choose 9 6
  xdotool key Return
  sleep 1
  shot "${tag}g-kline-golden-section-scale"
  # 百分比坐标 over the price area (the mouse stands on its title line): the scale reads changes
  # from the first visible open, the moving averages stay on the bars.
  choose 9 2
  xdotool key Return
  sleep 1
  shot "${tag}g2-kline-percentage-scale"
  choose 9 1
  xdotool key Return
  sleep 1
  # Letters typed on the page: the entry box lists the instruments and then the formulas whose
  # name begins with them.
  xdotool type --delay 150 kd
  sleep 0.5
  shot "${tag}h-entry-box-formulas"
  xdotool key Escape
  sleep 0.3
}

# Line-study properties on the K-line page: 画线 → 线段 from the page menu (its last item), a drag
# over the price pane draws the segment, a double click on it opens its property sheet "属性"
# (线条风格); the colour list of the page shows the sixteen named colours with their samples.
# The segment is drawn on the next instrument of the page (Page Down), so that the pictures of
# 600000 stay as they were; Escape closes the sheet and Page Up goes back.
line_study_properties() {
  local tag=$1 sheet x1 y1 x2 y2
  xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  x1=$((X + WIDTH * 30 / 100)) y1=$((Y + HEIGHT * 25 / 100))
  x2=$((X + WIDTH * 55 / 100)) y2=$((Y + HEIGHT * 45 / 100))
  xdotool mousemove --sync $(((x1 + x2) / 2)) $((y2 + 40)) click 1
  sleep 0.3
  xdotool key Next
  sleep 1.5
  xdotool key Menu
  sleep 0.7
  xdotool key --delay 150 Up Right Down Down
  xdotool key Return
  sleep 0.3
  xdotool mousemove --sync "$x1" "$y1" mousedown 1 mousemove --sync $(((x1 + x2) / 2)) $(((y1 + y2) / 2)) \
    mousemove --sync "$x2" "$y2" sleep 0.2 mouseup 1
  sleep 0.5
  xdotool mousemove --sync $(((x1 + x2) / 2)) $(((y1 + y2) / 2)) click --repeat 2 --delay 60 1
  sheet=$(timeout 30 xdotool search --sync --onlyvisible --name "^属性$" | head -n 1 || true)
  sleep 0.5
  shot "${tag}-line-study-properties"
  # A click on the colour box (beside "颜色:", the second row under 宽度) opens its list.
  eval "$(xdotool getwindowgeometry --shell "$sheet")"
  xdotool mousemove --sync $((X + 200)) $((Y + 104)) click 1
  sleep 0.5
  shot "${tag}b-line-study-colours"
  xdotool key Escape
  sleep 0.3
  if xdotool search --onlyvisible --name "^属性$" >/dev/null; then xdotool windowfocus --sync "$sheet" key Escape; fi
  sleep 0.3
  xdotool windowfocus --sync "$window" key Prior
  sleep 1.5
}

# The settings windows on the K-line page the steps before leave: 分析 → 多日线图 (the ninth item)
# first asks for the period's length ("请输入分析周期", 10 日 on first use; Escape keeps the page's
# period); the page menu's 指标图选择 lists the combinations of 我的收藏夹, the one written below
# among them.
settings_windows() {
  local tag=$1 prompt
  xdotool windowfocus --sync "$window"
  xdotool key --delay 200 alt+a Down Down Down Down Down Down Down Down Return
  prompt=$(timeout 30 xdotool search --sync --onlyvisible --name "请输入分析周期" | head -n 1 || true)
  sleep 0.5
  shot "${tag}c-multi-period-prompt"
  xdotool windowfocus --sync "$prompt" key Escape
  # A click on the chart gives the K-line page the keys (not its side panel), then the menu key.
  xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --sync $((X + WIDTH * 40 / 100)) $((Y + HEIGHT * 60 / 100)) click 1
  sleep 0.3
  xdotool key Menu
  sleep 0.7
  xdotool key --delay 150 Down Down Down Down Down Down Down Right
  sleep 0.5
  shot "${tag}d-favourites-popup"
  xdotool key Escape Escape
  sleep 0.3
}

# 工具 → 截屏... over the K-line page (the menu's third item from its end): the frozen screen with
# the first tip; a rectangle dragged with the button held shows the measurement box; let go, its
# handles and the adjusting tip; a double click inside it shows the title and source edits, the
# hint and 确定; a title and a source typed, Enter, the file named in the chooser: "保存完毕！". The
# bitmap is checked: its size, "BM" and the offset 54, width and height, one plane of 24 bits.
screen_capture() {
  local tag=$1 capture chooser box bmp="$work/capture.bmp" size
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+t Up Up Up Return
  capture=$(timeout 30 xdotool search --sync --onlyvisible --name "^截屏$" | head -n 1 || true)
  sleep 0.7
  shot "${tag}-screen-capture"
  xdotool mousemove --sync 300 250 mousedown 1 mousemove --sync 500 350 mousemove --sync 700 450
  sleep 0.5
  shot "${tag}b-capture-selecting"
  xdotool mouseup 1
  sleep 0.5
  shot "${tag}c-capture-rectangle"
  xdotool mousemove --sync 500 350 click --repeat 2 --delay 60 1
  sleep 0.5
  xdotool windowfocus --sync "$capture"
  xdotool type --delay 60 "PFYH 600000 daily bars"
  xdotool key Tab
  xdotool type --delay 60 "Source: sample data"
  sleep 0.3
  shot "${tag}d-capture-save-controls"
  xdotool key Return
  chooser=$(timeout 30 xdotool search --sync --onlyvisible --name "^另存为$" | head -n 1 || true)
  sleep 0.5
  xdotool windowfocus --sync "$chooser" type --delay 30 "$bmp"
  xdotool key Return
  box=$(timeout 30 xdotool search --sync --onlyvisible --name "^提示$" | head -n 1 || true)
  sleep 0.5
  shot "${tag}e-capture-saved"
  # The box closes with Return, the capture with it; a box found before it was mapped takes the
  # key again, and a capture left standing takes Escape.
  for try in 1 2 3 4 5; do
    box=$(xdotool search --onlyvisible --name "^提示$" | tail -n 1 || true)
    [ -n "$box" ] || break
    xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
    sleep 0.5
  done
  capture=$(xdotool search --onlyvisible --name "^截屏$" | head -n 1 || true)
  [ -z "$capture" ] || xdotool windowfocus --sync "$capture" key Escape 2>/dev/null || true
  # (301, 251, 700, 450): 399 x 199 of the screen and two bands of 25; rows of 1197 bytes padded to 1200.
  size=$(stat -c %s "$bmp")
  [ "$size" -eq $((54 + 1200 * 249)) ] || echo "capture.bmp: $size bytes" >&2
  [ "$(head -c 2 "$bmp")" = BM ] || echo "capture.bmp: no BM" >&2
  [ "$(od -An -t u4 -j 10 -N 4 "$bmp" | tr -d ' ')" = 54 ] || echo "capture.bmp: bits not at 54" >&2
  [ "$(od -An -t u4 -j 18 -N 8 "$bmp" | tr -s ' ')" = " 399 249" ] || echo "capture.bmp: not 399 x 249" >&2
  [ "$(od -An -t u2 -j 26 -N 4 "$bmp" | tr -s ' ')" = " 1 24" ] || echo "capture.bmp: not one plane of 24 bits" >&2
  sleep 0.5
  xdotool windowfocus --sync "$window"
}

# 1. Alone on the local store: the main window and its status bar; closing asks first.
cd "$work/terminal"
# A combination of the user's besides the default one (the profile is GBK).
python3 - <<'PY'
path = "Setting/FennoStar.ini"
with open(path, "ab") as out:
    out.write("\r\n[我的收藏夹]\r\n缺省=VOL;MACD\r\n趋势组合=MA,EXPMA;KDJ\r\n".encode("gbk"))
PY
./FennoStar &
terminal=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "行情分析系统" | head -n 1 || true)
# With no quote site configured the terminal says that it cannot connect (提示, its one button
# answered with Enter), then goes on with the local store.
for try in $(seq 1 20); do
  box=$(xdotool search --onlyvisible --name "^提示$" | head -n 1 || true)
  [ -n "$box" ] && break
  sleep 0.5
done
if [ -n "$box" ]; then
  shot 01-0-cannot-connect-box
  xdotool windowfocus --sync "$box" key Return
  sleep 0.5
fi
xdotool windowfocus --sync "$window"
shot 01-main-window-local-data
# The first page is the quote list of the start market (the Shanghai indices), priced from the store.
shot 11-quote-list-start-page
# The about dialog from 帮助: the program's title and its stamped files with their versions.
xdotool key --delay 300 alt+h a
about=$(timeout 30 xdotool search --sync --onlyvisible --name "关于" | head -n 1 || true)
shot 01b-about-dialog
xdotool windowfocus --sync "$about" key Return
# The HTML editor's tool bar, in the 资讯录入 dialog that the caller has opened: words typed into
# the editor, all selected and made bold, the text colour's palette open (84d); the table menu
# (84e); 插入表格 with its dialog, rows and columns "4" (84f), the table put in with Return;
# 表格属性 with the cursor in its first cell, at the editor's top (84g); a rule put in from the rule menu at the end,
# selected with Shift+Left, and 分割线属性 (84i); a click on the source-view button, which the bar
# keeps disabled, so the editor stays in its design view (84h).
html_editor_toolbar_steps() {
  ask "await hyperbar !mode:0" "hyperbar "; echo "$reply" >&2
  click_on left "hypereditor 60 14"
  # A line of its own after whatever the editor holds.
  focus_dialog 资讯录入
  xdotool key ctrl+End Return
  act "type Market news"
  act "key ctrl+a"
  click_on left "hyperbutton 33375"
  ask "await hyperbar =pressed:33375," "hyperbar "; echo "$reply" >&2
  click_on left "hyperbutton 33379"
  ask "await hyperbar =palette:1" "hyperbar "; echo "$reply" >&2
  sleep 0.5
  shot 84d-editor-bold-and-colour
  xdotool key Escape
  ask "await hyperbar =palette:0" "hyperbar "
  click_on left "hypereditor 60 14"
  focus_dialog 资讯录入
  xdotool key ctrl+Home
  act "pick +"
  click_on left "hyperbutton 33384"
  await "popup " || true
  sleep 0.7
  shot 84e-editor-table-menu
  xdotool key Down Return
  await "chose " || true
  ask "await window 表格属性" "window "
  sleep 0.5
  shot 84f-editor-insert-table-dialog
  focus_dialog 表格属性
  xdotool key Return
  ask "await window 表格属性 !1" "window "
  focus_dialog 资讯录入
  sleep 1
  click_on left "hypereditor 16 12"
  act "pick 表格属性"
  click_on left "hyperbutton 33384"
  await "chose " || true
  ask "await window 表格属性" "window "
  sleep 0.5
  shot 84g-editor-table-properties
  close_dialog 表格属性
  ask "await window 表格属性 !1" "window "
  focus_dialog 资讯录入
  xdotool key ctrl+End
  act "pick 插入分割线"
  click_on left "hyperbutton 33392"
  await "chose " || true
  focus_dialog 资讯录入
  xdotool key shift+Left
  act "pick 分割线属性"
  click_on left "hyperbutton 33392"
  await "chose " || true
  ask "await window 水平线属性" "window "
  sleep 0.5
  shot 84i-editor-rule-properties
  close_dialog 水平线属性
  ask "await window 水平线属性 !1" "window "
  focus_dialog 资讯录入
  click_on left "hyperbutton 33394"
  ask hyperbar; echo "$reply" >&2
  sleep 0.5
  shot 84h-editor-source-button-disabled
  # Where the dialog is narrower than the bar, the buttons that find no room (open, save, cut, copy,
  # paste) are on the menu of the bar's overflow button at its right end (84j).
  where "hyperbutton more"
  if [ "$px" != "-" ]; then
    act "click left $px $py"
    sleep 0.7
    shot 84j-editor-toolbar-overflow
    xdotool key Escape
    sleep 0.3
  fi
}
xdotool windowfocus --sync "$window"
# The dialogs of the 工具 and 帮助 menus, each closed again with Escape. The menus open with their
# first item active.
dialog() {
  local name=$1 title=$2 keys=$3 found
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 $keys
  found=$(timeout 30 xdotool search --sync --onlyvisible --name "$title" | head -n 1 || true)
  sleep 0.5
  shot "$name"
  xdotool windowfocus --sync "$found" key Escape
}
dialog 01c-sector-editor "自定义板块" "alt+t Return"
dialog 01d-batch-to-watch-list "批量操作" "alt+t Down Return"
dialog 01e-sector-arithmetic "板块组合计算" "alt+t u"
dialog 01f-tip-of-the-day "每日提示" "alt+h t"
# 工具 → 公式管理 (its key Ctrl+F): the formula library's management window with the formulas by kind.
dialog 01n-formula-manager "公式管理" "ctrl+f"
# 分析: the periods and the adjustment, their marks decided by the page before the menu shows.
xdotool windowfocus --sync "$window"
xdotool key --delay 300 alt+a
shot 01l-analysis-menu
xdotool key Escape
# 报价 → 沪深综合排名: its items are built from the code tables as the sub-menu opens (the menu opens
# on its first item; Up wraps round to the sub-menus at its end).
xdotool windowfocus --sync "$window"
xdotool key --delay 300 alt+b Up Up Up Up Right
sleep 0.5
shot 01o-ranking-menu
xdotool key Escape Escape
# 系统 with the page commands; 打开页面文件: the page-file picker, which lists the page files "*.qte"
# of the page folder. A page file chosen there opens only once its page kind is there; the message
# says so.
xdotool key --delay 300 alt+s
shot 01g-system-menu
xdotool key Escape
mkdir -p SelfDir && printf '\001\000' > SelfDir/cut.qte
# A user page of the page store (its record and its page file) is listed in 系统 as a saved page,
# with its hot key. The record goes after the sample's own (the pages that F5 and the typed codes
# open are records of the same file).
printf '\r\n[cut]\r\n快键=CUT\r\n页面ID=26043\r\n' | iconv -f UTF-8 -t GBK >> SelfDir/页面设置.cfg
xdotool key --delay 300 alt+s
shot 01g2-system-menu-saved-page
xdotool key Escape
xdotool key --delay 300 alt+s f
picker=$(timeout 30 xdotool search --sync --onlyvisible --name "打开页面文件" | head -n 1 || true)
shot 01h-open-page-file
xdotool windowfocus --sync "$picker" type --delay 50 "cut.qte"
xdotool key --delay 300 Return
refused=$(timeout 30 xdotool search --sync --onlyvisible --name "提示" | head -n 1 || true)
shot 01i-page-file-refused
xdotool windowfocus --sync "$refused" key Return
xdotool windowfocus --sync "$window"
typing 01p
kline_kinds 01q
line_study_properties 60
settings_windows 60
# 功能 → 财务/除权数据, 除权引入 (Alt+I) with a sample ex-rights file of two stocks typed into the
# picker: the terminal tells how many stocks it read ("导入了 2 组除权数据!").
ex_rights_import() {
  local editor picker told
  python3 - <<'PY'
import struct, time
def block(code, events):
    out = struct.pack("<H", 0x1101) + code.encode() + bytes(8)
    for y, m, d, bonus, dividend in events:
        out += struct.pack("<Iffff", int(time.mktime((y, m, d, 0, 0, 0, 0, 0, -1))), bonus, 0.0, 0.0, dividend)
    return out + struct.pack("<i", -1)
with open("sample.PWR", "wb") as out:
    out.write(bytes(12) + block("600004", [(2015, 6, 1, 0.3, 0.1)]) + block("600005", [(2016, 7, 4, 0.0, 0.2)]))
PY
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+f f
  editor=$(timeout 30 xdotool search --sync --onlyvisible --name "财务/除权数据" | head -n 1 || true)
  sleep 0.5
  xdotool windowfocus --sync "$editor" key alt+i
  picker=$(timeout 30 xdotool search --sync --onlyvisible --name "引入数据" | head -n 1 || true)
  xdotool windowfocus --sync "$picker" type --delay 50 "$PWD/sample.PWR"
  xdotool key --delay 300 Return
  told=$(timeout 30 xdotool search --sync --onlyvisible --name "^提示$" | head -n 1 || true)
  sleep 0.5
  shot 81e-import-result
  xdotool windowfocus --sync "$told" key Return
  sleep 0.3
  xdotool windowfocus --sync "$editor" key Escape
  sleep 0.3
  xdotool windowfocus --sync "$window"
}
ex_rights_import
screen_capture 92
# 系统 → 拆分页面: a new split page with one empty analysis unit, the page tab bar above the pages;
# a right click on the unit shows 单元操作 and 插入内容.
xdotool key --delay 300 alt+s p
sleep 1.5
shot 01j-split-page
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
sleep 0.5
shot 01k-unit-menu
# 单元操作 → 左插入: a new empty unit on the left, the old one on the right.
xdotool key --delay 300 Down Right Return
sleep 0.5
shot 01k2-split-units
# The tab strips: the page tab bar over the pages (the split page's tab, selected, with its close
# box), the list of all its pages from the button at its right end, 报价 → 分类报价 with the markets
# of the code tables, and 报价 → 排名 with the configured rankings.
tab_strips() {
  xdotool windowfocus --sync "$window"
  sleep 1.5
  shot 12-page-tab-bar
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --sync $((X + WIDTH - 8)) $((Y + 66)) click 1
  sleep 0.7
  shot 12b-tab-overflow-list
  xdotool key Escape
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+b Up Up Up Up Up Right
  sleep 0.5
  shot 12c-quote-market-menu
  xdotool key Escape Escape
  xdotool key --delay 300 alt+b Up Up Up Up Up Up Right
  sleep 0.5
  shot 12d-ranking-menu
  xdotool key Escape Escape
}
tab_strips
# The user's own pages: 系统 → 新建页面 names a new page (its hot key typed after Tab); it opens as
# a split page in the current work space. 系统 → 打开页面 lists the saved pages by name; 工作区 lists
# the work spaces with the current one checked, and 管理工作区... manages them.
user_pages() {
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+s n
  named=$(timeout 30 xdotool search --sync --onlyvisible --name "新建页面" | head -n 1 || true)
  xdotool windowfocus --sync "$named" key ctrl+a
  xdotool type --delay 100 "MYPAGE"
  sleep 0.3
  shot 20-new-page-dialog
  xdotool key Tab
  xdotool type --delay 100 "MP"
  xdotool key Tab
  xdotool type --delay 100 "my own page"
  xdotool key Return
  sleep 1
  shot 20a-new-user-page
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+s o
  opened=$(timeout 30 xdotool search --sync --onlyvisible --name "打开版面" | head -n 1 || true)
  sleep 0.5
  shot 20b-open-page-dialog
  xdotool windowfocus --sync "$opened" key Escape
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+s g
  sleep 0.7
  shot 20e-work-space-menu
  xdotool key --delay 300 Up Return
  manager=$(timeout 30 xdotool search --sync --onlyvisible --name "设置/打开工作区" | head -n 1 || true)
  sleep 0.5
  shot 20d-work-space-manager
  xdotool windowfocus --sync "$manager" key Escape
}
user_pages
xdotool windowfocus --sync "$window"
# No window manager runs in the virtual display: the user's way out is the menu, 系统 then 退出系统.
xdotool key --delay 300 alt+s x
question=$(timeout 30 xdotool search --sync --onlyvisible --name "提示" | head -n 1 || true)
shot 02-exit-question
xdotool windowfocus --sync "$question" key Return
wait "$terminal"

# Starts the test quote server on a data folder and the terminal of the current folder beside it.
# The layout saved at the first close is restored; with no window manager to place the frame its
# restored position lands one title bar too low, so the window goes back to the corner.
# The pipes of both are kept on descriptors of their own, which the subshell of a step group
# (below) inherits as well.
beside_server() {
  server_args=("$@")
  coproc SERVER { exec "$bin/quoteserver" --port 0 --data "$1" --write-sites "$PWD/Setting/Communication.ini" "${@:2}"; }
  # Bash keeps the variables of one coprocess only and drops them when another ends: the two process
  # numbers are kept here.
  server_pid=$SERVER_PID
  exec {to_server}>&"${SERVER[1]}" {from_server}<&"${SERVER[0]}"
  read -r -t 30 listening <&"$from_server"
  echo "$listening"
  coproc TERMINAL { exec ./FennoStar --probe; }
  terminal_pid=$TERMINAL_PID
  exec {to_terminal}>&"${TERMINAL[1]}" {from_terminal}<&"${TERMINAL[0]}"
  await "started "
  await "source 行情来源：服务器"
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "行情分析系统" | head -n 1 || true)
  xdotool windowmove --sync "$window" 0 0
  xdotool windowfocus --sync "$window"
}

# The two requests of the information connection (the services, then the user's record) have left
# and been answered: the user's record and its rights are in.
await_user_record() {
  local line words
  for _ in $(seq 1 50); do
    echo "received 0x0C0A" >&"$to_server"
    read -r -t 10 line <&"$from_server" || true
    read -r -a words <<<"$line"
    [ "${words[2]:-0}" -ge 2 ] && break
    sleep 0.1
  done
  sleep 0.5
}

# The price alarms, from the 功能 menu: 预警设置 opens the sheet on its conditions; Ctrl+Tab turns to
# the stocks, where a typed code opens the keyboard entry and Enter adds its stock (twice); 修改 opens
# a stock's break prices; the pop-up option on and 确定. 预警开关 then starts the alarms: the
# server's quotes of the two stocks stand 6 % above their previous closes, and the list pops up
# with their hits.
# The indicator tabs below the charts: the K-line page's "指标" (the bottom list's formula and
# command tabs, the instrument's labels and "更多..."), "模板" with the user's templates (浦发专用,
# kept for 600000 with automatic switching, selected and applied there by itself), the menu of a
# template's kinds on a right click, the intraday page's own templates and indicator tabs, and the
# quick-alarm menu of the K-line page's bell button.
indicator_tab_steps() {
  python3 - <<'PY'
path = "Setting/AdvanceFile.cfg"
text = open(path, "rb").read().decode("gbk")
text += ("\r\n[技术-Tab公式分组]\r\n均线量能=KLINE,MA;VOL;|0,4353,600000\r\n"
         "浦发专用=KLINE,MA;VOL;KDJ;|65539,4353,600000\r\n手写模板=KLINE;MACD;\r\n"
         "[分时-Tab公式分组]\r\n分时甲=VOL;|65539,4353,600001\r\n分时乙=VOL;\r\n")
open(path, "wb").write(text.encode("gbk"))
# The K-line page's bottom list: VOL first (no tab), MACD and RSI, KDJ hidden, a command tab.
path = "Setting/FennoStar.ini"
text = open(path, "rb").read().decode("gbk")
text += "\r\n[日线分析]\r\n底部技术指标列表=VOL;MACD;KDJ,0;RSI;看分时,1,30013\r\n"
open(path, "wb").write(text.encode("gbk"))
PY
  open_kline 600001
  ask "await indicatortabs =指标" "indicatortabs "; echo "$reply" >&2
  click_on left "stripbutton 指标"
  ask "await indicatortabs =更多..." "indicatortabs "; echo "$reply" >&2
  sleep 0.5
  shot 30-kline-indicator-tabs
  click_on left "stripbutton 模板"
  open_kline 600000
  ask "await indicatortabs =浦发专用*" "indicatortabs "; echo "$reply" >&2
  sleep 0.5
  shot 30b-kline-template-tabs
  act "pick +"
  click_on right "stripitem 浦发专用"
  await "popup " || true
  sleep 0.7
  shot 30c-template-menu
  xdotool key Escape
  await "chose " || true
  act "key F5"
  ask "await indicatortabs =分时甲" "indicatortabs "; echo "$reply" >&2
  sleep 0.5
  shot 30d2-intraday-template-tabs
  click_on left "stripbutton 指标"
  ask "await indicatortabs =量比" "indicatortabs "; echo "$reply" >&2
  sleep 0.5
  shot 30d-intraday-indicator-tabs
  # Back on 600000's K-line page, the bell button above the price area asks the page for its
  # quick-alarm menu: the monitor's saved conditions, then the three items of all quick alarms.
  open_kline 600000
  act "pick +"
  click_on left "panebutton 8"
  await "popup " || true
  sleep 0.7
  shot 30e-kline-pane-button-menu
  xdotool key Escape
  await "chose " || true
}
price_alarms() {
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+f s
  local sheet param list
  sheet=$(timeout 30 xdotool search --sync --onlyvisible --name "预警设置" | head -n 1 || true)
  sleep 0.5
  shot 22a-alarm-settings-conditions
  xdotool windowfocus --sync "$sheet" key ctrl+Tab
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$sheet")"
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 3)) click 1
  for code in 600000 600001; do
    xdotool type --delay 150 "$code"
    sleep 0.5
    xdotool key Return
    sleep 0.7
    xdotool windowfocus --sync "$sheet"
  done
  sleep 0.3
  shot 22b-alarm-settings-stocks
  # From the list: the pop-up check box, 增加, 删除, then 修改.
  xdotool key --delay 200 Tab Tab Tab Tab space
  param=$(timeout 30 xdotool search --sync --onlyvisible --name "修改绝对预警条件" | head -n 1 || true)
  sleep 0.5
  shot 22c-alarm-break-price-dialog
  xdotool windowfocus --sync "$param" key Escape
  sleep 0.3
  # Back in the list: Tab to the pop-up check box, on, and Enter for 确定.
  xdotool windowfocus --sync "$sheet"
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 3)) click 1
  xdotool key --delay 200 Tab space Return
  sleep 0.5
  xdotool windowfocus --sync "$window"
  # Two items of 功能 answer O (预警开关 and 区间分析报表): O marks the first, Return chooses it.
  xdotool key --delay 300 alt+f o Return
  list=$(timeout 30 xdotool search --sync --onlyvisible --name "预警列表" | head -n 1 || true)
  sleep 1
  shot 22d-alarm-list-hits
  # The alarms go off again, so no later hit brings the list up over the next steps.
  xdotool windowfocus --sync "$window"
  act "menu 功能>预警开关"
  close_dialog "预警列表"
}

# The quick alarms of a K-line page beside the server: the bell above the price area opens the
# quick-alarm menu with the sample condition "MACD金叉"; choosing it watches DIF crossing above DEA
# for 600000 on its day bars, and the signal's prompt shows in the status bar (the stock, the
# condition and the date of the crossing); the menu's "查看所有快速预警" lists the alarm with its type,
# stock and period; "清除所有快速预警" switches it off again before the next steps.
quick_alarm_steps() {
  open_kline 600000
  act "pick +"
  click_on left "panebutton 8"
  await "popup " || true
  sleep 0.7
  shot 20g-quick-alarm-menu
  xdotool key Down Return
  await "chose " || true
  sleep 3
  shot 20h-alarm-signal-prompt
  # The prompt stays in the screen's corner until it is closed: closed here, so that it covers
  # none of the next pictures.
  close_leftovers
  act "pick 查看所有快速预警"
  click_on left "panebutton 8"
  ask "await listrows 快速预警列表 =MACD金叉" "listrows "; echo "$reply" >&2
  sleep 0.5
  shot 20i-quick-alarm-list
  close_dialog "快速预警列表"
  act "pick 清除所有快速预警"
  click_on left "panebutton 8"
  await "chose " || true
  close_leftovers
}

# The calculators and the password change, each chosen in the menu by its text and filled in
# with the keys: 功能 → 股市计算器 with a trade of 1000 shares from 10.00 to 10.50 at 5.5 ‰ and the
# ex-rights example; 功能 → 期货计算器 with a long trade of two lots of copper from 3000 to 3100,
# then its 修改 (费率设置); 系统 → 修改密码 filled in and sent to the quote server.
menu_item() {
  echo "menu $1" >&"$to_terminal"
  await "menu $1"
}
# Tab in a dialog until the control of the id has the focus (the probe reports the focus).
tab_to() {
  local title=$1 id=$2 line tries=0
  while [ $tries -lt 20 ]; do
    tries=$((tries + 1))
    echo "dialog $title" >&"$to_terminal"
    while read -r -t 30 line <&"$from_terminal"; do
      case "$line" in "dialog $title "*) break ;; esac
    done
    case "$line" in "dialog $title focus:$id "*) return 0 ;; esac
    xdotool key Tab
    sleep 0.2
  done
}
tool_dialogs() {
  local dialog settings
  menu_item "功能>股市计算器"
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "股市计算器" | head -n 1 || true)
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  # The code typed opens the keyboard entry; Enter takes the instrument.
  xdotool type --delay 150 600000
  sleep 0.5
  xdotool key Return
  sleep 0.5
  tab_to "股市计算器" 10231
  for keys in 1000 Tab 5.5 Tab 10 Tab 10 Tab 10.5 Tab 10 Tab 0.2 Tab 0.3 Tab 0.1 Tab 5 Return; do
    case "$keys" in Tab|Return) xdotool key "$keys" ;; *) xdotool type --delay 80 "$keys" ;; esac
  done
  sleep 0.5
  shot 69-stock-calculator
  xdotool key Escape
  python3 - <<'PY'
with open("Setting/FuturesCalc.ini", "wb") as out:
    out.write(("[futures]\r\n铜=10.000;2.000;10.000000;0;0.000;0\r\n大豆=5.000;5.000;10.000000;1;0.000;0\r\n"
               "[system]\r\nLoss=2.000\r\nminprofit=1.000\r\nType=0\r\nMarket=0\r\nT0=0\r\n").encode("gbk"))
PY
  menu_item "功能>期货计算器"
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "期货计算器" | head -n 1 || true)
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  xdotool type --delay 80 3000
  xdotool key Tab
  xdotool type --delay 80 3100
  xdotool key Tab
  xdotool type --delay 80 2
  xdotool key Return
  sleep 0.5
  shot 69b-futures-calculator
  tab_to "期货计算器" 10323
  xdotool key Return
  settings=$(timeout 30 xdotool search --sync --onlyvisible --name "费率设置" | head -n 1 || true)
  xdotool windowfocus --sync "$settings"
  sleep 0.5
  shot 69c-fee-settings
  xdotool key Escape
  sleep 0.3
  xdotool windowfocus --sync "$dialog" key Escape
  menu_item "系统>修改密码"
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "修改密码" | head -n 1 || true)
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  # The focus starts on the old password; the account name above it is filled in first.
  xdotool key shift+Tab ctrl+a
  xdotool type --delay 80 demo
  for keys in Tab old123 Tab newpass1 Tab newpass1; do
    case "$keys" in Tab) xdotool key Tab ;; *) xdotool type --delay 80 "$keys" ;; esac
  done
  sleep 0.5
  shot 69d-password-change
  xdotool key Return
  echo "received 0x010c" >&"$to_server"
  read -r -t 40 line <&"$from_server"
  echo "$line" >&2
  xdotool windowfocus --sync "$window"
}

# The Hong Kong windows of 功能: 港股经纪追踪... with seat 1001 typed and Enter, its buy and sell
# queues filled from the server's sample queues, then "All" of the broker's seats; 港股期权报表...
# on an index option in the standard view, then in view 3 with its wide outer columns.
hk_windows() {
  local dialog
  menu_item "功能>港股经纪追踪"
  focus_dialog "经纪信息"
  sleep 0.5
  act "type 1001"
  act "key Return"
  ask "await listrowsof 10158 经纪信息" "listrowsof "; echo "$reply" >&2
  ask "await listrowsof 16134 经纪信息" "listrowsof "; echo "$reply" >&2
  sleep 0.5
  shot 70-broker-tracking
  click_on left "listrow All"
  ask "await listrowsof 10158 经纪信息 =00023" "listrowsof "; echo "$reply" >&2
  sleep 0.5
  shot 70b-broker-all-seats
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "经纪信息" | head -n 1 || true)
  xdotool windowfocus --sync "$dialog" key Escape
  sleep 0.3
  menu_item "功能>港股期权报表"
  focus_dialog "港股期权报表"
  sleep 0.5
  shot 70c-option-report
  # The view box by Tab, the fourth view by the arrow keys, Enter rebuilds the report.
  tab_to "港股期权报表" 1007
  xdotool key Down Down Down Return
  sleep 0.5
  shot 70d-option-report-view-3
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "港股期权报表" | head -n 1 || true)
  xdotool windowfocus --sync "$dialog" key Escape
  sleep 0.3
}
# 功能 → 浮动盈亏计算器 beside the server: 600000 typed into the instrument box (the keyboard entry
# hands it back), 100 bought at 10.00 and 50 sold at 11.00; 刷新 prices the 50 left live; 修改税率
# opens the rate dialog. 功能 → 条件列表: the conditions of "condition.ini", the instruments the
# server reports for the first one with their live prices, then its explanation (条件说明).
fill_control() {
  click_on left "control $1"
  act "key ctrl+A"
  act "type $2"
}
profit_and_conditions() {
  local title
  act "menu 功能>浮动盈亏计算器"
  focus_dialog "浮动盈亏计算器"
  click_on left "control 1020"
  act "type 600000"
  sleep 0.5
  act "key Return"
  sleep 0.5
  fill_control 1027 10.00
  fill_control 1034 100
  act "key Return"
  click_on left "control 1029"
  fill_control 1027 11.00
  fill_control 1034 50
  click_on left "control 10009"
  sleep 0.5
  shot 89-profit-calculator
  click_on left "control 1012"
  ask "windows"
  title=${reply#windows }
  title=${title#*浮动盈亏计算器 [}
  title="浮动盈亏计算器 [${title%%]*}]"
  ask "await listrows $title !:0.00" "listrows "
  echo "$reply" >&2
  sleep 0.5
  shot 89b-profit-calculator-live
  click_on left "control 10349"
  focus_dialog "税率(买入卖出税率和)修改"
  sleep 0.5
  shot 89c-profit-rate-dialog
  # The rate box's 取消, then the calculator's 关闭: nothing of them stays over the next steps.
  click_on left "control 2"
  sleep 0.3
  focus_dialog "浮动盈亏计算器"
  click_on left "control 10081"
  sleep 0.3
  xdotool windowfocus --sync "$window"
  act "menu 功能>条件列表"
  focus_dialog "条件选股"
  ask "await listrows 条件选股 =." "listrows "
  echo "$reply" >&2
  sleep 0.5
  shot 89d-server-conditions
  click_on left "control 10408"
  sleep 0.5
  shot 89e-condition-explanation
  click_on left "control 2"
  xdotool windowfocus --sync "$window"
}

# Picking from lists: Ctrl+S opens 选择股票 on 系统分类 with the first category's instruments; its
# tab 系统板块 shows the sectors of "block.def" as a tree; 功能 → 叠加股票 on a Shenzhen share's K-line
# page opens on 叠加大盘 with the Shenzhen index chosen, and Enter lays it over the chart; 工具 → 指数条设置
# shows the index bar's four groups, and after OK the status bar's index cells with each index's
# price, change and amount.
chooser_steps() {
  act "key ctrl+S"
  focus_dialog "选择股票"
  sleep 0.5
  shot 65-choose-instrument
  click_on left "dialogtab 系统板块"
  sleep 0.5
  shot 65b-choose-sector-tree
  act "key Escape"
  open_kline 000005
  act "menu 功能>叠加股票..."
  focus_dialog "叠加股票"
  sleep 0.5
  shot 65c-overlay-index
  act "key Return"
  ask "await overlays =399001" "overlays "
  echo "$reply" >&2
  xdotool windowfocus --sync "$window"
  sleep 0.5
  shot 65c2-index-overlaid-on-chart
  act "menu 工具>指数条设置..."
  focus_dialog "指数条设置"
  sleep 0.5
  shot 65d-index-bar-settings
  act "key Return"
  ask "await indexbar =亿" "indexbar "
  echo "$reply" >&2
  xdotool windowfocus --sync "$window"
  sleep 0.5
  shot 65e-index-bar-in-status-bar
}

# 系统 → 数据维护: the sheet 数据管理 on its build page with the market types listed and ticked;
# 数据天数 chosen; the types reset, 600000 added through the keyboard entry and its daily bars
# built into a ".dfx" (the frame's progress and the job's report); the install page; then
# 系统 → 导出文件 on the K-line page with 图形文件 chosen.
data_maintenance() {
  local dialog
  act "menu 系统>数据维护"
  ask "await listrows 数据管理" "listrows 数据管理"
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "数据管理" | head -n 1 || true)
  xdotool windowfocus --sync "$dialog"
  echo "$reply" | cut -c1-200 >&2
  sleep 0.5
  shot 80-data-management-build-page
  tab_to "数据管理" 1021
  act "key Right"
  sleep 0.3
  shot 80b-build-days-mode
  click_on left "control 10301"
  click_on left "control 10101"
  sleep 0.3
  act "type 600000"
  act "key Return"
  tab_to "数据管理" 1006
  act "type $PWD/sample600000.dfx"
  act "key alt+t"
  ask "await status =数据生成成功" "status "
  echo "$reply" >&2
  sleep 1
  shot 80c-build-progress-and-log
  # The job's report box is closed before the next dialog.
  close_leftovers
  act "menu 系统>数据维护"
  ask "await window 数据管理" "window 数据管理"
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "数据管理" | head -n 1 || true)
  xdotool windowfocus --sync "$dialog"
  act "key ctrl+PageDown"
  sleep 0.5
  shot 80d-data-install-page
  act "key Escape"
  open_kline 600000
  act "menu 系统>导出文件"
  ask "await window 导出文件" "window 导出文件"
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "导出文件" | head -n 1 || true)
  xdotool windowfocus --sync "$dialog"
  click_on left "dialogtab 图形文件"
  sleep 0.5
  shot 80e-export-file-dialog
  act "key Escape"
  # The job's report stays open until closed: it goes, so that it covers none of the later pictures.
  ask windows
  case "|${reply#windows }|" in
    *"|信息提示|"*) close_dialog "信息提示"; ask "await windows !信息提示" "windows " ;;
  esac
}

# 工具 → 系统设置: the sheet on its colour page (the swatches, the options' check boxes at the end of
# the list, the scheme list); a click on
# the swatch of "背景" opens the palette, a colour chosen; 另存为 asks for the scheme's name; Escape
# cancels it all. 工具 → 字体设置 opens the sheet on the font page; Ctrl+Page Down turns to the
# basic and then to the advanced parameters.
system_settings() {
  act "menu 工具>系统设置"
  focus_dialog "系统设置"
  # The wheel turned over the list shows the display options with their check boxes below the
  # colours; turned back, the colours again.
  where "listrow 背景"
  local lx=$((px + 150)) ly=$py
  for turn in 1 2 3 4 5 6 7 8; do act "wheel $lx $ly -12000"; done
  sleep 0.5
  shot 61-system-settings-colours
  for turn in 1 2 3 4 5 6 7 8; do act "wheel $lx $ly 12000"; done
  sleep 0.3
  click_on left "listrow 背景"
  sleep 0.5
  shot 61b-colour-palette
  # The palette's three-dimensional look in the desktop colours read at start-up.
  shot 29b-colour-palette-open
  click_on left "palettecell 9"
  sleep 0.3
  act "key alt+a"
  focus_dialog "方案另存为"
  act "type 夜间"
  sleep 0.3
  shot 61f-save-scheme-as
  act "key Escape"
  focus_dialog "系统设置"
  act "key Escape"
  act "menu 工具>字体设置"
  focus_dialog "系统设置"
  sleep 0.5
  shot 61c-font-page
  act "key ctrl+PageDown"
  sleep 0.5
  shot 61d-basic-parameters
  act "key ctrl+PageDown"
  sleep 0.5
  shot 61e-advanced-parameters
  act "key Escape"
  xdotool windowfocus --sync "$window"
}

# The K-line page's menu, 常用指标 → 设置常用指标...: the sheet on its common-indicator page, two
# indicators double-clicked over; Ctrl+Page Down turns to the indicator combinations (a fresh
# profile: "缺省" with VOL and MACD, its buttons disabled) and to the keyboard page, where Tab, Down
# and 修改 open the capture dialog and Ctrl+A is typed into its shortcut edit; Ctrl+Page Up back to
# 外部程序, where 添加 and 浏览 (the picker answered with a program) fill an entry. Escape cancels it all.
settings_pages() {
  open_kline 600000
  act "pick 常用指标>设置常用指标..."
  act "key Menu"
  focus_dialog "系统设置"
  sleep 0.5
  click_on double "listrow RSI-相对强弱指标"
  click_on double "listrow KDJ-随机指标"
  sleep 0.3
  shot 62-common-indicators
  act "key ctrl+PageDown"
  sleep 0.5
  shot 62b-indicator-combinations
  act "key ctrl+PageDown"
  sleep 0.5
  shot 62c-keyboard-page
  click_on left "listrow 成交明细"
  act "key alt+m"
  focus_dialog "快键设置"
  act "key ctrl+a"
  sleep 0.3
  shot 62d-shortcut-capture
  act "key Escape"
  focus_dialog "系统设置"
  act "key ctrl+PageUp"
  act "key ctrl+PageUp"
  act "key ctrl+PageUp"
  sleep 0.3
  act "key alt+a"
  act "file /usr/bin/env"
  act "key alt+b"
  sleep 0.5
  shot 62e-outside-programs
  act "key Escape"
  xdotool windowfocus --sync "$window"
}

# The probe's input commands (key, click, move, wheel, drag, menu, pick, file) print their own
# line back before they act (type: "typed <text>"); its reports answer with a line that begins with their verb.
send() { echo "$1" >&"$to_terminal"; }
act() {
  send "$1"
  case "$1" in "type "*) await "typed ${1#type }" ;; *) await "$1" ;; esac
}
reply=""
ask() {
  local prefix=${2:-${1%% *} } line
  send "$1"
  while read -r -t 60 line <&"$from_terminal"; do
    case "$line" in "$prefix"*) reply=$line; return 0 ;; esac
  done
  reply=""
  echo "the terminal did not answer: $1" >&2
  return 1
}
# Where the probe finds a thing on the screen (once it is there): px and py, px "-" when it is not.
where() {
  px=- py=
  ask "await where $1" "where $1 " || return 0
  read -r px py <<<"${reply#"where $1 "}"
  [ -n "$py" ] || px=-
}
click_on() {
  where "$2"
  if [ "$px" != "-" ]; then act "click $1 $px $py"; else echo "not on the screen: $2" >&2; fi
}
# A code typed on the page and Enter (the intraday page of its instrument, or the K-line page
# shows it); F5 its day bars.
# On the quote list the code moves the list to its row first; Enter again opens the row.
open_code() {
  act "type $1"; act "key Return"; ask page
  case "$reply" in "page CViewReport "*) act "key Return"; ask page ;; esac
}
# F5 only where Enter left the page on the intraday chart: Enter keeps the K-line page on its chart.
open_kline() {
  open_code "$1"
  case "$reply" in "page "*" 105 "*) ;; *) act "key F5"; ask page ;; esac
  ask "await kline" "kline "
}
# The day bars of a code typed on the page that shows, made sure of: whatever the steps before left
# open (a prompt, a box, the keyboard entry) is closed first, and when the K-line page shows
# another instrument after Enter (a key of the code taken by a window that was closing leaves the
# rest of the code, another instrument's), Esc and the code typed again.
open_kline_of() {
  local code=$1 try
  for try in 1 2 3; do
    close_leftovers
    # The main window has the desktop's focus (a step before may have hidden the window that had it).
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    ask entrylist
    [ "$reply" = "entrylist -" ] || act "key Escape"
    open_kline "$code"
    case "$reply" in "kline $code "*) return 0 ;; esac
    echo "the K-line page shows not $code but: $reply (try $try)" >&2
  done
  return 1
}
# A code typed, the row of the entry box whose text holds the name chosen with Down, and Enter
# (an index and a share may share a code).
choose_code() {
  local code=$1 name=$2 row=0 current=-1 text
  act "type $code"
  ask entrylist
  local -a rows
  IFS='|' read -r -a rows <<<"${reply#entrylist }"
  for text in "${rows[@]}"; do
    case "$text" in *'*') current=$row ;; esac
    row=$((row + 1))
  done
  row=0
  for text in "${rows[@]}"; do
    case "$text" in *"$name"*) break ;; esac
    row=$((row + 1))
  done
  while [ "$current" -lt "$row" ]; do act "key Down"; current=$((current + 1)); done
  act "key Return"
  ask page
}
# 系统 → 页面另存为 with the page's name typed (capitals: the page file is SelfDir/NAME.qte) and its
# hot key after Tab, until the page is a tab of the work space; 系统 → 打开页面文件 with the file
# picker answered with the path.
# A dialog of the title, once it shows, takes the keys (no window manager gives it the focus).
# xdotool takes the name as a regular expression: the title's own brackets and dots are escaped.
literal() { printf '%s' "$1" | sed 's/[][\\.*^$()+?{}|]/\\&/g'; }
focus_dialog() {
  local dialog
  ask "await window $1" "window "
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "$(literal "$1")" | head -n 1 || true)
  if [ -n "$dialog" ]; then xdotool windowfocus --sync "$dialog"; else echo "no window: $1" >&2; fi
}
# Escape in the focused window of that title closes it; the terminal's window has the keys again.
close_dialog() {
  local dialog
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "$(literal "$1")" | head -n 1 || true)
  if [ -n "$dialog" ]; then
    xdotool windowfocus --sync "$dialog"
    xdotool key --clearmodifiers Escape
  else
    echo "no window: $1" >&2
  fi
  sleep 0.3
  xdotool windowfocus --sync "$window"
}
save_page() {
  act "menu 系统>页面另存为"
  focus_dialog "版面另保存为..."
  act "type $1"; act "key Tab"; act "type $2"; act "key Return"
  ask "await pagetabs =$1" "pagetabs "
  xdotool windowfocus --sync "$window"
}
# Shows the page of a tab, by a click on the tab.
select_tab() { click_on left "pagetab $1"; ask "await pagetabsel =$1" "pagetabsel "; }
# Closes the page of a tab: its tab clicked first, so that 关闭页面 never closes another page (and
# nothing is closed when the tab could not be chosen). The tab bar follows a closed page a second
# later: the tabs have taken their new places before the next step.
close_tab() {
  select_tab "$1"
  if [ "$reply" != "pagetabsel $1" ]; then echo "no page to close: $1" >&2; return 0; fi
  act "menu 系统>关闭页面"
  sleep 1.5
}
# The first page's list again: its tab clicked (when a tab of that name is there: the first page
# may have been saved under another name), Esc when the page shows an instrument opened from the
# list, else the Shanghai index list from the menu.
back_to_list() {
  ask pagetabs
  case "|${reply#pagetabs }" in *"|动态显示牌:"*) select_tab 动态显示牌 ;; esac
  ask page
  case "$reply" in "page CViewReport "*) return ;; esac
  act "key Escape"
  sleep 0.5
  ask page
  case "$reply" in "page CViewReport "*) return ;; esac
  # The list's market tabs show: the list is there (a chart page's own list reports that page).
  where "quotetab 指数"
  [ "$px" = "-" ] || return 0
  # A page opened from a menu has no list to go back to: 报价 → 分类报价 → 上海指数 shows one.
  act "menu 报价>分类报价>上海指数"
  ask "await quotelist" "quotelist "
}
# Closes what earlier steps may have left open over the pages: the report window "信息提示" (Esc)
# and the corner prompt of a signal or headline (its drawn close box at its top right).
close_leftovers() {
  local prompt
  ask windows
  case "|${reply#windows }|" in *"|信息提示|"*) close_dialog "信息提示" ;; esac
  # The close box of each kind of corner prompt that shows, where the probe finds it (a prompt
  # without a title of its own is not among the windows).
  local kind shown
  ask infoprompt; shown=$reply
  for kind in signal express server; do
    case "$shown" in *"$kind:shown:1"*) ;; *) continue ;; esac
    where "infoprompt $kind close"
    if [ "$px" != "-" ]; then act "click left $px $py"; sleep 0.3; fi
  done
  xdotool windowfocus --sync "$window"
  ask windows; echo "$reply" >&2
}
# The list's tab Ａ股 (the first page may show the indexes): 600000 is one of its rows, so that a
# split page's unit takes it when it is opened from there.
a_share_list() {
  click_on left "quotetab Ａ股"
  ask "await quotelist =1101" "quotelist "
}
# Closes every split page left open, one tab after another.
close_split_pages() {
  local tries
  for tries in 1 2 3 4 5; do
    ask pagetabs
    case "$reply" in *拆分页面*) close_tab 拆分页面 ;; *) return ;; esac
  done
}
open_page() { act "file $1"; act "menu 系统>打开页面文件"; await "picker "; ask pages; }
# Left until the K-line page's cursor is at least N bars before the last bar.
cursor_back() {
  local -a nav
  while true; do
    ask klinenav
    read -r -a nav <<<"$reply"
    [ "${#nav[@]}" -ge 7 ] || return 0
    if [ "${nav[3]}" -ge 0 ] && [ $((nav[6] - 1 - nav[3])) -ge "$1" ]; then return 0; fi
    act "key Left"
  done
}
# The ex-rights events of 600000 on its forward-adjusted K-line page: 功能 → 财务/除权数据 with the
# sample's events; 新增 (Alt+A) opens "除权数据" on today, Tab to 送股 and ten per ten shares; after
# Enter and Escape the page is adjusted by the new event (every price halved). 分析 → 高级复权 with
# the new event (the last row, End) unchecked by the space bar: the page shows its bars without
# it. 前复权 then switches every event on again, the event is deleted (删除, the question answered
# OK) and 不复权 chosen, so that the pictures after these show the sample's prices as before.
ex_rights_window() {
  local found
  ask "await window $1" "window "
  found=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 || true)
  if [ -n "$found" ]; then xdotool windowfocus --sync "$found"; else echo "no window: $1" >&2; fi
}
ex_rights_steps() {
  open_kline 600000
  act "menu 分析>前复权"
  act "menu 功能>财务/除权数据"
  ex_rights_window "财务/除权数据"
  sleep 0.5
  shot 81-ex-rights-dialog
  act "key alt+a"
  ex_rights_window "除权数据"
  tab_to "除权数据" 1211
  act "type 10"
  sleep 0.5
  shot 81b-ex-rights-record-new
  act "key Return"
  ex_rights_window "财务/除权数据"
  act "key Escape"
  xdotool windowfocus --sync "$window"
  sleep 1
  shot 81c-ex-rights-after-add
  act "menu 分析>高级复权"
  ex_rights_window "高级复权"
  act "key End"
  act "key space"
  sleep 1
  shot 81d-advanced-adjustment-window
  act "key Escape"
  xdotool windowfocus --sync "$window"
  act "menu 分析>前复权"
  act "menu 功能>财务/除权数据"
  ex_rights_window "财务/除权数据"
  act "key End"
  act "key alt+d"
  await "box 您确认要删除该项数据吗"
  act "key Escape"
  xdotool windowfocus --sync "$window"
  act "menu 分析>不复权"
}
# The memo book of 600000 from its K-line page: 功能 → 备忘录 opens it on the page's instrument with
# the memos written earlier (05g); 新建 (Alt+N) adds one, with a title, the sample's last trading day
# typed into the date field and a text, saved with Alt+S (21e); Escape closes the book and the
# K-line page marks that day (21f).
memo_book_window() {
  local found
  ask "await window $1" "window "
  found=$(timeout 30 xdotool search --sync --onlyvisible --name "^备忘录 \\[" | head -n 1 || true)
  if [ -n "$found" ]; then xdotool windowfocus --sync "$found"; else echo "no window: $1" >&2; fi
}
# 功能 → 新闻订阅...: the news store's window, the first sample source's stored articles in the
# report list with the unread ones bold (50); the caption 作者 dragged over the list towards the
# front, the red drop marker in the header and the drag frame over the rows (50b); the long title of
# the third row whole in a tip over its cut-off cell (50c); the second source, nothing stored yet,
# with the list's empty message (50d); 刷新 fetches its feed into the store (50e).
news_report_value() { local rest=${reply#* $1=}; echo "${rest%% *}"; }
news_store_steps() {
  local win="新闻订阅" header row0 rh hx hy r0x r0y item sx sy buttons bx by
  act "menu 功能>新闻订阅..."
  ask "await window $win" "window "
  sleep 0.7
  shot 50-news-subscriptions
  ask "reportlist $win" "reportlist "; echo "$reply" >&2
  header=$(news_report_value header); row0=$(news_report_value row0); rh=$(news_report_value rowh)
  item=$(news_report_value sideitem1); buttons=$(news_report_value buttons)
  IFS=, read -r hx hy _ <<<"$header"; IFS=, read -r r0x r0y <<<"$row0"; IFS=, read -r sx sy <<<"$item"
  bx=${buttons#*刷新@}; by=${bx#*,}; by=${by%%;*}; bx=${bx%%,*}
  act "press $((hx + 515)) $((hy + 8))"
  act "move $((hx + 400)) $((hy + 8))"
  act "move $((hx + 60)) $((hy + 8))"
  sleep 0.5
  shot 50b-report-list-column-drag
  act "release $((hx + 60)) $((hy + 8))"
  act "click left $((r0x + 50)) $((r0y + rh / 2))"
  act "move $((r0x + 200)) $((r0y + 2 * rh + rh / 2))"
  sleep 0.7
  shot 50c-report-list-cell-tip
  act "move $((r0x + 40)) $((r0y + rh / 2))"
  act "click left $sx $sy"
  sleep 0.7
  shot 50d-report-list-empty-text
  act "click left $bx $by"
  ask "await listrows $win" "listrows "
  sleep 0.7
  shot 50e-news-refreshed
  act "key Escape"
  sleep 0.3
}
# 新闻订阅's article list at work: a click on the caption 发表时间 sorts the articles by time, oldest
# first, its arrow on the caption (51); the header's menu on the caption 作者 with 升序, 降序,
# 显示列/字段 and 列格式设置 (51b); the first row's 来源 cell, reached with the arrow keys, opened
# by Enter as a drop list of the sources' titles (51c); the list's menu "打印..." and the print
# preview of the list with its bold header line and footer (51d).
report_list_work_steps() {
  local win="新闻订阅" header row0 rh hx hy r0x r0y step ex ey
  act "menu 功能>新闻订阅..."
  ask "await window $win" "window "
  sleep 0.5
  ask "reportlist $win" "reportlist "; echo "$reply" >&2
  header=$(news_report_value header); row0=$(news_report_value row0); rh=$(news_report_value rowh)
  IFS=, read -r hx hy _ <<<"$header"; IFS=, read -r r0x r0y <<<"$row0"
  act "click left $((hx + 395)) $((hy + 8))"
  act "move $((r0x + 10)) $((r0y + 6 * rh))"
  sleep 0.7
  shot 51-report-list-sorted-by-time
  menu_on_screen
  act "click right $((hx + 515)) $((hy + 8))"
  await "popup " || true
  sleep 0.7
  shot 51b-report-list-header-menu
  xdotool key Escape
  await "chose " || true
  act "click left $((r0x + 10)) $((r0y + rh / 2))"
  for step in 1 2 3 4 5; do act "key Right"; done
  act "key Return"
  sleep 0.3
  ask "reportlist $win" "reportlist "; echo "$reply" >&2
  IFS=, read -r ex ey <<<"$(news_report_value editorend)"
  [ -n "$ey" ] && act "click left $ex $ey"
  sleep 0.7
  shot 51c-report-list-drop-down-edit
  act "key Escape"
  ask "reportlist $win" "reportlist "; echo "$reply" >&2
  [ "$(news_report_value editor)" = "-" ] || act "key Escape"
  sleep 0.3
  act "click left $((r0x + 10)) $((r0y + rh / 2))"
  ask "reportlist $win" "reportlist "; echo "$reply" >&2
  act "pick 打印..."
  act "click right $((r0x + 10)) $((r0y + rh / 2))"
  await "chose " || true
  ask "await window 打印预览" "window "; echo "$reply" >&2
  sleep 1.5
  shot 51d-report-list-print-preview
  # The preview and the news window are closed in their own windows: a key the terminal sends would
  # reach the window that has its focus, not theirs.
  close_dialog "打印预览"
  ask "await window 打印预览 !1" "window "
  close_dialog "新闻订阅"
  ask "await window 新闻订阅 !1" "window "
  xdotool windowfocus --sync "$window"
}
memo_book_steps() {
  local book="备忘录 [ 600000 浦发银行 ]"
  open_kline 600000
  act "menu 功能>备忘录"
  memo_book_window "$book"
  sleep 0.5
  shot 21d-memo-book
  # 新建: an empty memo at the end of the list, its title field focused.
  act "key alt+n"
  sleep 0.5
  act "type 年报预告"
  act "key Tab"
  act "type 20241231"
  act "key Tab"
  act "type 净利润同比增长三成，分红方案待定。"
  act "key alt+s"
  ask "await listrows $book =年报预告" "listrows "
  echo "${reply:0:200}" >&2
  sleep 0.5
  shot 21e-memo-saved-new
  act "key Escape"
  xdotool windowfocus --sync "$window"
  ask klinemarks
  echo "$reply" >&2
  sleep 1
  shot 21f-kline-memo-mark
}
# The information page of 600000: F10 on its K-line page shows the F10 titles of the sample
# folder's local provider (本地资讯) as tabs with the first title's text (21g); the HTML title 股东研究
# shows in the browser pane below the tabs (21h); "配置^" lists the two providers (21i) and its
# 设置... opens 资讯配置 (21j); 插入内容 → 浏览器 in a split page opens the page as a browser (21k); 个股公告 of
# the left tree bar (窗口 → 资讯树) opens the information-tree page with the information browser as its
# panel (21l).
info_page_steps() {
  xdotool windowfocus --sync "$window"
  open_kline 600000
  act "key F10"
  ask "await infoview =text=【公司概况】" "infoview "; echo "$reply" >&2
  sleep 1
  shot 21g-info-page-f10
  click_on left "infotab 股东研究"
  ask "await infoview =content.htm" "infoview "; echo "$reply" >&2
  sleep 2
  shot 21h-info-html-title
  menu_on_screen
  click_on left "infotab 配置^"
  await "popup " || true
  sleep 0.7
  shot 21i-info-provider-menu
  xdotool key Escape
  await "chose " || true
  act "pick 设置..."
  click_on left "infotab 配置^"
  await "chose " || true
  ask "await window 资讯配置" "window "; echo "$reply" >&2
  sleep 0.7
  shot 21j-info-provider-settings
  close_dialog 资讯配置
  ask "await window 资讯配置 !1" "window " || true
  xdotool windowfocus --sync "$window"
  act "menu 系统>拆分页面"
  act "pick 插入内容>浏览器"
  click_on right "unit 0"
  ask "await infoview =sub:28490" "infoview "; echo "$reply" >&2
  sleep 1.5
  shot 21k-browser-page
  close_tab 拆分页面
  act "menu 窗口>资讯树"
  ask "await infotree =shown:1" "infotree "
  click_on left "treeitem 个股公告"
  ask "await pagetabsel =信息树浏览" "pagetabsel "; echo "$reply" >&2
  sleep 1.5
  shot 21l-info-tree-page
  act "menu 窗口>资讯树"
  close_tab 信息树浏览
  # The steps after these begin where the information page was opened from: the K-line page,
  # clicked so that typed codes reach it again.
  close_tab 资料浏览
  click_on left "pagetab KLINE"
  ask "await pagetabsel =KLINE" "pagetabsel "
}
# 资讯浏览 beside the server: the K-line page of 600000 marks the days of its after-close items;
# Ctrl+Enter with the cursor on the last bar opens the browser on that day's first item: the
# instrument's items newest first with author and source, the item's text stored as a page and shown
# below (45). A click on 重大合同公告 shows its text without its two attachment lines (45b). With star
# grades open for the server's user the list has the column 星级; a click on it sorts by the stars
# (45c). A click on 来源 sorts by the source (45d). Escape closes the browser.
info_browser_steps() {
  open_kline 600000
  ask "await infomarks =20241231" "infomarks "; echo "$reply" >&2
  act "key Left"
  act "key ctrl+Return"
  ask "await infobrowser =page=/" "infobrowser "; echo "$reply" >&2
  sleep 1.5
  shot 45-info-browser-kline-items
  click_on left "inforow 2"
  ask "await infobrowser =text=【重大合同公告】" "infobrowser "; echo "$reply" >&2
  sleep 1.5
  shot 45b-info-browser-item-text
  click_on left "infohead 3"
  sleep 1
  ask infobrowser; echo "$reply" >&2
  shot 45c-info-browser-stars-column
  click_on left "infohead 2"
  ask "await infobrowser =rows=2024年12月20日14:00:00" "infobrowser "; echo "$reply" >&2
  sleep 1
  shot 45d-info-browser-sorted-by-source
  xdotool key Escape
  ask "await window 浦发银行-信息地雷 !1" "window " || true
}
# Keeping and finding from 资讯浏览's tool bar beside the server: 加入收藏夹 keeps the shown item in
# "最近收藏.fav" and says so (46); 查找 opens 资讯检索 with the words "合同 + 公告" typed (46b); Enter
# searches the stored titles and the browser shows the hits (46c); 清空数据 opens its menu of
# 删除选中 and 删除所有数据 (46d). Escape closes the menu and the browser.
info_keep_find_steps() {
  open_kline 600000
  ask "await infomarks =20241231" "infomarks "; echo "$reply" >&2
  act "key Left"
  act "key ctrl+Return"
  ask "await infobrowser =page=/" "infobrowser "; echo "$reply" >&2
  act "box +"
  click_on left "infotool 32881"
  await "box 成功加入资讯收藏夹!" || true
  sleep 1
  shot 46-info-favourite-added
  xdotool key Return
  act "box 0"
  sleep 0.5
  click_on left "infotool 32885"
  ask "await dialog 资讯检索" "dialog 资讯检索 "; echo "$reply" >&2
  act "type 合同 + 公告"
  sleep 0.5
  shot 46b-info-search-dialog
  act "key Return"
  ask "await infobrowser =caption=资讯检索结果" "infobrowser "; echo "$reply" >&2
  sleep 1
  shot 46c-info-search-results
  act "pick +"
  click_on left "infotool 32884"
  await "popup " || true
  sleep 0.7
  shot 46d-info-clear-menu
  xdotool key Escape
  await "chose " || true
  xdotool key Escape
  sleep 0.5
}
# The links of an item's page shown in 资讯浏览 beside the server: 合同附件1.txt of 重大合同公告 opens
# 下载附件, which asks the server for the attachment over its own connection (46e; it opens the file
# by itself where the computer has a program for text files, else it waits for 下载 and 退出 closes
# it); 马上升级 of 股东增持计划 opens 用户等级申请向导 (46f), 预约本栏目 opens 预约功能申请 (46g).
info_link_steps() {
  open_kline 600000
  ask "await infomarks =20241231" "infomarks "; echo "$reply" >&2
  act "key Left"
  act "key ctrl+Return"
  ask "await infobrowser =page=/" "infobrowser "; echo "$reply" >&2
  click_on left "inforow 2"
  ask "await infobrowser =text=【重大合同公告】" "infobrowser "; echo "$reply" >&2
  sleep 1
  click_on left "infolink 合同附件1.txt"
  ask "await window 下载附件" "window "; echo "$reply" >&2
  sleep 1
  shot 46e-info-attachment-download
  ask "window 下载附件" "window "
  case "$reply" in *" 1") click_on left "control 2" ;; esac
  ask "await window 下载附件 !1" "window " || true
  click_on left "inforow 3"
  ask "await infobrowser =text=【股东增持计划】" "infobrowser "; echo "$reply" >&2
  sleep 1
  click_on left "infolink 马上升级"
  ask "await window 用户等级申请向导" "window "; echo "$reply" >&2
  sleep 1
  shot 46f-info-grade-wizard-from-link
  act "box 6"
  click_on left "control 2"
  await "box " || true
  ask "await window 用户等级申请向导 !1" "window " || true
  act "box 0"
  click_on left "infolink 预约本栏目"
  ask "await window 预约功能申请" "window "; echo "$reply" >&2
  sleep 1
  shot 46g-info-reservation-from-link
  # Each window closed in its own window, so that the steps after these type into the main window.
  close_dialog 预约功能申请
  ask "await window 预约功能申请 !1" "window " || true
  # The list takes the key: Escape in the item's page stays in the page.
  click_on left "inforow 1"
  close_dialog 浦发银行-信息地雷
  ask "await window 浦发银行-信息地雷 !1" "window " || true
  xdotool windowfocus --sync "$window"
}
# Reached from the menus and keys: the K-line page's menu (the menu key) with its shift, zoom and
# data items; the index page (F3) with its right information bar hidden from 分析 and shown again.
reach_steps() {
  open_kline 600000
  xdotool windowfocus --sync "$window"
  menu_on_screen
  xdotool key Menu
  await "popup " || true
  sleep 0.7
  shot 24a-kline-page-menu-shift-zoom-data
  xdotool key Escape
  await "chose " || true
  sleep 0.3
  act "key F3"
  ask page
  sleep 0.5
  act "menu 分析>隐藏右边信息栏"
  sleep 0.7
  shot 24b-index-page-right-bar-hidden
  act "menu 分析>显示右边信息栏"
  sleep 0.7
  shot 24c-index-page-right-bar-shown
}
# F1 beside the intraday chart of 600000 shows the day's trades, newest last; F2 the volume at each
# price with its outer (外盘) and inner (内盘) bars; the right button on the detail tab offers the
# other table (its menu opens on the screen for the picture).
detail_tables() {
  # From the list: the code opens the intraday page (a K-line page left by the steps before would
  # keep its chart, and F1 there lists day bars).
  back_to_list
  a_share_list
  open_code 600000
  act "key F1"
  ask "await detailtable =CGridTrendDetail" "detailtable "; echo "$reply" >&2
  sleep 1
  shot 24-tick-detail-f1
  ask titlebar; echo "$reply" >&2
  shot 23b-detail-page-title-bar
  # Another code typed on the detail page shows its trades.
  act "type 600004"
  act "key Return"
  ask page; echo "$reply" >&2
  ask "await detailtable" "detailtable "; echo "$reply" >&2
  ask titlebar; echo "$reply" >&2
  sleep 1
  shot 23c-detail-page-code-typed
  act "key F2"
  ask "await detailtable =CGridSpread" "detailtable "; echo "$reply" >&2
  sleep 1
  shot 24b-price-table-f2
  menu_on_screen
  click_on right "quotetab 分价表"
  sleep 0.7
  shot 24c-detail-tab-menu
  xdotool key Escape
  sleep 0.3
}
# F1 beside the K-line chart of 600000 lists its day bars, newest last. F3 and F1 the minutes of the
# Shanghai index, F2 its five-minute rows. A double click on 600000's bid/ask panel (盘, from the tab
# strip's menu) lists the day's snapshots, the trade and five levels a side in four-line cells; the
# table's menu item 选择日期 opens the date dialog.
history_details() {
  # From the list, not from the detail page of the steps before (a code typed there stays on it).
  back_to_list
  a_share_list
  open_kline 600000
  act "key F1"
  ask "await detailtable =CGridTechDetail" "detailtable "; echo "$reply" >&2
  sleep 1
  shot 25-day-bar-detail-f1
  act "key F3"
  ask page
  act "key F1"
  ask "await detailtable =CGridMajorIndexDetail" "detailtable "; echo "$reply" >&2
  sleep 1
  shot 25b-index-minute-detail
  act "key F2"
  ask "await detailtable =大盘五分钟成交明细*" "detailtable "; echo "$reply" >&2
  sleep 1
  shot 25c-index-five-minute-detail
  open_code 600000
  act "pick 委托买卖盘"
  click_on right "tab 财"
  ask "await rgrid =CDefBuySellOrder" "rgrid "
  click_on double "bookpanel"
  ask "await detailtable =CGridHisBuySellOrder" "detailtable "; echo "$reply" >&2
  sleep 1
  shot 25d-bid-ask-detail-ctrl-p
  act "pick 选择日期"
  click_on right "detailrow -1"
  ask "await window 选择日期" "window "
  sleep 0.7
  shot 25e-bid-ask-date-dialog
  close_dialog "选择日期"
  ask "await window 选择日期 !1" "window " || true
}
# 财务图示 (Ctrl+F5) of 600000 beside the server: its finance reports, one a year, in three charts
# captioned by item; the wheel two notches down (position 6), Page Down to 每股收益 (position 9), End
# to the last item alone.
finance_steps() {
  back_to_list
  open_code 600000
  act "key ctrl+F5"
  ask "await finance" "finance "; echo "$reply" >&2
  sleep 1.5
  shot 31-finance-graphics
  # The page's own menu (个股资料, 导出文件, the favourites and 加入到板块) on a right click.
  menu_on_screen
  click_on right view
  sleep 0.7
  shot 31a-finance-graphics-menu
  act "key Escape"
  where view
  act "wheel $px $py -240"
  ask "await finance =first=6" "finance "; echo "$reply" >&2
  sleep 1
  shot 31b-finance-graphics-scrolled
  act "key PageDown"
  ask "await finance =first=9" "finance "; echo "$reply" >&2
  sleep 1
  shot 29-finance-graphics-captions
  act "key End"
  ask "await finance =first=18" "finance "; echo "$reply" >&2
  sleep 1
  shot 31b2-finance-graphics-last-item
  act "menu 系统>关闭页面"
  sleep 0.5
  # 分析 → 两股对比 on 600000: the comparison page on its day bars.
  open_code 600000
  act "menu 分析>两股对比"
  ask "await page =CViewCompare" "page "; echo "$reply" >&2
  ask "await kline =600000" "kline "; echo "$reply" >&2
  sleep 1
  shot 31c-compare-page
  act "menu 系统>关闭页面"
  sleep 0.5
}
# A split page's unit with 插入内容 → 排名报价表 → 联动板块 beside the server: the members of the
# sector index ranked by the day's rise, asked for again every 5 s while shown.
linked_sector_steps() {
  act "menu 系统>拆分页面"
  act "pick 插入内容>排名报价表>联动板块"
  click_on left "unit 0"
  click_on right "unit 0"
  await "chose " || true
  ask "await rankings !排名:0" "rankings "; echo "$reply" >&2
  sleep 1.5
  shot 31d-linked-sector-page
  close_tab 拆分页面
}
# 系统 → 打开页面文件 with the sample folder's user page 板块首页 beside the server: the category home
# view with the sector indexes, the members of the first sector (linked 1 s after the first server
# answer) and the intraday charts of that sector's index and of its chosen member.
home_view_steps() {
  open_page "$PWD/SelfDir/板块首页.qte"
  xdotool windowfocus --sync "$window"
  ask "await homeview" "homeview "; echo "$reply" >&2
  sleep 1.5
  shot 31e-category-home-view
  # The page file's tab carries the page's own name: 关闭页面 closes the page shown.
  act "menu 系统>关闭页面"
  sleep 0.5
}
# The ranking pages beside the server. 报价 → 沪深综合排名 → 上海Ａ股: the nine rankings of the A shares in
# the multi-chart page. A split page's unit with 插入内容 → 排名报价表 → 快速涨幅排名: the sort report
# page, its sort icon's list of kinds, and its 周期 box's list with 5 minutes chosen. 功能 → 多股票组合
# (Ctrl+M) on 600000: the stocks of its list in 2 × 2 panes, F5 switching them all to K-lines;
# 功能 → 多周期组合: 600000 in eight periods, F3 going on to the default page. 报价 → 选择合约 with
# the first A-share row chosen: its nine rankings. A split page's unit with 联动板块: the linked-sector ranking.
ranking_steps() {
  act "menu 报价>沪深综合排名>上海Ａ股"
  ask "await rankings" "rankings "
  echo "$reply" >&2
  sleep 2
  shot 25-nine-rankings
  # A right click on a ranking's row: the rankings' own menu (返回, the instrument's pages, 加入到板块).
  menu_on_screen
  click_on right "rankrow 0 0"
  sleep 0.7
  shot 25a-nine-rankings-row-menu
  xdotool key Escape
  sleep 0.3
  act "menu 系统>关闭页面"
  act "menu 系统>拆分页面"
  act "pick 插入内容>排名报价表>快速涨幅排名"
  click_on right "unit 0"
  await "chose " || true
  sleep 2
  menu_on_screen
  click_on left "rankbox icon"
  sleep 0.7
  shot 25b-ranking-kind-menu
  xdotool key Escape
  sleep 0.3
  act "pick 5分钟"
  click_on left "rankbox period"
  await "chose " || true
  sleep 2
  ask rankings; echo "$reply" >&2
  shot 25c-sort-report-fast-rise
  close_tab 拆分页面
  back_to_list
  open_code 600000
  act "key ctrl+m"
  ask "await rankings" "rankings "
  echo "$reply" >&2
  ask "await gridpanes !:0:" "gridpanes "; echo "$reply" >&2
  sleep 2
  shot 25d-multi-stock-2x2
  click_on left "pane 1"
  act "key F5"
  sleep 2
  ask rankings; echo "$reply" >&2
  shot 25f-multi-stock-f5-kline
  act "menu 功能>多周期组合"
  ask "await rankings" "rankings "
  echo "$reply" >&2
  ask "await gridpanes !:0:" "gridpanes "; echo "$reply" >&2
  sleep 2
  shot 25e-multi-period-2x4
  click_on left "pane 2"
  act "key F3"
  ask "await page !CViewMulti" "page "; echo "$reply" >&2
  sleep 1
  shot 25g-multi-period-f3-default-page
  act "menu 系统>关闭页面"
  sleep 0.5
  # 报价 → 选择合约: the chooser lists the markets; a double click on 上海Ａ股 opens its nine rankings.
  menu_item "报价>选择合约"
  focus_dialog "选择股票"
  sleep 0.5
  shot 25h-choose-contract-markets
  # The first row of A shares (上海's).
  ask "listrows 选择股票" "listrows "
  row=$(echo "$reply" | grep -o '[^ |:]*Ａ股' | head -n 1)
  click_on double "listrow $row"
  ask "await rankings =综合排名" "rankings "; echo "$reply" >&2
  sleep 2
  shot 25i-nine-rankings-of-chosen-market
  act "menu 系统>关闭页面"
  # A split page's unit with 插入内容 → 排名报价表 → 联动板块: the linked-sector ranking table.
  act "menu 系统>拆分页面"
  act "pick 插入内容>排名报价表>联动板块"
  click_on right "unit 0"
  await "chose " || true
  sleep 2
  shot 25j-linked-sector-unit
  close_tab 拆分页面
}
# A split page (系统 → 拆分页面, 单元操作 → 右插入) made after 600000 was typed on the Ａ股 list and its
# day chart shown: its units take 600000, 插入内容 → Level2 → 锐进实时监控 in the left unit and
# 插入内容 → 日线图 in the right one. The day chart hands its last bar (and the bar under its
# cursor once a click shows the cursor and Left moves it) to the fund-flow unit, which shows the
# bar's net amounts from the server's fund-flow feed; another split page with 锐进分类统计 shows the
# net volumes. 报价 → 特色资料浏览 opens the featured-information page, empty without a news library.
fund_flow_steps() {
  local time
  # From the list on the first page, 600000's day chart: the split pages below take its instrument.
  close_split_pages
  back_to_list
  a_share_list
  open_kline 600000
  for kind in 锐进实时监控 锐进分类统计; do
    act "menu 系统>拆分页面"
    act "pick 单元操作>右插入"
    click_on right "unit 0"
    await "chose " || true
    act "pick 插入内容>Level2>$kind"
    click_on right "unit 1"
    await "chose " || true
    act "pick 插入内容>日线图"
    click_on right "unit 0"
    await "chose " || true
    ask "await kline =600000" "kline "; echo "$reply" >&2
    ask "await fundflow !time=0" "fundflow "; echo "$reply" >&2
    sleep 1
    case "$kind" in
      锐进实时监控)
        shot 28-fund-flow-beside-kline
        time=${reply#* time=}
        time=${time%% *}
        where "unit 0"
        if [ "$px" != "-" ]; then act "click left $px $py"; fi
        for key in Left Left Left; do act "key $key"; done
        ask "await fundflow !time=$time" "fundflow "; echo "$reply" >&2
        sleep 1
        shot 28b-fund-flow-cursor-moved
        ;;
      *) shot 28c-fund-flow-net-volume ;;
    esac
    close_tab 拆分页面
  done
  select_tab 动态显示牌
  act "menu 报价>特色资料浏览"
  ask "await page =CViewSpecial" "page "; echo "$reply" >&2
  ask "await pagetabs =特色资料浏览" "pagetabs "; echo "$reply" >&2
  sleep 0.5
  shot 28d-featured-information-page
  close_tab 特色资料浏览
  back_to_list
}
# 系统 → 打开页面文件 with the sample folder's page file SAMPLEPLUGIN.qte: a split page whose unit is
# the plug-in page of the sample plug-in in ExternDll/. Its view shows the terminal's small quote
# page (the card of 600000 with the server's prices) above the small day-bar page (the code, its
# ten day bars cached in LMEDATA/). The page is closed again through its own tab.
small_page_plugin_steps() {
  open_page "$PWD/SelfDir/SAMPLEPLUGIN.qte"
  ask "await pagetabsel =拆分页面" "pagetabsel "
  ask "await smallpages =quote=600000" "smallpages "; echo "$reply" >&2
  ask "await smallpages !values=－" "smallpages "; echo "$reply" >&2
  sleep 1
  shot 28e-small-quote-page-plugin
  ask "await smallpages =cached=10" "smallpages "; echo "$reply" >&2
  sleep 0.5
  shot 28f-small-instrument-page-plugin
  close_tab 拆分页面
  ask "await pagetabs !拆分页面" "pagetabs "; echo "$reply" >&2
}
# 功能 → 热门板块分析 opens the analysis-report page 报表分析 with its title bar over the hot-sector
# report. 系统 → 关闭页面 closes the page again.
table_pages() {
  act "menu 功能>热门板块分析"
  ask "await analysisreport =CGridBlockReport" "analysisreport "; echo "$reply" >&2
  sleep 1
  shot 23d-analysis-report-page-title-bar
  act "menu 系统>关闭页面"
  sleep 0.5
}
# The option "右边小图只显示ie页面" of "FilterMenu.cfg" (section 选项) set to the value.
html_only_option() {
  python3 - "$PWD/Setting/FilterMenu.cfg" "$1" <<'PY'
import os, re, sys
path, value = sys.argv[1], sys.argv[2]
text = open(path, "rb").read().decode("gbk") if os.path.exists(path) else ""
text = re.sub(r"右边小图只显示ie页面=[^\r\n]*\r?\n", "", text)
if re.search(r"\[选项\]\r?\n", text):
    text = re.sub(r"\[选项\](\r?\n)", lambda m: "[选项]" + m.group(1) + "右边小图只显示ie页面=" + value + m.group(1), text, count=1)
else:
    text += "\r\n[选项]\r\n右边小图只显示ie页面=" + value + "\r\n"
open(path, "wb").write(text.encode("gbk"))
PY
}
# The quote page of 600000 (分析 → 日线): the day bars with the strip 指标/模板 and the indicator list
# under the chart; F5 its intraday chart with the intraday indicators under it; the tab 价 of the
# right-hand page beside it shows the price table (分价图).
# With the option 右边小图只显示ie页面 written, the next instrument typed on the page (600003, a
# Shanghai share of the sample market: a code the market does not hold changes nothing) comes with
# the HTML page only, which shows "right.htm" (21e). 功能 → 套利分析
# with the gold contract as the second opens the arbitrage page on the day bars of 600000; both pages
# close again.
quote_page_steps() {
  open_code 600000
  act "menu 分析>日线"
  ask "await quotetabs =105" "quotetabs "; echo "$reply" >&2
  sleep 1
  shot 21-quote-page-kline-tabs
  act "key F5"
  ask page; echo "$reply" >&2
  ask "await quotetabs =96" "quotetabs "; echo "$reply" >&2
  sleep 1
  shot 21b-quote-page-intraday-tabs
  click_on left "tab 价"
  ask "await rtabs =价*" "rtabs "; echo "$reply" >&2
  sleep 1
  shot 21c-right-page-tab-strip
  # The small HTML page of the tab 网: the page "right.htm" of the program folder (the option
  # "右边小图htm" unset), made by the chart page when the right-hand panel asks for it.
  printf '<html><head><meta charset="utf-8"></head><body style="background:#fff"><h3>右边小图</h3><p>right.htm</p></body></html>' >"$PWD/right.htm"
  html_only_option 1
  open_code 600003; echo "$reply" >&2
  ask "await rtabs =网" "rtabs "; echo "$reply" >&2
  sleep 1
  shot 21d-right-page-html-only
  ask "await righthtml =right.htm" "righthtml "; echo "$reply" >&2
  sleep 1
  shot 21e-right-page-small-html
  rm -f "$PWD/right.htm"
  html_only_option 0
  # The quote page closes; the arbitrage page opens from the quote list's chart of 600000.
  act "menu 系统>关闭页面"
  sleep 0.5
  open_code 600000
  act "menu 功能>套利分析"
  focus_dialog "套利分析"
  click_on left "control 10064"
  # The contract chooser (of futures contracts) takes the keys once the desktop has given it the focus.
  focus_dialog "选择合约"
  act "type au2506"
  act "key Return"
  ask "await dialog 套利分析 =10037:au2506" "dialog "; echo "$reply" >&2
  focus_dialog "套利分析"
  click_on left "control 1"
  ask "await page =CViewTLFX" "page "; echo "$reply" >&2
  ask kline; echo "$reply" >&2
  sleep 1
  shot 21e-arbitrage-page
  act "menu 系统>关闭页面"
  sleep 0.5
}
# 功能 → 套利分析 on the gold futures page: the dialog with the page's contract first and a second
# contract chosen in 选择品种 by its code typed there; OK compiles "TLFX" and the arbitrage page shows its
# 计算结果; once it is closed, the daily page of 600000 shows its own areas. 报价 → 分类报价 → HA股价差比较: the pairs of "HACompare.txt" with the server's A and H
# prices and, once both came, their differences. 功能 → 联动分析: the A, B and H shares of
# "UniteAnalyseStock.ini" with their names, prices, capital ratios and the A/B and A/H price ratios.
linked_instrument_steps() {
  local tries=0
  choose_code au2506 黄金2506
  act "menu 功能>套利分析"
  focus_dialog "套利分析"
  click_on left "control 10064"
  focus_dialog "选择合约"
  act "type m2505"
  act "key Return"
  ask "await dialog 套利分析 =10037:m2505" "dialog "; echo "$reply" >&2
  focus_dialog "套利分析"
  sleep 0.5
  shot 66-arbitrage-dialog
  click_on left "control 1"
  ask "await page =CViewTLFX" "page "; echo "$reply" >&2
  ask "await kline" "kline "; echo "$reply" >&2
  sleep 1
  shot 66b-arbitrage-page
  act "menu 系统>关闭页面"
  sleep 0.5
  # The daily page of 600000 after the arbitrage page closed: its own areas (VOL, MACD), no TLFX.
  open_kline 600000
  echo "$reply" >&2
  sleep 0.5
  shot 66e-kline-after-arbitrage
  act "menu 报价>分类报价>HA股价差比较"
  focus_dialog "HA股价差比较"
  while [ $tries -lt 30 ]; do
    tries=$((tries + 1))
    ask "await listrowsof 1205 HA股价差比较" "listrowsof "
    case "$reply" in *"::"*|*":|"*|*":") sleep 0.5 ;; *) break ;; esac
  done
  echo "$reply" >&2
  sleep 0.5
  shot 66c-ah-comparison
  xdotool key Escape
  sleep 0.3
  act "menu 功能>联动分析"
  focus_dialog "联动分析"
  # The shares' prices (the first row's A price) once the answer to the window's request came.
  tries=0
  while [ $tries -lt 30 ]; do
    tries=$((tries + 1))
    ask "await listrowsof 10158 联动分析" "listrowsof "
    if [[ $reply =~ \ 3\ [^:\|]*:[0-9] ]]; then break; fi
    sleep 0.5
  done
  echo "$reply" >&2
  sleep 0.5
  shot 66d-linked-analysis
  xdotool key Escape
  sleep 0.3
}
# 分析 → 历史重演 on the daily page of 600000: the history player over the chart, playing from the
# first bar; then paused and stepped with two 快速前进 (the chart and the position 20 bars on). The
# MACD area's menu 修改颜色...: the lines of MACD listed, DIF made red and 3 wide, the chart after.
history_player_steps() {
  open_kline 600000
  # The arbitrage steps before leave their indicator under the K-line: MACD typed into the lower area.
  ask linecolours
  case "$reply" in *";MACD:"*) ;; *)
    click_on left "area 1"
    xdotool type --delay 150 MACD
    sleep 0.5
    xdotool key Return
    ask "await linecolours =;MACD:" "linecolours "; echo "$reply" >&2 ;;
  esac
  act "menu 分析>历史重演"
  focus_dialog "历史播放器："
  click_on left "tool 播放"
  sleep 2
  ask replay; echo "$reply" >&2
  shot 25a-history-player
  click_on left "tool 暂停"
  click_on left "tool 到初始位置"
  click_on left "tool 快速前进"
  click_on left "tool 快速前进"
  ask replay; echo "$reply" >&2
  sleep 0.5
  shot 25b-history-player-stepped
  close_dialog "历史播放器："
  ask replay; echo "$reply" >&2
  ask linecolours; echo "$reply" >&2
  local area=0 names=${reply#linecolours } item
  IFS=';' read -r -a items <<<"$names"
  for item in "${items[@]}"; do
    case "$item" in MACD:*) break ;; esac
    area=$((area + 1))
  done
  act "pick 修改颜色..."
  click_on right "area $area"
  focus_dialog "设置 \" MACD \" 颜色..."
  click_on left "control 1135"
  for key in Home Down Down Down Down Down Return; do act "key $key"; done
  click_on left "control 1151"
  for key in Home Down Down Return; do act "key $key"; done
  sleep 0.5
  shot 25c-indicator-line-colours
  click_on left "control 1"
  ask linecolours; echo "$reply" >&2
  sleep 0.5
  shot 25d-indicator-line-colour-applied
}
# 分析 → K线预测 on the daily page of 600000: 下一天 shows the flat bar of the next trading day. The
# Gann square page (功能 → 江恩正方) and its 参数设置: "江恩正方参数设置". Two segments drawn with the line-study tool bar, then
# 分析 → 画线工具 → 画线列表. 分析 → 成本分布设置, 帮助 → 用户反馈 with a text typed, and
# Ctrl+Alt+Shift+6 "更改图标".
forecast_and_settings_steps() {
  open_kline 600000
  act "menu 分析>K线预测"
  focus_dialog "未来预测："
  click_on left "control 11429"
  ask "await dialog 未来预测：" "dialog "; echo "$reply" >&2
  sleep 0.5
  shot 68-kline-forecast
  click_on left "control 2"
  sleep 0.3
  # 功能 → 江恩正方 turns the page to the Gann square of its instrument.
  act "menu 功能>江恩正方"
  ask "await gann =square" "gann "; echo "$reply" >&2
  sleep 1
  act "pick 参数设置"
  click_on right view
  # The Gann square's own settings open the dialog; a build whose Gann tools are not there yet
  # shows none, and the steps go on.
  ask "await window 江恩正方参数设置" "window " || true
  if [ "$reply" = "window 江恩正方参数设置 1" ]; then
    focus_dialog "江恩正方参数设置"
    sleep 0.5
    shot 68b-gann-square-parameters
    close_dialog "江恩正方参数设置"
  else
    echo "no Gann square parameters on this build" >&2
  fi
  act "key Escape"
  open_kline_of 600000
  act "key ctrl+X"
  sleep 0.5
  for pair in "bar 30:bar 5" "bar 25:bar 2"; do
    click_on left "tool 线段"
    where "${pair%%:*}"; local fx=$px fy=$py
    where "${pair##*:}"
    act "drag $fx $fy $px $py"
  done
  ask studies; echo "$reply" >&2
  act "menu 分析>画线工具>画线列表"
  focus_dialog "画线列表"
  ask "await listrowsof 1201 画线列表" "listrowsof "; echo "$reply" >&2
  sleep 0.5
  shot 68c-line-list
  click_on left "control 3"
  click_on left "control 2"
  act "key ctrl+X"
  sleep 0.3
  act "menu 分析>成本分布设置"
  focus_dialog "成本分布设置"
  ask "await listrowsof 1005 成本分布设置" "listrowsof "; echo "$reply" >&2
  sleep 0.5
  shot 68d-cost-distribution-settings
  click_on left "control 2"
  sleep 0.3
  act "menu 帮助>用户反馈"
  focus_dialog "用户反馈"
  click_on left "control 1004"
  act "type FennoStar"
  sleep 0.5
  shot 68e-feedback
  click_on left "control 2"
  sleep 0.3
  # The key goes to the window with the focus: the terminal's, once the closed dialog gave it up.
  xdotool windowfocus --sync "$window"
  ask "await window 用户反馈 !1" "window "
  act "key ctrl+alt+shift+6"
  focus_dialog "更改图标"
  sleep 0.5
  shot 68f-change-icon
  click_on left "control 2"
  sleep 0.3
  xdotool windowfocus --sync "$window"
}
# 分析 → 画线工具 → 画线交易 on 600000's day bars beside the test trading peer (named as the trading
# client in the profile, its window at the bottom right): the order line with its four buttons (82);
# 开多 opens the open dialog with the peer's texts (82b), 下单 is refused with
# "提交开仓数据到交易失败" and the dialog stays (82c); 平多 opens the close dialog with the peer's
# close quantity (82d). An order-line file written beside the program comes back as a placed line
# with its status and 撤单/删除 when the chart opens again (82e); 撤单 goes to the peer, whose notice
# removes line and entry a second later (82f).
order_line_steps() {
  printf '[交易客户端]\r\n程序名=tradepeer\r\n类型=1\r\n' | iconv -f UTF-8 -t GBK >> Setting/FennoStar.ini
  "$bin/tradepeer" > "$work/tradepeer.log" 2>&1 &
  local peer=$! peerwindow line time value
  peerwindow=$(timeout 30 xdotool search --sync --onlyvisible --name "画线交易测试客户端" | head -n 1 || true)
  [ -n "$peerwindow" ] && xdotool windowmove --sync "$peerwindow" 1030 720
  xdotool windowfocus --sync "$window"
  open_kline 600000
  act "menu 分析>画线工具>画线交易"
  where "bar 20"
  act "drag $px $py $((px + 4)) $py"
  ask "await orderlines =;" "orderlines "; echo "$reply" >&2
  read -r _ _ _ time value _ <<<"$reply"
  sleep 0.5
  shot 82-order-line-tool
  click_on left "control 10070"
  ask "await dialog 画线交易开仓 =资金" "dialog "; echo "$reply" >&2
  focus_dialog 画线交易开仓
  sleep 0.5
  shot 82b-open-order-dialog
  act "box +"
  click_on left "control 1"
  await "box 提交开仓数据到交易失败"
  sleep 1
  shot 82c-open-order-refused
  xdotool key Return
  sleep 0.5
  close_dialog 画线交易开仓
  click_on left "control 10066"
  ask "await dialog 画线交易平仓 =10048:5" "dialog "; echo "$reply" >&2
  focus_dialog 画线交易平仓
  sleep 0.5
  shot 82d-close-order-dialog
  close_dialog 画线交易平仓
  # The chart leaves 600000 first: leaving it, the tool writes that instrument's lines itself.
  open_kline 600001
  # A placed order line of 600000 at the drawn line's price, as the order tool stores it.
  mkdir -p DrawLineExchange
  python3 - "$time" "$value" > DrawLineExchange/600000.exchange <<'PY'
import struct, sys
time, value = float(sys.argv[1]), float(sys.argv[2])
entry = bytearray(17516)
entry[4:12] = struct.pack('<H', 0x1101) + b'600000'
entry[12:12 + 8] = '浦发银行'.encode('gbk')
struct.pack_into('<fii', entry, 52, value / 1000, 201, 7)
# The tool keeps a level's two ends on two different bars: the second two days on.
struct.pack_into('<dddd', entry, 16944, time, value, time + 2, value)
struct.pack_into('<i', entry, 17000, 1)
status = ('在 %.2f 价 开多 1 手（已报）' % (value / 1000)).encode('gbk')
entry[17004:17004 + len(status)] = status
sys.stdout.buffer.write(entry)
PY
  open_kline 600000
  ask "await orderlines =已报" "orderlines "; echo "$reply" >&2
  where "control 10070"
  sleep 0.5
  shot 82e-restored-order-line
  click_on left "control 10070"
  ask "await orderlines !;" "orderlines "; echo "$reply" >&2
  [ ! -e DrawLineExchange/600000.exchange ] || echo "the order-line file is still there" >&2
  sleep 0.5
  shot 82f-order-cancelled
  kill "$peer" 2>/dev/null || true
  wait "$peer" 2>/dev/null || true
}
# 工具 → 用户指标分配 (27195), the one administration window the switch leaves: "用户指标分配(仅当日有效)"
# with its empty account, group and note (86); 取消 ends it without effect (86b).
user_indicator_steps() {
  local title="用户指标分配(仅当日有效)" id
  act "menu 工具>用户指标分配..."
  ask "await window $title" "window "; echo "$reply" >&2
  id=$(timeout 30 xdotool search --sync --onlyvisible --name "^用户指标分配" | head -n 1 || true)
  [ -n "$id" ] && xdotool windowfocus --sync "$id"
  sleep 0.5
  shot 86-user-indicator-distribution
  click_on left "control 2"
  ask "await window $title !1" "window "; echo "$reply" >&2
  sleep 0.5
  shot 86b-user-indicator-closed
  xdotool windowfocus --sync "$window"
}
# 系统 → 数据下载 beside the server: the dialog connects by itself and lists the server's markets
# under "所有品种" (87); 上海 ticked (a click on its row, the space bar), 全部补充 and 开始 download
# the day bars (87b, while it runs), "顺利完成" (87c); the K-line page of 600000 then shows the
# bars in the store (87d).
data_download_steps() {
  local title="从 127.0.0.1:${listening##*:} 下载"
  act "menu 系统>数据下载"
  focus_dialog "$title"
  where "formula 上海"
  # Without a window manager the picture has no title bar: the log keeps the caption.
  ask "dialog $title" "dialog "; echo "$reply" | cut -c1-120 >&2
  sleep 0.5
  shot 87-data-download-dialog
  click_on left "formula 上海"
  act "key space"
  click_on left "control 1019"
  click_on left "control 1006"
  shot 87b-data-download-running
  ask "await dialog $title =顺利完成" "dialog "; echo "$reply" | cut -c1-300 >&2
  sleep 0.5
  shot 87c-data-download-done
  click_on left "control 2"
  sleep 0.3
  xdotool windowfocus --sync "$window"
  open_kline 600000
  sleep 1
  shot 87d-downloaded-bars-on-chart
}
# 修改数据 from the K-line page's menu (the menu key) on 600000's day bars (88); a double click on a bar shows it
# in the edit boxes (88b); the close typed anew and 保存修改 redraw the chart (88c); 保存到文件 writes
# the bars into "修改数据/日线/" (88d); 修改到服务器 asks before anything is sent (88e, the question
# shown, then answered No with Esc).
kline_data_edit_steps() {
  local title="数据维护 （鼠标双击后面选中指定日期K线）"
  open_kline 600000
  act "pick 修改数据"
  act "key menu"
  focus_dialog "$title"
  sleep 0.5
  shot 88-kline-data-editor
  xdotool windowfocus --sync "$window"
  click_on double "bar 3"
  ask "dialog $title" "dialog "; echo "$reply" >&2
  focus_dialog "$title"
  sleep 0.5
  shot 88b-kline-data-bar-shown
  click_on left "control 1161"
  act "key ctrl+a"
  act "type 12.34"
  click_on left "control 10070"
  sleep 1
  shot 88c-kline-data-bar-changed
  act "file $PWD/修改数据/日线/600000.day"
  click_on left "control 10065"
  ls -l "$PWD/修改数据/日线/" >&2 || true
  sleep 0.5
  shot 88d-kline-data-save-file
  click_on left "control 10363"
  act "type 1234"
  # The question stays on the screen for the picture; Esc answers it No.
  act "box +"
  click_on left "control 10067"
  await "box 您执行了修改服务器数据的操作"
  sleep 0.5
  shot 88e-kline-data-upload-question
  xdotool key Escape
  sleep 0.3
  click_on left "control 2"
  sleep 0.3
  xdotool windowfocus --sync "$window"
}
# A terminal that has not ended 20 s after 退出系统 (a question left on the screen, say) is stopped,
# with a note in the log, so that the run goes on.
quit_terminal() {
  act "menu 系统>退出系统"
  for _ in $(seq 1 40); do kill -0 "$terminal_pid" 2>/dev/null || break; sleep 0.5; done
  if kill -0 "$terminal_pid" 2>/dev/null; then
    echo "the terminal did not exit after 退出系统" >&2
    kill "$terminal_pid" 2>/dev/null || true
  fi
  wait "$terminal_pid" || true
  echo quit >&"$to_server"
  wait "$server_pid" || true
  terminal_pid=
  exec {to_terminal}>&- {from_terminal}<&- {to_server}>&- {from_server}<&-
}
# A group of steps runs in a subshell that stops at its first failing step. The failure leaves a
# note in the log, and the next group starts in a terminal started again beside the same server,
# so that one group's failure costs no other group its pictures.
group() {
  local rc
  set +e
  ( set -e; "$1" )
  rc=$?
  set -e
  [ "$rc" -eq 0 ] && return 0
  echo "steps $1 did not finish ($rc)" >&2
  {
    kill "$terminal_pid"
    wait "$terminal_pid"
    echo quit >&"$to_server"
    wait "$server_pid"
    exec {to_terminal}>&- {from_terminal}<&- {to_server}>&- {from_server}<&-
  } 2>/dev/null || true
  beside_server "${server_args[@]}"
}

# 2. Beside the test quote server: quotes from the server.
# The server also serves the requests of the other markets' connections (its login grants every
# market, the Hong Kong connection's 0x02 among them): the broker queues and statistics of the Hong
# Kong panels, and the quotes and books of the futures, spot and forex instruments.
# The user's tab settings show the quote list strip's "设置" button from here on.
python3 - <<'PY'
import re
path = "Setting/AdvanceFile.cfg"
text = open(path, "rb").read().decode("gbk")
text = re.sub(r"\[Tab设置\](\r?\n)", lambda m: "[Tab设置]" + m.group(1) + "报价里是否显示设置市场=1" + m.group(1), text, count=1)
open(path, "wb").write(text.encode("gbk"))
PY
beside_server "$work/server" --login-flags 127
shot 03-main-window-server
# The quote list beside the server: the start market's list, live; the tab Ａ股 sorted by 涨跌幅% (a
# click on its title, the sort mark); the marker of the group tab 深市 (its menu of Shenzhen lists), its
# caption (the Shenzhen A shares) and the right button on the column titles (the header menu); F6 the
# self-selected list.
quote_list_steps() {
  # The run came back with the page left at the last exit: the quote list is the tab 动态显示牌.
  click_on left "pagetab 动态显示牌"
  ask "await quotelist" "quotelist "; echo "$reply" >&2
  sleep 1
  shot 11b-quote-list-live-server
  click_on left "quotetab Ａ股"
  ask "await quotelist =1101" "quotelist "
  click_on left "quotetitle 涨跌幅%"
  sleep 1.5
  shot 11c-quote-list-sorted-by-change
  # A second click on the same title: the smallest first, the pushes going on.
  click_on left "quotetitle 涨跌幅%"
  sleep 1.5
  shot 11c2-quote-list-sorted-by-change-ascending
  click_on left "quotetitle 涨跌幅%"
  sleep 1
  # 81 typed on the list: the Shanghai A shares' nine rankings; Esc (关闭页面) back to the list.
  act "type 81"
  act "key Return"
  ask "await rankrows 1" "rankrows "; echo "$reply" >&2
  sleep 1.5
  shot 11c3-typed-81-shanghai-rankings
  act "menu 系统>关闭页面"
  ask "await quotelist =1101" "quotelist "
  menu_on_screen
  click_on left "quotetabdrop 深市"
  sleep 0.7
  shot 11d-quote-list-market-tab-menu
  xdotool key Escape
  sleep 0.3
  # A click on the group tab's caption lists its own market, the Shenzhen A shares.
  click_on left "quotetab 深市"
  ask "await quotelist =1201" "quotelist "
  sleep 0.5
  shot 11d2-quote-list-shenzhen-group
  menu_on_screen
  click_on right "quotetitle 代码"
  sleep 0.7
  shot 11f-quote-list-header-menu
  xdotool key Escape
  sleep 0.3
  # The right button on a row of Ａ股: the page's menu for its table, with the automatic page turning.
  click_on left "quotetab Ａ股"
  ask "await quotelist =1101" "quotelist "
  menu_on_screen
  click_on right "quoterow 0"
  sleep 0.7
  shot 11h-quote-list-row-menu
  xdotool key Escape
  sleep 0.3
  # Ctrl+F6 (大字报价 of the row menu): the list in its large quote font, and back.
  click_on left "quoterow 0"
  act "key ctrl+F6"
  sleep 0.7
  shot 11h2-quote-list-large-font
  act "key ctrl+F6"
  sleep 0.3
  # A double click on the row opens its instrument in the list's page; Esc brings the list back.
  click_on double "quoterow 0"
  sleep 2
  shot 11i-quote-list-row-opened
  act "key Escape"
  sleep 1.5
  shot 11j-quote-list-after-escape
  act "key F6"
  sleep 1
  shot 11e-self-selected-list-f6
  # 报价 → 板块分类 → 行业板块 → 银行: the sector's members listed under its own tab; the right
  # button on a row offers the sector's upkeep (从板块中删除, 导出银行, 从文件导入...).
  act "menu 报价>板块分类>行业板块>银行"
  ask "await quotelist" "quotelist "
  sleep 1
  shot 22b-sector-list-from-menu
  menu_on_screen
  click_on right "quoterow 0"
  sleep 0.7
  shot 22c-sector-list-row-menu
  xdotool key Escape
  sleep 0.3
}
group quote_list_steps
# The field dialogs: the header menu's 设置显示字段 over the Ａ股 list (the table's field group chosen
# on the right), its 列格式设置 on the column 名称, 报价 → 排名 → 排名菜单项目... and the star field's
# 参数设置... (the fields of its X axis); each closed with Esc.
field_dialog_steps() {
  click_on left "quotetab Ａ股"
  ask "await quotelist =1101" "quotelist "
  act "pick 设置显示字段"
  click_on right "quotetitle 代码"
  ask "await window 显示字段" "window "
  sleep 0.5
  shot 63-display-fields
  close_dialog "显示字段"
  act "pick 列格式设置"
  click_on right "quotetitle 名称"
  ask "await window 设置列格式" "window "
  sleep 0.5
  shot 63b-column-format
  close_dialog "设置列格式"
  act "menu 报价>排名>排名菜单项目..."
  ask "await window 排名菜单项目" "window "
  sleep 0.5
  shot 63c-ranking-menu-items
  close_dialog "排名菜单项目"
  act "menu 功能>星空图"
  ask "await starfield" "starfield "
  act "pick 参数设置..."
  click_on right view
  ask "await window 选项" "window "
  sleep 0.5
  shot 63d-star-field-axes
  close_dialog "选项"
  # Esc leaves the star field for the list it was opened over, Ａ股 again (a second Esc when the
  # first went to the closing dialog).
  sleep 0.5
  act "key Escape"
  ask page
  case "$reply" in *CCutStarField*) sleep 0.5; act "key Escape" ;; esac
  ask "await quotelist =1101" "quotelist "; echo "$reply" >&2
  sleep 0.5
  shot 63d2-star-field-escape-back-to-list
}
group field_dialog_steps
# 功能 → 指标计算器 over the Ａ股 list: the dialog lists the technical indicators, MA chosen with the
# keys; Enter puts its four lines beside the code and name as columns, each row with its latest values.
indicator_calculator_steps() {
  local index dialog
  click_on left "quotetab Ａ股"
  ask "await quotelist =1101" "quotelist "
  act "menu 功能>指标计算器..."
  ask "await window 指标计算器" "window "
  ask "listrowsof 10004 指标计算器"
  index=$(printf '%s\n' "$reply" | cut -d' ' -f5- | tr '|' '\n' | grep -n '^MA-' | cut -d: -f1)
  [ -n "$index" ]
  dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "指标计算器" | head -n 1 || true)
  [ -n "$dialog" ]
  xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers Home
  for _ in $(seq 2 "$index"); do xdotool key --clearmodifiers Down; done
  sleep 0.5
  shot 06c-indicator-calculator
  xdotool key --clearmodifiers Return
  sleep 0.3
  xdotool windowfocus --sync "$window"
  ask "await indicatorcolumns =MA1" "indicatorcolumns "; echo "${reply:0:200}" >&2
  sleep 1
  shot 06d-indicator-calculator-columns
}
group indicator_calculator_steps
# The strip's 设置 on the Shanghai and Shenzhen list opens 定义常用TAB页 with the group's tabs; 全部
# of the tree added, its properties (TAB属性) shown and confirmed, and 确认 puts it on the strip.
# 工具 → 加入到板块 → 板块向导: the categories and sectors; 新建板块 and 下一步, "60" searched by code and
# three instruments chosen; 完成 leaves the new sector with its members in the sector editor.
tab_setup_steps() {
  local rows
  click_on left "quotetab Ａ股"
  ask "await quotelist =1101" "quotelist "
  click_on left "widget 1208"
  focus_dialog "定义常用TAB页"
  sleep 0.5
  shot 90-tab-setup-dialog
  click_on left "listrow 全部"
  click_on left "control 10009"
  click_on left "listrow 全部"
  click_on left "control 10005"
  focus_dialog "全部属性设置"
  sleep 0.5
  shot 90b-tab-properties
  click_on left "control 1"
  sleep 0.3
  click_on left "control 1"
  ask "await quotelist =全部" "quotelist "; echo "$reply" >&2
  sleep 1
  shot 90c-tab-saved-on-strip
  act "menu 工具>加入到板块"
  focus_dialog "添加到板块..."
  click_on left "control 1012"
  focus_dialog "选择板块"
  sleep 0.5
  shot 90d-sector-wizard-sectors
  click_on left "control 10371"
  click_on left "control 12324"
  focus_dialog "新建板块维护"
  click_on left "control 10375"
  act "type 60"
  sleep 1
  ask "listrowsof 10004 新建板块维护"
  rows=${reply#listrowsof 10004 新建板块维护 }
  rows=${rows#* }
  IFS='|' read -ra items <<< "$rows"
  for item in "${items[@]:0:3}"; do
    click_on left "listrow $item"
    click_on left "control 10009"
  done
  sleep 0.5
  shot 90e-sector-wizard-stocks
  click_on left "control 1"
  focus_dialog "添加到板块..."
  click_on left "listrow 新建板块"
  sleep 0.5
  shot 90f-sector-members
  act "key Escape"
  xdotool windowfocus --sync "$window"
}
group tab_setup_steps
# 报价 → 分类报价 → 主板: the Hong Kong main board with the captions of its market; 报价 → 排名 →
# 1、涨幅排名: the ranking page, its ranking column first and sorted; "/" the next ranking. Back on
# the list page (the Hong Kong main board), 03 and Enter: the report page's shortcut of F3, the
# Shanghai index.
report_pages_steps() {
  act "menu 报价>分类报价>主板"
  ask "await quotelist =2101" "quotelist "; echo "$reply" >&2
  sleep 1
  shot 23-quote-list-captions-by-market
  act "menu 报价>排名>1、涨幅排名"
  sleep 1.5
  ask quotelist; echo "$reply" >&2
  shot 23b-ranking-page
  act "key slash"
  sleep 1.5
  ask quotelist; echo "$reply" >&2
  shot 23c-ranking-next-by-slash
  # On the list itself (not on a chart opened from it) the report page takes "03" as F3.
  back_to_list
  ask page; echo "$reply" >&2
  act "type 03"
  act "key Return"
  sleep 1.5
  ask page; echo "$reply" >&2
  shot 23-report-page-shortcut-03
}
group report_pages_steps
# 报价 → 分类报价 → 上海指数, 商品, 汇率: the lists of the index, futures and forex markets of the sample,
# each row filled by its market's own quote cells (points, lots, rates with four decimals), each
# price in the colour of its direction; the list's tab Ａ股 again after them.
market_lists_steps() {
  # The menu chooses the market of the list page's table: the list page is shown first.
  back_to_list
  act "menu 报价>分类报价>上海指数"
  ask "await quotelist =1100" "quotelist "; echo "$reply" >&2
  sleep 1
  shot 23e-quote-list-index-market
  act "menu 报价>分类报价>商品"
  ask "await quotelist =4101" "quotelist "; echo "$reply" >&2
  sleep 1
  shot 23f-quote-list-futures-market
  act "menu 报价>分类报价>汇率"
  ask "await quotelist =8101" "quotelist "; echo "$reply" >&2
  sleep 1
  shot 23g-quote-list-forex-market
  # The strip of a market chosen from the menu holds that market's tab alone: the indices again.
  act "menu 报价>分类报价>上海指数"
  ask "await quotelist =1100" "quotelist "
}
group market_lists_steps
# The picture at the right end of the status bar ("home.gif" of the settings folder) plays by
# itself: once the shown frame's delay has passed, another frame shows.
ask "await homepicture =playing" "homepicture "
shown=${reply#* frames:* }
shown=${shown%% *}
shot 52-status-bar-home-picture
ask "await homepicture !$shown" "homepicture "
shot 52b-status-bar-home-next-frame
# The user page made before the restart (20-new-page-dialog) is still a tab of its work space; a click on its tab
# shows it again, its split page as it was saved.
ask "await pagetabs =MYPAGE" "pagetabs "
click_on left "pagetab MYPAGE"
ask "await pagetabsel =MYPAGE" "pagetabsel "
sleep 0.5
shot 20c-user-page-tab-after-restart
# That split page is the one the run came back with, its unit unchosen; 系统 → 关闭页面 closes it,
# and a code typed then opens its chart page.
act "menu 系统>关闭页面"
sleep 0.5
# The intraday trend of a stock, its code typed on the page and Enter: the day's points from the
# server, extended by pushes.
open_code 600000
ask "await trend" "trend "
sleep 0.5
shot 04-intraday-trend
# The cursor keys: Left puts the cursor on the last point, two more steps move it back.
act "key Left"; act "key Left"; act "key Left"
sleep 0.5
shot 04b-intraday-cursor
act "key Escape"
# The divider under the trend pane dragged 60 pixels down with the mouse: the probe says where it is.
where "divider 0"
x=$px y=$py
shot 04c-intraday-divider-before
if [ "$x" != "-" ]; then act "drag $x $y $x $((y + 60)) 6"; fi
sleep 0.5
shot 04d-intraday-divider-after
# A click on the trend turns the cross cursor on: the small quote box shows the minute under it.
where "trendpoint 60"
if [ "$px" != "-" ]; then act "click left $px $py"; fi
sleep 0.5
shot 04e-intraday-small-quote
# The cross cursor moved with the mouse onto minute 120: the view's data window in the top right
# corner lists its date, time, price, change, average price and volume.
where "trendpoint 120"
if [ "$px" != "-" ]; then act "move $((px - 1)) $py"; act "move $px $py"; fi
ask datawindow
echo "$reply" >&2
sleep 0.5
shot 04g-intraday-data-window
# The volume pane's button at the right of its title line opens the choice of the lower pane;
# Down twice and Enter choose 量比指标, and the pane shows the ratio.
act "key Escape"
act "pick +"
click_on left volbutton
await "popup " || true
sleep 0.7
shot 04h-intraday-volume-button-menu
xdotool key --delay 200 Down Down Return
await "chose " || true
sleep 0.5
shot 04h2-intraday-volume-ratio-pane
# Without the cursor (the menu's Escape put it away; another Escape would leave the page) End steps
# the lower pane on: from the volume ratio back to the minute volume, and once more to the buy/sell
# force.
act "key End"; act "key End"
sleep 1
shot 04f-intraday-buy-sell-force
# An indicator typed into the keyboard entry on the intraday page goes onto its volume pane,
# calculated over the minutes.
act "type MACD"
act "key Return"
sleep 1
shot 04j-intraday-indicator-on-minute-pane
# The history-day page of the day before: F5, the key cursor on the last but one day bar, Enter.
act "key F5"
ask "await kline" "kline "
act "key Left"; act "key Left"; act "key Return"
ask shownday
echo "$reply" >&2
sleep 1
shot 04i-intraday-history-day
# The daily K-line page of the same stock: bars, moving averages, volume and MACD areas.
open_kline 600000
sleep 0.5
shot 05-daily-kline
# Page Down: the next instrument of the list, its own bars and price scale; Page Up back.
act "key PageDown"
ask "await klinescale" "klinescale "; echo "$reply" >&2
sleep 0.7
shot 05a-kline-page-down-next-instrument
act "key PageUp"
ask "await kline" "kline "
sleep 0.5
# Zoomed in by Up twice, the key cursor on the last visible bar by Left: cross lines, the date
# and value labels, the range bar's thumb on the time axis and the period caption box.
for key in Up Up Left Left Left; do act "key $key"; done
sleep 0.5
shot 05b-kline-zoomed-cursor
# Esc puts the cursor away; a right click on the price pane opens its menu of price-chart kinds;
# Esc closes it again.
act "key Escape"
act "pick +"
where "bar 5"
if [ "$px" != "-" ]; then act "click right $px $py"; fi
await "popup " || true
sleep 0.7
shot 05c-kline-price-menu
xdotool key Escape
await "chose " || true
# The buttons of the indicator areas (添加, 最大化/最小化, 删除指标图); the last area's maximise
# button shows that area alone, pressed again it brings the others back.
shot 05d-kline-pane-buttons
click_on left "panebutton 13"
sleep 0.5
shot 05e-kline-area-alone
click_on left "panebutton 13"
sleep 0.5
shot 05f-kline-areas-back
# The K-line page alone in its frame saved to a page file: opened later, it comes back as a plain
# page with its chart.
save_page PLAINKLINE PK
# The memo book's days on the K-line page: a memo on the 1st, 11th and 21st of every month in the
# instrument's index file ("Memo/600000/600000.idx", 335-byte records: title at 5, date at 195),
# the page shown again (Enter on its code, F5): a memo mark under each bar of those days.
python3 - <<'PY'
import os, struct
os.makedirs("Memo/600000", exist_ok=True)
with open("Memo/600000/600000.idx", "wb") as out:
    for year in range(2015, 2031):
        for month in range(1, 13):
            for day in (1, 11, 21):
                record = bytearray(335)
                record[5:9] = b"memo"
                record[195:199] = struct.pack("<I", year * 10000 + month * 100 + day)
                out.write(record)
PY
open_kline 600000
# The mouse over the memo strip of the last marked bar: the tip lists the day's memos.
where memo
if [ "$px" != "-" ]; then act "move $px $((py - 1))"; act "move $px $py"; fi
sleep 1
shot 05g-kline-memo-marks
# The mouse resting on a candle shows the tip of its bar beside it.
where "bar 1"
if [ "$px" != "-" ]; then
  act "move $((px - 1)) $py"
  act "move $px $py"
  ask "await klinetip =Ｋ线图" "klinetip "
  echo "$reply" >&2
  shot 05h-kline-candle-tip
fi
act "move 20 60"
# A trading system typed into the keyboard entry on the page (its row chosen among the matches)
# joins the price area with its signals; Delete takes it away again; "/" steps the volume pane to
# the indicator before VOL.
choose_code MA MA交易系统
sleep 0.5
shot 05i-kline-entered-trading-system
act "key Delete"
sleep 0.5
shot 05j-kline-delete-signals
act "key Slash"
sleep 0.5
shot 05k-kline-slash-previous-indicator
# Enter on a past day bar (the key cursor two bars back): that day's intraday trend on the page.
act "key Left"; act "key Left"; act "key Return"
sleep 1
shot 05l-kline-enter-past-day
# A day further back, from the K-line page beside the server: its minutes come from the server
# (which keeps the one-minute bars of its last five days), the day and its weekday over the trend
# pane, and the quote panel beside it with that day's values.
open_kline 600000
cursor_back 3
act "key Return"
ask shownday
echo "$reply" >&2
sleep 1
shot 05m-kline-history-day-from-server
# 功能 → 星空图: every A share a star by its tradable shares and last price, the stock's star marked.
act "menu 功能>星空图"
ask "await starfield" "starfield "
sleep 0.5
where view
if [ "$px" != "-" ]; then act "move $px $py"; fi
sleep 0.5
shot 06-star-field
# A right click on the page reaches the star field: its menu of axes and kinds; Esc closes it.
act "pick +"
click_on right view
await "popup " || true
sleep 0.7
shot 06b-star-field-menu
xdotool key Escape
await "chose " || true
# The intraday page with its right-hand side pane: the stock panel of the stock in its first mode
# (quote and tick detail), in the quote mode (its tab 报), and the index's information table in
# the quote mode, each filled from the server.
open_code 600000
ask "await rpanel =600000" "rpanel "
sleep 1
shot 07a-right-panel-stock-ticks
# The wheel turned towards the user over the side pane pages the chart beside it to the next stock.
where side
side_x=$px side_y=$py
act "wheel $side_x $side_y -120"
sleep 2
shot 07a2-wheel-over-side-pane-next-stock
# Turned away from the user, it pages back.
act "wheel $side_x $side_y 120"
sleep 2
shot 07a3-wheel-back-to-first-stock
click_on left "tab 报"
ask "await rpanel" "rpanel "
sleep 1
shot 07b-right-panel-stock-quote
choose_code 000001 上证
ask "await rpanel =000001" "rpanel "
click_on left "tab 报"
sleep 1
shot 07c-right-panel-index-quote
# The quote panels of a stock and of the index with the window 900 pixels wide: the side pane keeps
# its width and every value stays whole.
quote_panels_at_900() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local width=$WIDTH height=$HEIGHT
  xdotool windowsize --sync "$window" 900 600
  sleep 1
  open_code 600000
  click_on left "tab 报"
  ask "await rpanel =600000" "rpanel "
  sleep 1
  shot 07c2-right-panel-stock-quote-900
  choose_code 000001 上证
  click_on left "tab 报"
  ask "await rpanel =000001" "rpanel "
  sleep 1
  shot 07c3-right-panel-index-quote-900
  xdotool windowsize --sync "$window" "$width" "$height"
  sleep 1
}
group quote_panels_at_900
# The stock's right-hand tabs beside its intraday page, and the panels behind 盘, 财, 值 and 配,
# each reached on its tab: the latest trades with five levels a side, the finance figures, the
# limit prices and the day's statistics, the ex-rights events.
open_code 600000
ask "await rpanel =600000" "rpanel "
ask "await rtabs" "rtabs "; echo "$reply" >&2
sleep 1
shot 27-right-tabs-stock
# 盘 is on the tab strip's menu: the item armed, then the strip's right click.
act "pick 委托买卖盘"
click_on right "tab 财"
ask "await rgrid =CDefBuySellOrder" "rgrid "
# The trades of its answer: each row's first cell starts with the time.
ask "await rgrid =:" "rgrid "; echo "$reply" >&2
sleep 1
shot 27b-right-bid-ask
click_on left "tab 财"
ask "await rgrid =CDefFinance" "rgrid "
sleep 1
shot 27c-right-finance
click_on left "tab 值"
ask "await rgrid =成交笔数" "rgrid "
# The limit prices of the stock's previous close in the first two rows, the day's statistics below.
ask "await rgrid !涨停价=|" "rgrid "; echo "$reply" >&2
sleep 1
shot 27d-right-values
click_on left "tab 配"
ask "await rgrid =CDefRightPlacing" "rgrid "
sleep 1
shot 27e-right-rights-issue
# 大单 (on the tab strip's menu): the big orders of the market, the trades of the store's day whose volume lies in the band
# named by the caption (>= 400手 < 800手), with the server's pushed trades added as they come; the
# button left of the caption opens 大单级别设置; 报价 → 大单... the big-order window with the band
# below its table (Escape closes it); a right click on the chart shows the page menu with the
# user's sectors under 加入到板块.
act "pick 大单"
click_on right "tab 财"
ask "await rgrid =CDefMassData" "rgrid "
ask "await rgrid =:" "rgrid "; echo "$reply" >&2
sleep 1
shot 29-right-big-orders
click_on left "control 4097"
focus_dialog "大单级别设置"
sleep 0.5
shot 29b-big-order-levels-dialog
close_dialog "大单级别设置"
act "menu 报价>大单"
focus_dialog "大单"
ask "await massdata =:" "massdata "; echo "$reply" >&2
sleep 1
shot 29c-big-order-window
close_dialog "大单"
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
menu_on_screen
xdotool mousemove --sync $((X + WIDTH / 3)) $((Y + HEIGHT / 2)) click 3
sleep 0.7
xdotool key --delay 200 Up Right
sleep 0.7
shot 29e-chart-menu-add-to-sector
xdotool key --delay 200 Escape Escape
sleep 0.3
# Back to the quote picture for the steps that follow.
click_on left "tab 报"
# The Hong Kong panels beside a Hong Kong instrument's intraday page (港岛置业, 00011, of the sample
# Hong Kong market), reached on the side pane's tabs and the tab strip's menu, each filled from the
# server: 报 the five-level book with shares and orders over the text quote; 卖 the sellers' queue
# by spread level, then by name (中文经纪名); 关 the related shares and warrants with the group
# name; the warrant text quote (股证报价); 值 the statistics. A double click on a broker of the
# queue opens the broker window 经纪信息 at that broker's seat; a click on a related share shows it.
hk_panels() {
  local dialog
  open_code 00011
  click_on left "tab 报"
  ask "await panelcells !卖①=－" "panelcells "; echo "$reply" >&2
  ask "await modecells =昨收价=1.500" "modecells "; echo "$reply" >&2
  # The day's points of the server's trend in the chart beside them (it takes no pushes).
  ask "await trend =00011" "trend "; echo "$reply" >&2
  sleep 1
  shot 26-hk-five-level-book
  click_on left "tab 卖"
  ask "await modecells =+1s" "modecells "
  act "pick 中文经纪名"
  click_on right "tab 卖"
  ask "await modecells =港岛证券" "modecells "; echo "$reply" >&2
  sleep 1
  shot 26b-hk-broker-queue-names
  # A double click on a broker of the queue opens the broker window at its seat.
  click_on double "modecell 港岛证券"
  focus_dialog "经纪信息"
  ask "await listrowsof 16134 经纪信息" "listrowsof "; echo "$reply" >&2
  sleep 0.5
  shot 26f-hk-broker-window-from-queue
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name "经纪信息" | head -n 1 || true)
  xdotool windowfocus --sync "$dialog" key Escape
  sleep 0.3
  click_on left "tab 关"
  ask "await modecells =12011" "modecells "; echo "$reply" >&2
  sleep 1
  shot 26c-hk-related-securities
  act "pick 股证报价"
  click_on right "tab 关"
  ask "await modecells =昨收价=1.500" "modecells "; echo "$reply" >&2
  sleep 1
  shot 26d-hk-warrant-text-quote
  click_on left "tab 值"
  ask "await modecells =交易宗数=1850" "modecells "; echo "$reply" >&2
  sleep 1
  shot 26e-hk-statistics
  # A click on a related share (关) shows that share on the page.
  click_on left "tab 关"
  ask "await modecells =00023" "modecells "
  click_on left "modecell 00023"
  ask "await pageshows =00023" "pageshows "; echo "$reply" >&2
  sleep 1
  shot 26g-hk-related-share-opened
}
group hk_panels
# The quote tables beside the charts: 黄金2506 (gold futures) with its five-level book from
# the book request, 白银现货 with three levels and its 多空统计表 from the tab strip's menu, 欧元美元's
# price table, the cross cursor of 600000's intraday chart near the chart's bottom-right corner with
# both axis labels turned, and 600000's 分价图 (价) with its cursor shown and moved by the wheel.
quote_books() {
  choose_code au2506 黄金2506
  ask "await panelcells =卖⑤" "panelcells "; echo "$reply" >&2
  sleep 1.5
  shot 22d-futures-five-level
  choose_code ag2506 白银现货
  ask "await panelcells =卖③" "panelcells "; echo "$reply" >&2
  act "pick 多空统计表"
  click_on right "tab 报"
  ask "await modecells =40028" "modecells "; echo "$reply" >&2
  sleep 1.5
  shot 22e-futures-holdings
  choose_code eurusd 欧元美元
  ask "await panelcells =买入" "panelcells "; echo "$reply" >&2
  sleep 1.5
  shot 22f-forex-prices
  open_code 600000
  ask "await trend" "trend "
  click_on left "trendpoint 10"
  where cursorcorner
  if [ "$px" != "-" ]; then act "move $px $py"; fi
  ask cursorlabels; echo "$reply" >&2
  sleep 0.7
  shot 22g-cursor-labels-flipped
  act "key Escape"
  click_on left "tab 价"
  ask "await pricechart =600000" "pricechart "; echo "$reply" >&2
  where pricechart
  if [ "$px" != "-" ]; then
    act "wheel $px $py -120"
    act "wheel $px $py -120"
  fi
  ask pricechart; echo "$reply" >&2
  sleep 1
  shot 22c-volume-at-price-cursor
  click_on left "tab 报"
}
group quote_books
# The index's intraday page (上证领先, the index keys' page) with its price scale on the left and its
# percentage scale on the right: F3 from the stock's intraday page.
open_code 600000
ask "await trend" "trend "
act "key F3"
sleep 1.5
shot 07c4-index-intraday-page-scales
# F5 to the index's day bars and F5 back: the index's intraday page again, with its minutes.
act "key F5"
act "key F5"
ask "await indextrend" "indextrend "
echo "$reply" >&2
sleep 1.5
shot 07c4b-index-intraday-after-f5-f5
# The row 000001 上证指数 of the quote list's tab 指数 opened with a double click: the index's
# intraday page beside the index panel, as a share's row opens beside the stock panel; F5 its day
# bars beside the same panel; Esc back to the list.
index_from_list() {
  back_to_list
  click_on left "quotetab 指数"
  ask "await quotelist =1100" "quotelist "
  where "quoterow 0"
  if [ "$px" != "-" ]; then act "click double $px $py"; fi
  ask "await indextrend" "indextrend "
  ask "await indexpanel" "indexpanel "; echo "$reply" >&2
  # The detail panel's member list: the market's other indices.
  ask "await indexmembers" "indexmembers "; echo "$reply" >&2
  sleep 1.5
  shot 07c4c-index-from-list-intraday-page
  act "key F5"
  ask "await kline" "kline "
  ask "await indexpanel" "indexpanel "; echo "$reply" >&2
  sleep 1.5
  shot 07c4d-index-from-list-kline-panel
  back_to_list
  click_on left "pagetab 技术分析"
}
group index_from_list
# Each period of the K-line page's cycle, stepped by F8: its caption box and its time axis. F8 is
# pressed until the page reports the period ("page CLASS 105 PERIOD CODE …"); 180 minutes
# comes after 60 minutes, the 10-day bars last.
period_to() {
  local want=$1 tries=0 period=""
  local -a words
  while [ $tries -lt 12 ]; do
    tries=$((tries + 1))
    act "key F8"
    ask page
    read -r -a words <<<"$reply"
    period=${words[3]:-}
    [ "$period" = "$want" ] && break
  done
}
period_by_f8() {
  period_to "$1"
  sleep 1.5
  shot "07c5-period-$2"
}
open_kline 600000
for entry in 1:1-minute 2:5-minutes 3:15-minutes 4:30-minutes 5:60-minutes 10:180-minutes 6:day 7:week 8:month \
             9:multi-day; do
  period_by_f8 "${entry%%:*}" "${entry#*:}"
done
# The daily K-line page beside its side pane with the 成本分布 picture chosen on its tab strip: the
# distribution of the page's bars at its cursor bar and at its price scale; the cursor 50 bars
# further back and the picture follows it; beside the weekly page the picture says that it needs
# day bars.
open_kline 600000
# The page kept the 10-day bars of the last step: F8 round to the day bars.
period_to 6
click_on left "tab 成"
cursor_back 10
ask costpane; echo "$reply" >&2
sleep 1
shot 07d-kline-cost-picture
cursor_back 60
ask costpane; echo "$reply" >&2
sleep 1
shot 07e-kline-cost-picture-cursor-moved
# The cursor keys move the page's cursor five bars further back; the picture follows them.
for key in Left Left Left Left Left; do act "key $key"; done
sleep 1
shot 07e2-kline-cost-picture-cursor-keys
act "key F8"
act "key Left"
ask costpane; echo "$reply" >&2
sleep 1
shot 07f-weekly-cost-picture-text
# The typing steps start on the quote list as their names say, on its tab 指数 as at start-up (the
# code then moves the list to the row of 600000 and a second Enter opens it), not on the weekly
# K-line page of the step before; the K-line page's tab is chosen again after them.
back_to_list
click_on left "quotetab 指数"
ask "await quotelist =1100" "quotelist "
typing 08
select_tab 技术分析
# 系统 → 拆分页面 with a unit inserted on its right (单元操作 → 右插入 from the unit's menu, the
# pop-up answered by the probe); 系统 → 页面分割 → 单元放大 gives the active unit the whole page.
act "menu 系统>拆分页面"
sleep 0.5
act "pick 单元操作>右插入"
click_on right "unit 0"
await "chose "
sleep 0.5
shot 09-split-page-two-units
# 单元操作 → 联动设置... on the left unit: the other units of the page that follow it; Esc closes it.
act "pick 单元操作>联动设置..."
click_on right "unit 0"
await "chose " || true
ask "await windows =联动设置" "windows "; echo "$reply" >&2
sleep 0.5
shot 63e-linked-units
close_dialog "联动设置"
act "menu 系统>页面分割>单元放大"
ask unitroom; echo "$reply" >&2
sleep 0.5
shot 09b-unit-enlarged
# A code typed on a new split page whose unit is still empty opens the instrument's own page, and
# F5 its daily K-line page; a formula dragged from the formula lists (工具 → 公式管理, its name typed into the search) over
# its volume area: the page outlines the area it would go to; let go there, KDJ takes the volume's
# place.
act "menu 系统>拆分页面"
click_on left "unit 0"
open_kline 600000
act "menu 工具>公式管理"
ask "await window 公式管理" "window 公式管理"
act "type KDJ"
where "formula KDJ"
fx=$px fy=$py
where "area 1 left"
if [ "$fx" != "-" ] && [ "$px" != "-" ]; then
  act "press $fx $fy"
  act "move $((fx + 10)) $((fy + 10))"
  act "move $px $py"
  ask dropoutline; echo "$reply" >&2
  sleep 0.5
  shot 10-kline-drag-outline
  act "release $px $py"
fi
act "key Escape"
sleep 0.5
shot 10b-kline-formula-dropped
# The page saved to a page file and opened again: another page with the same instrument and areas.
save_page KLINE KL
open_page "$PWD/SelfDir/KLINE.qte"
sleep 1
shot 10c-kline-page-reopened
# The plain K-line page saved before, opened from its page file: a page of its own with the chart,
# its instrument and its areas.
open_page "$PWD/SelfDir/PLAINKLINE.qte"
sleep 1
shot 10d-plain-kline-page-reopened
group ranking_steps
group finance_steps
group linked_sector_steps
group home_view_steps
group fund_flow_steps
group small_page_plugin_steps
group tool_dialogs
group hk_windows
group profit_and_conditions
group chooser_steps
group ex_rights_steps
group memo_book_steps
group news_store_steps
group report_list_work_steps
group info_keep_find_steps
group info_link_steps
group info_page_steps
group data_maintenance
group data_download_steps
group user_indicator_steps
group kline_data_edit_steps
group system_settings
group settings_pages
group reach_steps
group quote_page_steps
group detail_tables
group history_details
group table_pages
group price_alarms
group quick_alarm_steps
# The formula library's choosers and windows. 91: Ctrl+I on 600000's K-line page opens the
# indicator chooser on the sample's indicators, grouped by kind, with their parameters; 91b: "kdj"
# typed finds KDJ by its name; 91c: Return, and the chart shows KDJ; 91d: 分析 → 交易系统指示 lists the
# trading systems; 91e: 分析 → 指标排列报表, its title's 更改分析指标 and RSI chosen: the report ranks
# the A shares by RSI; 91f: 功能 → 系统测试... tests MA交易系统 and lists its round trips; 91g: its
# statistics; 91h: 功能 → 交易系统优选... ranks the systems; 91i: 功能 → 新版预警系统..., the page
# 条件选股监控 with the condition added and the monitor started, its signals listed (then stopped); 91j: 功能 →
# 选股系统... → 条件列表... over the sectors with MACD, KDJ and RSI; 91k: 分析 → 阶段排序 with 用户自定义
# and the chooser over it.
formula_library_steps() {
  open_kline_of 600000
  act "key ctrl+I"
  focus_dialog "请选择技术指标"
  sleep 0.5
  shot 91-indicator-chooser
  act "type kdj"
  sleep 0.5
  shot 91b-indicator-chooser-search
  act "key Return"
  ask "await kline =KDJ" "kline "; echo "$reply" >&2
  xdotool windowfocus --sync "$window"
  sleep 0.7
  shot 91c-kline-shows-kdj
  act "menu 分析>交易系统指示"
  focus_dialog "交易系统指示"
  sleep 0.5
  shot 91d-system-chooser
  act "key Escape"
  act "menu 分析>指标排列报表"
  await "box "
  act "pick 更改分析指标"
  click_on right "quotetitle 代码"
  focus_dialog "请选择技术指标"
  act "type RSI"
  act "key Return"
  ask "await analysisreport =CGridTechSortResult" "analysisreport "; echo "$reply" >&2
  xdotool windowfocus --sync "$window"
  sleep 0.7
  shot 91e-indicator-ranking-rsi
  open_kline_of 600000
  act "menu 功能>系统测试..."
  focus_dialog "系统测试"
  click_on left "widget SystemTestButton"
  ask "await listrows 系统测试" "listrows "; echo "$reply" >&2
  sleep 0.5
  shot 91f-system-test-trades
  click_on left "dialogtab 统计"
  sleep 0.5
  shot 91g-system-test-statistics
  act "key Escape"
  act "menu 功能>交易系统优选..."
  focus_dialog "交易系统优选"
  click_on left "widget SystemRankButton"
  ask "await listrows 交易系统优选" "listrows "; echo "$reply" >&2
  sleep 0.5
  shot 91h-system-ranking
  act "key Escape"
  xdotool windowfocus --sync "$window"
  act "menu 功能>新版预警系统..."
  focus_dialog "新版预警系统"
  click_on left "dialogtab 条件选股监控"
  click_on left "widget MonitorSelectionAdd"
  click_on left "widget MonitorSelectionStart"
  ask "await listrows 新版预警系统" "listrows "; echo "$reply" >&2
  sleep 1
  shot 91i-monitor-selection-signals
  # The monitor stops again: its signals' prompts would cover the pictures after these.
  click_on left "widget MonitorSelectionStop"
  act "key Escape"
  xdotool windowfocus --sync "$window"
  act "menu 功能>选股系统..."
  focus_dialog "条件选股"
  click_on left "widget SelectionConditionListButton"
  focus_dialog "条件列表"
  click_on left "widget ConditionListRun"
  ask "await listrows 条件列表" "listrows "; echo "$reply" >&2
  sleep 0.5
  shot 91j-condition-list
  act "key Escape"
  focus_dialog "条件选股"
  act "key Escape"
  xdotool windowfocus --sync "$window"
  act "menu 分析>阶段排序"
  focus_dialog "阶段排序"
  click_on left "control 1164"
  focus_dialog "请选择技术指标"
  sleep 0.5
  shot 91k-phase-sort-user-indicator
  act "key Escape"
  focus_dialog "阶段排序"
  act "key Escape"
  xdotool windowfocus --sync "$window"
}
group formula_library_steps
# The alarm and movement lists of the side pane beside the server, each chosen on the menu of the
# pane's tab strip: 异动 the server's abnormal movements of its served stocks ("大单买入:1200 手"),
# new ones pushed every few seconds, the rows above the previous close red; the list's right button
# opens its menu with 数据导出, 清空列表 and the movement kinds, and 大单买入 ticked off asks for the
# list again without that kind; 预警 then lists the signal of a quick alarm of the K-line page
# (MACD金叉 on 600000) with the stock, the condition and the price. The movements come first: the
# signal's prompt in the screen's corner covers the pane's tab strip once it is up.
alarm_panel_steps() {
  # The selection monitor's last prompt may still stand over the pane's tab strip, and the
  # indicator ranking's page 报表分析 keeps a code typed on it for its own list: it is closed.
  close_leftovers
  ask pagetabs
  case "$reply" in *报表分析*) close_tab 报表分析 ;; esac
  open_kline 600000
  ask "await rtabs" "rtabs "; echo "$reply" >&2
  act "pick 异动"
  click_on right "tab 笔"
  ask "await alarmlist =40038" "alarmlist "; echo "$reply" >&2
  # Two pushes of new movements after the list.
  sleep 7
  ask "alarmlist"; echo "$reply" >&2
  ask "alarmfit"; echo "$reply" >&2
  shot 20o-right-panel-movements
  menu_on_screen
  click_on right "alarmrow 0"
  sleep 0.7
  shot 20p-movement-filter-menu
  xdotool key Escape
  sleep 0.3
  act "pick 大单买入"
  click_on right "alarmrow 0"
  ask "await alarmlist =40038" "alarmlist "; echo "$reply" >&2
  act "pick 预警"
  click_on right "tab 笔"
  # The alarm list's menu, its rows or none: 数据导出 and 清空列表.
  ask "await alarmlist =40036" "alarmlist " || true
  menu_on_screen
  click_on right "alarmlist"
  sleep 0.7
  shot 20p2-alarm-list-menu
  xdotool key Escape
  sleep 0.3
  act "pick +"
  click_on left "panebutton 8"
  await "popup " || true
  sleep 0.7
  xdotool key Down Return
  await "chose " || true
  ask "await alarmlist =MACD" "alarmlist " || true; echo "$reply" >&2
  sleep 1
  # The signal's prompt in the corner would cover the list's rows.
  close_leftovers
  shot 20n-right-panel-alarm-signals
  act "pick 清除所有快速预警"
  click_on left "panebutton 8"
  await "chose " || true
  close_leftovers
}
group alarm_panel_steps
# Each picture on the menu of the side pane's tab strip beside the chart of 600000 (the day bars the
# steps before left), chosen in turn (the item picked, then a right click on the strip):
# 27m-right-picture-ID shows the picture; a picture that is not available yet leaves the panel as
# it was and its box "「…」暂不可用", answered by the probe, is written to the log beside the ID.
right_picture_steps() {
  local entry id title line said
  open_code 600000
  ask "await rpanel =600000" "rpanel "
  ask "await rtabs" "rtabs "; echo "$reply" >&2
  for entry in 40000:报价 40001:分笔明细 40002:分价表 40003:走势 40004:指数 40008:成本分布 40030:财务指标 \
               40031:委托买卖盘 40032:配股 40033:大单 40034:指标值 40035:龙 40036:预警 40037:选股 40038:异动 \
               40049:ETF 40050:标题 40051:庄 40055:饼 40056:解 40007:网; do
    id=${entry%%:*} title=${entry#*:}
    act "pick $title"
    click_on right "tab 笔"
    # The box of a picture not available comes after the choice, before the report asked next.
    said=""
    send "rpanel"
    while read -r -t 60 line <&"$from_terminal"; do
      case "$line" in "box "*) said=$line ;; "rpanel "*) reply=$line; break ;; esac
    done
    echo "$id $reply ${said:-shown}" >&2
    sleep 1
    shot "27m-right-picture-$id"
  done
  # The first picture again for the steps after.
  act "pick 分笔明细"
  click_on right "tab 笔"
  await "chose " || true
}
group right_picture_steps
group indicator_tab_steps
# The chart pages' tab labels: the K-line page's "另存模板..." opens "保存指标模板" with the templates
# that apply to 600000 and the scopes named after it; 工具 → 分时/日线顶部页签设置 → 添加 the dialog of one
# top tab button; 工具 → 右侧页签设置 on 600000's intraday page with 笔 and 价 added through "添加...".
tab_label_steps() {
  close_leftovers
  close_split_pages
  back_to_list
  open_kline 600000
  click_on left "stripbutton 模板"
  ask "await indicatortabs =浦发专用*" "indicatortabs "; echo "$reply" >&2
  # The strip takes the item on the press; the dialog is up before the button comes up.
  where "stripitem 另存模板..."
  act "press $px $py"
  focus_dialog "保存指标模板"
  act "release $px $py"
  click_on left "listrow 浦发专用"
  sleep 0.5
  shot 64-save-indicator-template
  close_dialog "保存指标模板"
  act "key F5"
  ask page; echo "$reply" >&2
  act "menu 工具>分时/日线顶部页签设置"
  focus_dialog "分时/日线顶部页签设置"
  click_on left "control 5"
  focus_dialog "添加..."
  tab_to "添加..." 10043
  xdotool key Down
  sleep 0.5
  shot 64b-label-add-dialog
  close_dialog "添加..."
  close_dialog "分时/日线顶部页签设置"
  act "menu 工具>右侧页签设置"
  focus_dialog "右侧页签设置"
  for kind in 笔 价; do
    click_on left "control 5"
    focus_dialog "添加..."
    tab_to "添加..." 10043
    xdotool key Down
    sleep 0.3
    click_on left "control 1"
    ask "await window 右侧页签设置" "window "
  done
  ask "listrowsof 1459 右侧页签设置"; echo "$reply" >&2
  focus_dialog "右侧页签设置"
  sleep 0.5
  shot 64c-right-tab-settings
  close_dialog "右侧页签设置"
  # 插入内容 → 特色资讯 in a split page's unit: the special-columns page of 600000 with its titles
  # as rows of a list in place of the painted tabs. The unit takes the instrument last opened from
  # a list row: 600000 is opened from the first page's list first.
  back_to_list
  a_share_list
  open_code 600000
  act "menu 系统>拆分页面"
  act "pick 插入内容>特色资讯"
  click_on right "unit 0"
  ask "await infoview =rows=" "infoview "; echo "$reply" >&2
  sleep 1
  shot 64d-tab-strip-list-mode
  close_tab 拆分页面
}
group tab_label_steps
group linked_instrument_steps
group forecast_and_settings_steps
group history_player_steps
group order_line_steps
# 分析 → 热门板块分析 beside the server: one row per sample sector, its statistics computed from the
# members' quotes; the page closed and opened again within the hour shows the saved report at once;
# the table menu's 选择股票分类 opens the category dialog.
hot_sector_steps() {
  act "menu 分析>热门板块分析"
  ask "await analysisreport =CGridBlockReport" "analysisreport "; echo "$reply" >&2
  sleep 1
  shot 28-hot-sector-report
  act "menu 系统>关闭页面"
  act "menu 分析>热门板块分析"
  ask "await analysisreport =CGridBlockReport" "analysisreport "; echo "$reply" >&2
  sleep 1
  shot 28b-hot-sector-from-saved-file
  # The table menu of the hot sectors: the report's own commands only.
  menu_on_screen
  click_on right "quoterow 0"
  sleep 0.7
  shot 29d-table-menu-hot-sector
  xdotool key Escape
  sleep 0.3
  act "pick 选择股票分类"
  click_on right "quoterow 0"
  focus_dialog "板块类型选择"
  sleep 0.5
  shot 28c-hot-sector-category-dialog
  close_dialog "板块类型选择"
  act "menu 系统>关闭页面"
}
group hot_sector_steps
# 区间统计 of 600000's intraday page beside the server (the right button's page menu): the day's
# ticks of the interval with 内盘 and 外盘, the big orders and the pie; the tab 大单成交 lists the big
# orders; 关闭. On the day K-line page a range dragged over the bars offers 阶段统计: the bars' sums,
# and their 阶段排序 opens the phase-sort dialog with the range's dates. A refresh of the hot
# sectors shows the wait window "请等待...".
area_title() {
  local entry
  ask "await windows =区间统计" "windows "
  area=""
  IFS='|' read -r -a entries <<<"${reply#windows }"
  for entry in "${entries[@]}"; do
    case "$entry" in *区间统计) area=$entry ;; esac
  done
}
# The hidden auxiliary connections beside the server: Ctrl+Alt+Shift+H shows their windows (laid
# out side by side here; each opens centred): the quote connection 0, which carried the start-up
# request set, named "行情-0-<site>:<port>" with the status line of its last answer, the marker
# (type, watchdog, received / total length), and the quote connection 1, which carries the
# requests of the indicator alarms that a quick alarm of 600000's K-line page starts
# ("行情-1-<site>:<port>"). Then 系统 → 自动升级 against a loopback HTTP peer named by "VerURL" of
# "FilterMenu.cfg", which publishes a higher version: the question on the screen, and Cancel
# (Escape) keeps the terminal running; the quick alarm is cleared again.
aux_connection_steps() {
  local x=0 y=230 id peer_port
  open_kline 600000
  act "pick +"
  click_on left "panebutton 8"
  await "popup " || true
  xdotool key Down Return
  await "chose " || true
  act "key ctrl+alt+shift+H"
  ask "await windows =行情-0-" "windows "; echo "$reply" >&2
  ask "await windows =行情-1-" "windows " || true; echo "$reply" >&2
  # The screen has no window frames: each window's name is written under it in the picture.
  local -a labels=()
  for id in $(xdotool search --onlyvisible --name '^(行情|期货|外汇|港股|外盘)-[0-9]+-|^数据下载$' || true); do
    xdotool windowmove "$id" "$x" "$y" || true
    labels+=(-annotate "+$((x + 4))+$((y + 72))" "$(xdotool getwindowname "$id" || true)")
    x=$((x + 420)); [ "$x" -gt 900 ] && { x=0; y=$((y + 110)); }
  done
  sleep 1
  shot 85-aux-connections
  convert "$out/85-aux-connections.png" -font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc -pointsize 15 \
    -fill yellow -undercolor black "${labels[@]}" "$out/85-aux-connections.png" || true
  for id in $(xdotool search --onlyvisible --name '^(行情|期货|外汇|港股|外盘)-[0-9]+-|^数据下载$' || true); do
    xdotool windowunmap "$id" || true
  done
  mkdir -p "$work/update"
  printf '[UPDATE]\r\nVersion=9.9.9\r\n' > "$work/update/UpdateConfig.ini"
  coproc PEER { exec python3 -u - "$work/update" <<'PY'
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.HTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
  }
  read -r -t 30 peer_port <&"${PEER[0]}"
  printf '[VersionInfo]\r\nVerURL=http://127.0.0.1:%s/UpdateConfig.ini?v=#LocVersion#\r\n' "$peer_port" >> Setting/FilterMenu.cfg
  act "box +"
  act "menu 系统>自动升级"
  await "box 发现新的客户端版本"
  sleep 1
  shot 85b-update-question
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^提示$" | head -n 1 || true)
  [ -n "$id" ] && xdotool windowfocus --sync "$id"
  xdotool key Escape
  sleep 0.5
  ask source
  echo "$reply" >&2
  kill "$PEER_PID" 2>/dev/null || true
  act "pick 清除所有快速预警"
  click_on left "panebutton 8"
  await "chose " || true
}
interval_statistics_steps() {
  # The hot-sector page closed before leaves its own tab on the screen, whose chart keeps its index:
  # 600000 is opened from the first page's list.
  back_to_list
  open_code 600000
  case "$reply" in "page "*" 105 "*) act "key F5"; ask page ;; esac
  where view
  act "pick 区间统计"
  act "click right $px $py"
  area_title
  ask "await dialog $area =个|21043:" "dialog "; echo "$reply" >&2
  sleep 1
  shot 67-interval-ticks
  click_on left "dialogtab 大单成交"
  sleep 1
  shot 67b-interval-big-orders
  click_on left "control 2"
  act "key F5"
  ask "await kline" "kline "
  where "bar 40"
  local x1=$px y1=$py
  where "bar 5"
  act "pick 阶段统计"
  if [ "$x1" != "-" ] && [ "$px" != "-" ]; then act "drag $x1 $((y1 - 40)) $px $((py + 40))"; fi
  ask windows
  case "$reply" in *区间统计*) ;; *) act "pick 阶段统计"; act "key Menu" ;; esac
  area_title
  ask "await dialog $area =个" "dialog "; echo "$reply" >&2
  sleep 1
  shot 67c-interval-bars
  click_on left "control 10070"
  ask "await dialog 阶段排序 =1364:" "dialog "; echo "$reply" >&2
  sleep 1
  shot 67d-phase-sort-dialog
  click_on left "control 2"
  # The refresh is short: the picture is taken as soon as the wait window shows.
  act "menu 分析>热门板块分析"
  for _ in $(seq 1 50); do
    ask windows
    case "$reply" in *请等待...*) break ;; esac
  done
  shot 67e-wait-window
  ask "await analysisreport =CGridBlockReport" "analysisreport "; echo "$reply" >&2
  act "menu 系统>关闭页面"
}
group interval_statistics_steps
group aux_connection_steps
# A line study drawn with the mouse from the line-study tool bar on the day bars of 600001 (Ctrl+X
# shows the bar, its 线段 button, a drag from the close 30 bars before the last in view to that 5
# bars before it); after a restart the day bars of 600001 opened anew show the segment again.
reach_study_steps() {
  open_kline_of 600001
  ask toolbars
  case "$reply" in *"画线工具条:1"*) ;; *) act "key ctrl+X" ;; esac
  click_on left "tool 线段"
  local x1 y1
  where "bar 30"; x1=$px y1=$py
  where "bar 5"
  if [ "$x1" != "-" ] && [ "$px" != "-" ]; then act "drag $x1 $y1 $px $py"; fi
  ask "await studies =30084" "studies "; echo "$reply" >&2
  sleep 0.7
  shot 24d-line-study-from-tool-bar
}
reach_study_after_restart() {
  open_kline_of 600001
  ask "await studies =30084" "studies "; echo "$reply" >&2
  sleep 1
  shot 24e-line-study-after-restart
  # The tool bar goes again for the steps after.
  ask toolbars
  case "$reply" in *"画线工具条:1"*) act "key ctrl+X" ;; esac
}
# 系统 → 打印预览 of the day bars of 600000: the page as it prints, in the preview window.
reach_print_preview_steps() {
  open_kline_of 600000
  act "menu 系统>打印预览"
  ask "await window 打印预览" "window "; echo "$reply" >&2
  sleep 1.5
  shot 24f-kline-print-preview
  close_dialog "打印预览"
  ask "await window 打印预览 !1" "window "
}
# A split page with the Shanghai and Shenzhen quote list in one unit and, in the unit inserted
# beside it, the intraday chart of the list's first share (opened with a double click and Esc back
# to the list, so that the chart inserted next shows it): the list's second row pressed and dragged
# out of the table over the chart (the chart outlines where it would take it), let go there: the
# row's instrument is laid over the trend, with its name in the title line.
reach_overlay_drop_steps() {
  local cx cy rx ry
  act "menu 系统>拆分页面"
  act "pick 单元操作>右插入"
  click_on right "unit 0"
  await "chose "
  act "pick 插入内容>行情报价表>沪深报价"
  click_on right "unit 0"
  await "chose "
  ask "await quotelist" "quotelist "; echo "$reply" >&2
  click_on double "quoterow 0"
  act "key Escape"
  ask "await quotelist" "quotelist "
  where "quoterow 1"; rx=$px ry=$py
  act "pick 插入内容>走势图"
  click_on right "unit 1"
  await "chose "
  click_on left "unit 1"
  ask "await trend" "trend "; echo "$reply" >&2
  where "trendpoint 60"; cx=$px cy=$py
  if [ "$rx" != "-" ] && [ "$cx" != "-" ]; then
    act "press $rx $ry"
    act "move $((rx + 10)) $((ry + 10))"
    act "move $cx $cy"
    sleep 0.5
    shot 24g-quote-row-dragged-over-intraday
    act "release $cx $cy"
  fi
  ask trend; echo "$reply" >&2
  sleep 2
  shot 24h-intraday-overlay-dropped
  close_tab 拆分页面
}
group reach_study_steps
quit_terminal
beside_server "${server_args[@]}"
group reach_study_after_restart
group reach_print_preview_steps
group reach_overlay_drop_steps
quit_terminal

# 3. The full sample set beside the server: the multi-index page of Shanghai, its six
# classification indices after the market's first three, each with its day from the server.
cd "$work/terminal-full"
# The report tabs at the top of the quote list ("报价TAB顶部显示").
python3 - <<'PY'
import re
path = "Setting/AdvanceFile.cfg"
text = open(path, "rb").read().decode("gbk")
text = re.sub(r"\[Tab设置\](\r?\n)", lambda m: "[Tab设置]" + m.group(1) + "报价TAB顶部显示=1" + m.group(1), text, count=1)
open(path, "wb").write(text.encode("gbk"))
PY
beside_server "$work/server-full"
ask "await quotelist" "quotelist "
sleep 1
shot 11g-quote-list-tabs-at-top
# F3 from a stock's intraday page shows the Shanghai index page; Page Down steps through the
# built-in index pages to the multi-index page.
open_code 600000
# 功能 → 星空图 on the start page: the star field with the page's own strip at its bottom, the
# markets it can show, 板块 and 自定; the code typed again brings the intraday page back.
act "menu 功能>星空图"
ask "await starfield" "starfield "
ask "await pagestrip !-" "pagestrip "; echo "$reply" >&2
sleep 0.5
shot 12e-page-standard-tabs
open_code 600000
act "key F3"
for step in 1 2 3 4 5 6 7 8; do
  ask mulindex
  [ "$reply" = "mulindex -" ] || break
  act "key PageDown"
done
ask "await mulindex" "mulindex "
echo "$reply" >&2
sleep 0.5
shot 07-multi-index
# Conditional selection over the full sample: 功能 → 选股系统... opens the formula library's
# selection window (MACD's DIF 上穿 DEA over the A shares, the store's last three months); Return on
# the focused 执行 starts the run and the hits arrive with the progress; once the list has stopped
# growing the run has ended. Escape closes the window, and the daily K-line page of the first hit
# (its code typed on the page, its row chosen by name) marks its hit bars under their lows.
screening_steps() {
  local rows=-1 same=0 code name first
  act "menu 功能>选股系统..."
  ask "await window 条件选股" "window 条件选股"
  sleep 0.5
  shot 21a-screening-window
  act "key Return"
  ask "await listrows 条件选股" "listrows 条件选股"
  shot 21b-screening-running
  # "listrows 条件选股 N CODE:NAME:…|…": the hits so far.
  while [ "$same" -lt 3 ]; do
    sleep 1
    ask "listrows 条件选股"
    first=${reply#listrows 条件选股 }
    if [ "${first%% *}" = "$rows" ]; then same=$((same + 1)); else same=0; rows=${first%% *}; fi
  done
  echo "$reply" | cut -c1-300 >&2
  shot 21c-screening-hits
  first=${first#* }
  first=${first%%|*}
  code=${first%%:*}
  name=${first#*:}
  name=${name%%:*}
  act "key Escape"
  ask "window 条件选股"
  echo "$reply" >&2
  choose_code "$code" "$name"
  case "$reply" in "page "*" 105 "*) ;; *) act "key F5"; ask page ;; esac
  ask "await kline" "kline "
  sleep 1
  shot 21d-kline-hit-signals
}
group screening_steps
# 智能选股: in the selection window Tab leads from 执行 to 智能选股, Return runs it: the condition on
# the last stored day of every A share, the instruments that hold it written to
# Setting/IntelligentSelect.ini and listed from there once the run has ended.
intelligent_selection_steps() {
  local rows
  act "menu 功能>选股系统..."
  ask "await window 条件选股" "window 条件选股"
  sleep 0.5
  act "key Tab"
  act "key Return"
  for step in $(seq 1 40); do
    sleep 1
    ask "listrows 条件选股"
    rows=${reply#listrows 条件选股 }
    [ "${rows%% *}" = "0" ] || [ "${rows%% *}" = "-" ] || break
  done
  echo "$reply" | cut -c1-300 >&2
  shot 20e-intelligent-selection-done
  act "key Escape"
}
group intelligent_selection_steps
# 功能 → 预警系统... opens the library's alarm window with its kept condition (MACD's DIF above its
# DEA) ticked; Return on the focused 开始预警 starts the condition watch over the A shares, whose hits
# arrive one by one with their time; Escape stops the watch and closes the window.
condition_watch_steps() {
  act "menu 功能>预警系统..."
  ask "await window 预警系统" "window 预警系统"
  sleep 0.5
  act "key Return"
  ask "await listrows 预警系统" "listrows 预警系统"
  sleep 2
  ask "listrows 预警系统"
  echo "$reply" | cut -c1-300 >&2
  shot 20f-condition-watch-hit
  act "key Escape"
}
group condition_watch_steps
# The keyboard main-menu page: "0" and Enter open it at its root; a click on １．大盘分析 shows the
# nineteen index pages in two columns of ten; Escape, a click on ６．特别报道 and one on 综合指标排名
# ask for a market, whose nine rankings open; back on the menu page, Escape selects ６．特别报道 at
# the root again.
main_menu_steps() {
  local row
  act "type 0"
  act "key Return"
  ask "await menupage =鼎泉行情分析系统" "menupage "; echo "$reply" >&2
  # The page tab bar follows the active page a second later.
  ask "await pagetabsel =主菜单" "pagetabsel "
  sleep 0.5
  shot 25-main-menu-root
  click_on left "menuentry 0"
  ask "await menupage =大盘分析" "menupage "; echo "$reply" >&2
  sleep 0.5
  shot 25b-main-menu-index-level
  act "key Escape"
  ask "await menupage =鼎泉行情分析系统" "menupage "
  click_on left "menuentry 5"
  ask "await menupage =特别报道" "menupage "; echo "$reply" >&2
  click_on left "menuentry 6"
  focus_dialog "选择股票"
  ask "listrows 选择股票" "listrows "
  row=$(echo "$reply" | grep -o '[^ |:]*Ａ股' | head -n 1)
  click_on double "listrow $row"
  ask "await rankings =综合排名" "rankings "; echo "$reply" >&2
  xdotool windowfocus --sync "$window"
  sleep 2
  shot 25c-main-menu-nine-rankings
  act "type 0"
  act "key Return"
  ask "await menupage =特别报道" "menupage "
  act "key Escape"
  ask "await menupage =鼎泉行情分析系统" "menupage "; echo "$reply" >&2
  ask "await pagetabsel =主菜单" "pagetabsel "
  sleep 0.5
  shot 25d-main-menu-esc-back
}
group main_menu_steps
# 报价 → LEVEL2走势 on 600000's page beside the server: the Level-2 page with its two bars on the
# right (the full Level-2 panel at the edge, the simple one with 逐 chosen) and the empty bar at the
# bottom; the full bar's edge dragged 80 pixels towards the page; the page closed and opened again,
# its new bars at the stored width.
level2_bars_steps() {
  open_code 600000
  act "menu 报价>LEVEL2走势"
  ask "await lvl2bars =picture:40054" "lvl2bars "; echo "$reply" >&2
  ask "await trend" "trend "; echo "$reply" >&2
  sleep 1
  shot 91-level2-page-bars
  click_on left "lvl2tab 逐"
  ask "await lvl2bars =逐*" "lvl2bars "
  sleep 0.5
  shot 91b-level2-simple-tabs
  where "lvl2edge 4104"
  if [ "$px" != "-" ]; then
    act "press $px $py"
    act "move $((px - 40)) $py"
    ask "lvl2bars" "lvl2bars "
    act "move $((px - 80)) $py"
    ask "lvl2bars" "lvl2bars "
    act "release $((px - 80)) $py"
  fi
  ask "lvl2bars" "lvl2bars "; echo "$reply" >&2
  sleep 0.5
  shot 91c-level2-bar-resized
  act "menu 系统>关闭页面"
  open_code 600000
  act "menu 报价>LEVEL2走势"
  ask "await lvl2bars =picture:40054" "lvl2bars "; echo "$reply" >&2
  sleep 1
  shot 91d-level2-page-reopened
  act "menu 系统>关闭页面"
}
group level2_bars_steps
# 报价 → LEVEL2走势 on 600000 beside the server: the simple bar's stock information table with the
# day's figures, the Level-2 trade count and the two bars of the total bid and ask volumes; the full
# bar's ten-level book, levels 6 to 10 from the server's Level-2 records.
level2_tables_steps() {
  open_code 600000
  act "menu 报价>LEVEL2走势"
  ask "await lvl2bars =picture:40054" "lvl2bars "; echo "$reply" >&2
  ask "await lvl2info" "lvl2info "; echo "$reply" >&2
  sleep 1
  shot 22-stock-info-level2-bars
  ask "await lvl2book" "lvl2book "; echo "$reply" >&2
  sleep 0.5
  shot 22b-ten-level-book
  act "menu 系统>关闭页面"
}
group level2_tables_steps
# 功能 → 江恩正方 on 600000: the square of prices spiralling out from its previous close in the
# centre; the mouse resting on the cell right of the centre shows its tip; Page Down twice and a
# drag zoom and pan it; the right button's menu switches to 江恩六角, whose numbers two double
# clicks frame (one in the rise colour, one in the fall colour).
gann_steps() {
  open_code 600000
  act "menu 功能>江恩正方"
  ask "await gann =1|" "gann "; echo "$reply" >&2
  sleep 1
  shot 27-gann-square
  where "gann cell 2"
  if [ "$px" != "-" ]; then act "move $px $py"; fi
  ask "await ganntip =编号" "ganntip "; echo "$reply" >&2
  sleep 1
  shot 27b-gann-square-tip
  act "key PageDown"
  act "key PageDown"
  where "gann centre"
  if [ "$px" != "-" ]; then act "drag $px $py $((px - 150)) $((py - 100))"; fi
  ask "gann" "gann "; echo "$reply" >&2
  sleep 1
  shot 27c-gann-square-zoomed-panned
  act "pick 江恩六角"
  click_on right "gann centre"
  await "chose " || true
  ask "await gann =hexagon" "gann "
  ask "await gann =1|江恩六角" "gann "; echo "$reply" >&2
  sleep 1
  shot 27d-gann-hexagon
  where "gann cell 300"
  if [ "$px" != "-" ]; then act "click double $px $py"; fi
  where "gann cell 420"
  if [ "$px" != "-" ]; then act "click double $px $py"; act "click double $px $py"; fi
  ask "gann" "gann "; echo "$reply" >&2
  sleep 1
  shot 27e-gann-hexagon-marked
}
group gann_steps
# 分析 → 强弱分析报表 over 上海Ａ股 and 深圳Ａ股 on the sample store, sorted by its last column; the
# interval report's 涨跌幅度, then 换手率排名 laying 换手(%) first over the same rows; a new strength
# run with its progress prompt; the title's menu sorting by 3日强度(%).
analysis_report_steps() {
  # The reminder of the complete history, with its 下次不再提示! box, before the first run.
  act "box +"
  act "menu 分析>强弱分析报表"
  await "box 为保证计算结果的正确" || true
  sleep 1
  shot 27-0-strength-report-history-reminder
  xdotool key Return
  act "box 0"
  ask "await analysisreport =CGridIntensityReport" "analysisreport "; echo "$reply" >&2
  sleep 1
  shot 27-strength-report
  act "menu 分析>区间分析-涨跌幅度"
  ask "await analysisreport =CGridPhaseReport" "analysisreport "; echo "$reply" >&2
  act "menu 分析>区间分析-换手率排名"
  ask "analysisreport" "analysisreport "; echo "$reply" >&2
  sleep 1
  shot 27b-interval-report-change
  # The interval report's rows offer 更改参数设置 beside the sector and table items.
  menu_on_screen
  click_on right "quoterow 0"
  sleep 0.7
  shot 27b2-interval-report-row-menu
  xdotool key Escape
  sleep 0.3
  # A row's chart (技术分析 of the row menu) and Esc back bring the report's page back empty: an
  # interval item of 分析 computes it again.
  act "pick 技术分析"
  click_on right "quoterow 0"
  ask "await page =CCutTechAnalysis" "page "; echo "$reply" >&2
  act "key Escape"
  ask "await page =CViewReportAnalysis" "page "
  act "menu 分析>区间分析-换手率排名"
  ask "await analysisreport =CGridPhaseReport" "analysisreport "; echo "$reply" >&2
  sleep 1
  shot 27b3-interval-report-back-from-a-rows-chart
  act "menu 分析>强弱分析报表"
  # The prompt shows while the run lasts: the picture is taken once the report runs.
  for _ in $(seq 1 100); do
    ask analysisreport
    case "$reply" in "analysisreport "*" running "*) break ;; esac
    sleep 0.05
  done
  ask titlebar; echo "$reply" >&2
  shot 27c-report-progress-prompt
  ask "await analysisreport =CGridIntensityReport" "analysisreport "; echo "$reply" >&2
  menu_on_screen
  click_on right "quotetitle 3日强度(%)"
  sleep 0.7
  xdotool key --delay 200 Down Down Return
  ask "analysisreport" "analysisreport "; echo "$reply" >&2
  sleep 1
  shot 27d-report-sorted-by-column
  # A right click on a row: the table menu with the report's own items (时间股票设置, 设定强度参数)
  # and the table's sort and grid-line submenus.
  menu_on_screen
  click_on right "quoterow 0"
  sleep 0.7
  shot 27d2-strength-report-row-menu
  act "key Escape"
  # 表格线 → 纵横表格线 chosen there draws the report's lines both ways.
  act "pick 表格线>纵横表格线"
  click_on right "quoterow 0"
  await "chose " || true
  sleep 0.7
  shot 27d2b-strength-report-grid-lines
  # A right click on the menu bar: the default menu of the page shown, here the table pages' menu.
  menu_on_screen
  click_on right menubar
  sleep 0.7
  shot 27d3-menu-bar-page-menu
  act "key Escape"
  act "menu 系统>关闭页面"
}
group analysis_report_steps
# 功能 → 选股系统...: Return on 执行 runs the selection, whose hits go to the window's signal list and
# to its result table; 结果表... shows the table with its quote columns, the result line (hits and
# hit rate) over it and the hits' quotes, Page Down the next hits; 加入到板块... opens the
# add-to-sector dialog over the hits.
screening_result_steps() {
  act "menu 功能>选股系统..."
  ask "await window 条件选股" "window 条件选股"
  sleep 0.5
  act "key Return"
  # "selresult SHOWN STATE ROWS QUOTED …": the run has ended once the table is idle with rows.
  for step in $(seq 1 120); do
    ask "selresult"
    case "$reply" in "selresult "?" idle "[1-9]*) break ;; esac
    sleep 0.5
  done
  echo "$reply" | cut -c1-300 >&2
  click_on left "widget SelectionResultButton"
  for step in $(seq 1 40); do
    ask "selresult"
    # shown, idle, rows with a price
    set -- $reply
    [ "$2" = 1 ] && [ "$3" = idle ] && [ "${5:-0}" -gt 0 ] && break
    sleep 0.5
  done
  echo "$reply" | cut -c1-300 >&2
  sleep 1
  shot 27f-screening-result-table
  # A click on the table and Page Down bring the next hits to its top; its own bars beside and
  # below it reach the other rows and columns.
  click_on left "widget ScreeningResultTable"
  act "key PageDown"
  sleep 1
  ask selresult; echo "$reply" | cut -c1-300 >&2
  shot 27f2-screening-result-table-paged
  click_on left "widget SelectionSectorButton"
  ask "await window 板块设置" "window "
  sleep 0.5
  shot 27g-screening-add-to-sector
  act "key Escape"
  ask "await window 板块设置 !1" "window "
  act "key Escape"
  ask "await window 条件选股 !1" "window "
}
group screening_result_steps
quit_terminal

# 4. The HTML main menu beside the server: "0" and Enter open 主菜单 on the HTML home page; a code
# typed over it opens its chart; the status bar's hypertext area scrolls the news of "dynnews.ini"
# beside the index cell, filled again by the indices' quotes that the server pushes.
cd "$work/terminal-html"
html_main_menu_steps() {
  act "type 0"
  act "key Return"
  ask "await htmlview =webmenu.htm" "htmlview "; echo "$reply" >&2
  ask "await pagetabsel =主菜单" "pagetabsel "
  sleep 1.5
  shot 40-html-main-menu
  act "type 600000"
  sleep 0.5
  shot 40b0-html-menu-code-typed
  act "key Return"; ask page
  case "$reply" in "page CViewReport "*) act "key Return"; ask page ;; esac
  echo "$reply" >&2
  sleep 1
  shot 40b-html-menu-typed-code
  ask "await statushtml =亿" "statushtml "; echo "$reply" >&2
  sleep 1
  shot 40c-status-marquee-index-cell
  # The status bar at twice its size, for a look at its cell and news line.
  convert "$out/40c-status-marquee-index-cell.png" -gravity south -crop 1280x40+0+0 +repage -resize 200% \
    "$out/40c2-status-bar-enlarged.png" || true
}
# The links of the HTML main menu, clicked: the K-line page of 600000 on week bars, its intraday
# page, the quote report of the Shanghai A shares, the main window's first menu at the link, and
# the page saved as MYPAGE (closed first, so that the link opens it from its file).
html_menu() {
  act "type 0"; act "key Return"
  ask "await htmlview =webmenu.htm" "htmlview "
  sleep 1
}
html_link_steps() {
  html_menu
  click_on left "htmllink 浦发银行 周K线"
  ask "await kline =600000" "kline "; echo "$reply" >&2
  sleep 1
  shot 41-link-kline-600000
  save_page MYPAGE MP
  html_menu
  click_on left "htmllink 浦发银行 分时走势"
  ask "await trend =600000" "trend "; echo "$reply" >&2
  sleep 1
  shot 41b-link-intraday
  html_menu
  click_on left "htmllink 上海Ａ股 报价表"
  ask "await quotelist =1101" "quotelist "; echo "$reply" >&2
  sleep 1
  shot 41c-link-market-report-1101
  html_menu
  menu_on_screen
  # The menu opens at the pointer: the pointer goes to the link before the click.
  where "htmllink 系统菜单"
  [ "$px" = "-" ] || xdotool mousemove --sync "$px" "$py"
  click_on left "htmllink 系统菜单"
  sleep 1
  shot 41d-link-menu-popup
  xdotool key Escape
  sleep 0.5
  close_tab MYPAGE
  html_menu
  click_on left "htmllink 打开保存的页面"
  ask "await pagetabsel =MYPAGE" "pagetabsel "; echo "$reply" >&2
  ask "await kline =600000" "kline "; echo "$reply" >&2
  sleep 1
  shot 41e-link-saved-page
}
beside_server "$work/server"
html_main_menu_steps
group html_link_steps
quit_terminal

# 3. Beside the loopback information server too (the sample tables of tools/quoteserver/info): the
# information grades. 系统 → 连接到资讯... opens 用户等级申请向导 on the columns each grade opens, once
# the grades and the user's asset grade are in (21a); 下一步 shows the fee method (both methods are
# offered, the fee one preselected) with its fee table, a click on 贵宾资讯's row chooses that grade
# and 半年 the period (21b); 申请 asks with the method, grade, period and fee, the same line added
# below the table (21c). No closes the question, and 退出 with Yes the wizard.
grade_wizard_steps() {
  local title="用户等级申请向导"
  # The wizard shows the user's record.
  await_user_record
  act "menu 系统>连接到资讯..."
  ask "await dialog $title =财经早报" "dialog "; echo "$reply" | cut -c1-300 >&2
  focus_dialog "$title"
  sleep 0.5
  shot 21a-grade-wizard-columns
  # 下一步 goes on once the fee table has come; a click before that is tried again.
  local tries
  for tries in 1 2 3; do
    click_on left "control 10397"
    ask "await dialog $title =等级对应费用明细表" "dialog "
    case "$reply" in *等级对应费用明细表*) break ;; esac
  done
  case "$reply" in *等级对应费用明细表*) ;; *) echo "the grade wizard's fee table did not come" >&2; return 1 ;; esac
  click_on left "listrow 贵宾资讯"
  click_on left "control 10403"
  sleep 0.5
  xdotool key Down Return
  ask "dialog $title" "dialog "; echo "$reply" | cut -c1-300 >&2
  sleep 0.5
  shot 21b-grade-wizard-fee-method
  act "box +"
  click_on left "control 10397"
  sleep 1
  shot 21c-grade-wizard-confirm
  xdotool key Escape
  sleep 0.5
  act "box 6"
  focus_dialog "$title"
  click_on left "control 2"
  ask "await window $title !1" "window "
  xdotool windowfocus --sync "$window"
}
beside_server "$work/server" --info "$work/info"
group grade_wizard_steps
quit_terminal

# 3b. The information browser beside the loopback information server too: the user's record there
# opens star grades, so the K-line page's items are listed with their stars (45-45d).
beside_server "$work/server" --info "$work/info"
group info_browser_steps
quit_terminal

# 4. Downloads, research reports and the notice list, beside the server with its research-report
# server (files sent slowly) and the signed-in user 测试员, whose ring of pushed notices holds twenty
# notices written twenty-five times. The status bar's information cell opens 信息列表, newest first
# (21s). 研报检索 on the hits of the selection window fetches their reports and the browser shows
# the page (21r); a click on a report's title downloads the file in "下载..." with its progress (21q).
python3 - <<'PY'
import os, struct
folder = "Temp/测试员/2"
os.makedirs(folder, exist_ok=True)
def letters(data):
    out = []
    for b in data:
        v = b - 256 if b > 127 else b
        low, high = int(v % 16) if v >= 0 else -((-v) % 16), int(v / 16)
        out.append(chr(ord("A") + low) + chr(ord("A") + high))
    return "".join(out)
lines = ["[PROMP]", "LISTCOUNT=20", "LIST=5"]
slots = {}
for n in range(25):
    record = bytearray(340)
    struct.pack_into("<h", record, 0, 2310)
    struct.pack_into("<i", record, 16, 500 + n)
    path = ("D:\\info\\col%d.txt" % n).encode()
    record[20:20 + len(path)] = path
    struct.pack_into("<ii", record, 87, 20240301 + n, 90000 + n * 100)
    title = ("盘中公告：第%d号 上市公司重要事项提示" % n).encode("gbk")
    record[95:95 + len(title)] = title
    slots[n % 20] = letters(record)
lines += ["%d=%s" % (k, v) for k, v in sorted(slots.items())]
open(os.path.join(folder, "PrompList.dat"), "wb").write(("\r\n".join(lines) + "\r\n").encode("gbk"))
PY
info_download_steps() {
  local rows=-1 same=0 first code title
  click_on left "widget PromptListCell"
  ask "await listrows 信息列表" "listrows "; echo "$reply" | cut -c1-300 >&2
  focus_dialog "信息列表"
  sleep 0.5
  shot 21s-notice-list
  close_dialog "信息列表"
  ask "await window 信息列表 !1" "window "
  xdotool windowfocus --sync "$window"
  act "menu 功能>选股系统..."
  ask "await window 条件选股" "window 条件选股"
  act "key Return"
  ask "await listrows 条件选股" "listrows 条件选股"
  while [ "$same" -lt 3 ]; do
    sleep 1
    ask "listrows 条件选股"
    first=${reply#listrows 条件选股 }
    if [ "${first%% *}" = "$rows" ]; then same=$((same + 1)); else same=0; rows=${first%% *}; fi
  done
  first=${first#* }
  code=${first%%:*}
  click_on left "widget SelectionResearchButton"
  ask "await browser =page:SearChHtml.html" "browser "; echo "$reply" | cut -c1-300 >&2
  close_dialog "条件选股"
  xdotool windowfocus --sync "$window"
  sleep 1.5
  shot 21r-research-report-page
  title="${code}深度报告:业绩,估值与展望"
  click_on left "htmllink $title"
  ask "await window 下载..." "window "
  sleep 1.2
  shot 21q-attachment-download-progress
  ask "await window 下载... !1" "window "
}
beside_server "$work/server" --site-user 测试员 --reports 60
group info_download_steps
quit_terminal

# 4b. Publishing information items beside the loopback information server. 系统 → 资讯发布 →
# 资讯录入... opens the entry dialog with the editor's start document (84); once the columns have come,
# 刷新 lists the operator's own items of both columns, newest first, the returned one counted below
# 作废资讯; a title and a text typed into
# the editor wait to be submitted (21t). A double click on the returned item loads its text, its
# return note and both attachments, the returned-information text shown beside (21u). 系统 → 资讯发布
# → 资讯... opens the HTML dialog on its add-account page (21v).
info_entry_steps() {
  # The dialog opens for an operator whose record gives the publishing right.
  await_user_record
  act "menu 系统>资讯发布>资讯录入..."
  ask "await infosend =column=要闻[要闻,公告]" "infosend "
  click_on left "control 10396"
  ask "await infosend =rows:3 " "infosend "; echo "$reply" | cut -c1-300 >&2
  focus_dialog "资讯录入"
  sleep 1
  shot 84-info-entry-editor
  click_on left "control 10405"
  act "type Weekly market note"
  click_on left "infoeditor"
  act "type Banks led the market this week."
  # The engine takes the typed keys in its own time; the probe's copy of the text follows later.
  sleep 1.5
  # The editor's own tool bar, when the program has it, over the strip above the editor.
  if declare -F html_editor_toolbar_steps >/dev/null; then html_editor_toolbar_steps; fi
  sleep 0.5
  shot 21t-info-entry-dialog
  click_on double "listrow 2024年12月30日14:00:00 [要闻] 券商研究晨报"
  ask "await infosend =returnedtext=数据来源不明" "infosend "; echo "$reply" | cut -c1-300 >&2
  sleep 1
  shot 21u-info-entry-item-loaded
  # The editor at work: 清空内容, a click into the editor and Ctrl+T put a table there, and the typed
  # text goes into its first cell (84b). A page copied elsewhere with SCRIPT and CENTER and pasted
  # with Ctrl+V: "Unsupported Tags" names the tags the editor removed (84c).
  click_on left "control 4"
  click_on left "hypereditor 24 14"
  focus_dialog "资讯录入"
  xdotool key ctrl+t
  sleep 0.7
  act "type cell"
  sleep 1.5
  shot 84b-editor-ctrl-t-table
  click_on left "control 4"
  act "copyhtml <html><body><CENTER>middle</CENTER><SCRIPT>bad()</SCRIPT><P>para</P></body></html>"
  click_on left "hypereditor 24 14"
  act "box +"
  focus_dialog "资讯录入"
  xdotool key ctrl+v
  await "box " || true
  sleep 0.7
  shot 84c-editor-paste-unsupported
  xdotool key Return
  act "box 0"
  focus_dialog "资讯录入"
  close_dialog "资讯录入"
  act "menu 系统>资讯发布>资讯..."
  ask "await htmldlg =title=添加账户" "htmldlg "; echo "$reply" | cut -c1-200 >&2
  focus_dialog "资讯"
  sleep 1
  shot 21v-html-dialog-add-account
  close_dialog "资讯"
}
beside_server "$work/server" --info "$work/info"
group info_entry_steps
quit_terminal

# 5. The HTML tool bar at the top of the main window (Face/1/10/htmlToolbar.htm): its buttons pop up
# the multi-chart and multi-period menus of "FilterMenu.cfg" and open the user-information pop-up,
# placed at the bottom right of the page by its page's title; without that page the pop-up asks for
# a double click. Beside it the left tree bar's hypertext tab, and the intraday information markers
# that the server sends as the information site.
cd "$work/terminal-bar"
html_toolbar_steps() {
  ask "await htmlbar =loaded:1" "htmlbar "; echo "$reply" >&2
  open_code 600000
  sleep 1.5
  shot 42-html-toolbar
  menu_on_screen
  click_on left "barlink 多图组合"
  sleep 1
  shot 42b-toolbar-multi-chart-menu
  xdotool key Escape
  sleep 0.5
  menu_on_screen
  click_on left "barlink 多周期"
  sleep 1
  shot 42c-toolbar-multi-period-menu
  xdotool key Escape
  sleep 0.5
  click_on left "barlink 用户信息"
  ask "await htmlpopup =loaded:1" "htmlpopup "; echo "$reply" >&2
  ask "await htmlpopup =shown:1" "htmlpopup "; echo "$reply" >&2
  sleep 1
  shot 42d-user-info-popup
  # The pop-up's own link 关闭 closes it again before the next steps.
  click_on left "popuplink 关闭"
  ask "await htmlpopup !shown:1" "htmlpopup " || true; echo "$reply" >&2
  xdotool windowfocus --sync "$window"
}
popup_retry_steps() {
  ask "await htmlbar =loaded:1" "htmlbar "; echo "$reply" >&2
  open_code 600000
  sleep 1
  click_on left "barlink 用户信息"
  ask "await htmlpopup =shown:1" "htmlpopup "; echo "$reply" >&2
  sleep 1
  shot 42e-popup-retry-text
}
# The left tree bar's hypertext tab (Face/1/leftInfo.htm): 窗口 → 资讯树 shows the bar, its tab 超文本
# the page of links (42f); 周线 there turns the chart of 600000 to week bars (42g).
left_tab_steps() {
  act "menu 窗口>资讯树"
  ask "await infotree =shown:1" "infotree "; echo "$reply" >&2
  click_on left "treetab 超文本"
  ask "await htmltab =loaded:1" "htmltab "; echo "$reply" >&2
  sleep 1
  shot 42f-left-hypertext-tab
  click_on left "tablink 周线"
  ask "await kline =600000" "kline "; echo "$reply" >&2
  sleep 1.5
  shot 42g-left-tab-link-week-bars
  act "menu 窗口>资讯树"
}
# The server is also the information site here: the intraday page of 600000 marks the three minutes
# of the items its information connection sends, read through "ExternDll/Nesper.so"; the pointer
# rests on the first marker, whose tip names the item (42h).
info_site_marker_steps() {
  open_code 600000
  # The K-line page that the tab's link left goes back to the intraday chart.
  case "$reply" in "page "*" 105 "*) act "key F5"; ask page ;; esac
  ask "await infomarks =1:3" "infomarks "; echo "$reply" >&2
  where trendmarker
  [ "$px" = "-" ] || xdotool mousemove --sync "$px" "$py"
  sleep 1.5
  shot 42h-info-site-intraday-markers
}
beside_server "$work/server" --info-site 1
group html_toolbar_steps
group left_tab_steps
group info_site_marker_steps
quit_terminal
mv Face/1/7/PopUserInfo.htm Face/1/7/PopUserInfo.htm.away
beside_server "$work/server"
group popup_retry_steps
quit_terminal

# 5b. The hypertext title bar (Face/1/topTitle.htm, named by Setting/TopTitleButton.cfg) stands above
# the HTML tool bar; a double click on its strip left of its buttons maximises or restores the main
# window, and a second one turns it back.
cd "$work/terminal-top"
top_title_steps() {
  ask "await htmlbar =loaded:1" "htmlbar "; echo "$reply" >&2
  ask "await toptitle =loaded:1" "toptitle "; echo "$reply" >&2
  sleep 1
  shot 42t-top-title-bar
  click_on double "titlestrip"
  sleep 1.5
  ask "toptitle" "toptitle "; echo "$reply" >&2
  shot 42t2-top-title-strip-double-clicked
  click_on double "titlestrip"
  sleep 1.5
  ask "toptitle" "toptitle "; echo "$reply" >&2
}
beside_server "$work/server"
group top_title_steps
quit_terminal

# 6. The browser page (报价 → 浏览器, Ctrl+F10): the sample page of SelfMenu/ typed into its address
# bar opens in a tab, its link for a new window in a second tab (43); the right button's browser
# menu (43b); the favourites menu of Setting/Favorites/ with its sub-folders above the shortcuts
# (43c); 字体大小 → 最大 (43d); a message the server marks for the pop-up page (43e).
cd "$work/terminal"
browser_steps() {
  act "key ctrl+F10"
  ask "await browser =tabs:0" "browser "; echo "$reply" >&2
  click_on left "control 1001"
  act "type $work/terminal/SelfMenu/browser.htm"
  act "key Return"
  ask "await browser =title=行情分析系统" "browser "; echo "$reply" >&2
  click_on left "htmllink 在新标签中打开第二页"
  ask "await browser =title=第二页" "browser "; echo "$reply" >&2
  sleep 1.5
  shot 43-browser-page-two-tabs
  where "widget BrowserToolBar"
  local page_x=$px page_y=$((py + 250))
  menu_on_screen
  act "click right $page_x $page_y"
  sleep 1
  shot 43b-browser-context-menu
  xdotool key Escape
  sleep 0.5
  menu_on_screen
  click_on left "tool 收藏夹"
  sleep 0.7
  # The menu's one entry 新建 opens the folder's tree.
  xdotool key Down Right
  sleep 0.7
  shot 43c-browser-favourites-menu
  xdotool key Escape Escape Escape
  sleep 0.5
  act "pick 字体大小(&X)>最大(&G)"
  act "click right $page_x $page_y"
  ask "await browser =zoom:4" "browser "; echo "$reply" >&2
  sleep 1
  shot 43d-browser-font-largest
  echo 'popup 系统将于今晚22:00进行例行维护\n请提前保存您的页面和画线' >&"$to_server"
  ask "await popupmsg =loaded:1" "popupmsg "
  ask "await popupmsg =shown:1" "popupmsg "; echo "$reply" >&2
  sleep 1
  shot 43e-html-popup-message
}
# After the pop-up the terminal may stay up once its window has closed under the virtual display:
# it is ended after a while.
quit_browser_terminal() { quit_terminal; }
beside_server "$work/server"
group browser_steps
quit_browser_terminal

# 7. The sample folder's split page 浏览器关联 with a browser unit: its page menu's 设置关联字串... shows
# the unit's association and the library of association strings (44c). The browser page's
# favourites and history window: its tool bar's 收藏夹和历史记录 lists the favourites of
# Setting/Favorites/, the folder 本地页面 opened (44); two shortcuts opened from it, 历史 lists the
# visited pages, the newest first (44b).
favourites_steps() {
  open_page "$work/terminal/SelfDir/浏览器关联.qte"
  ask "await relation =tab=" "relation "; echo "$reply" >&2
  act "pick 设置关联字串..."
  click_on left "tool 页面菜单"
  focus_dialog "设置"
  sleep 1
  shot 44c-association-strings-dialog
  close_dialog "设置"
  ask "await window 设置 !1" "window "
  act "key ctrl+F10"
  ask "await browser =tabs:" "browser "; echo "$reply" >&2
  click_on left "tool 收藏夹和历史记录"
  ask "await favhis =shown:1" "favhis "; echo "$reply" >&2
  click_on left "favitem 本地页面"
  ask "await favhis =本地页面[" "favhis "; echo "$reply" >&2
  sleep 1
  shot 44-favourites-window
  click_on left "favitem 浏览器示例页面"
  ask "await browser =title=行情分析系统" "browser "; echo "$reply" >&2
  # Loaded (the address bar shows it) before the next: a page left before then is no visit.
  ask "await browser =/browser.htm" "browser "
  click_on left "favitem 第二页"
  ask "await browser =title=第二页" "browser "; echo "$reply" >&2
  click_on left "control 10275"
  ask "await favhis =mode:1" "favhis "; echo "$reply" >&2
  sleep 1
  shot 44b-history-list
}
cd "$work/terminal"
beside_server "$work/server"
group favourites_steps
quit_browser_terminal
# 8. The left tree bar, the information mines and the floating commentary: 窗口 → 资讯树 shows the bar
# docked on the left with the sample folder's information columns, a branch of three levels opened
# (21m); its tab 选股 and a click on 技术突破 ask the server for the pick, whose answer opens as a
# sector in the quote list (21n); 插入内容 → 资讯索引 in a split page lists the information mines of
# 600000 (21o), and a double-clicked title opens them in the information browser (21o2). Beside a
# server that pushes commentary every two seconds the items float in "实时解盘" at the bottom right
# of the main window (21p).
cd "$work/terminal"
info_tree_steps() {
  act "menu 窗口>资讯树"
  ask "await infotree =shown:1" "infotree "; echo "$reply" >&2
  click_on left "treeitem 个股公告"
  ask "await infotree =个股公告" "infotree "; echo "$reply" >&2
  sleep 1
  shot 21m-left-bar-info-tree
  click_on left "treetab 选股"
  ask "await infotree =tab:选股" "infotree "
  click_on left "treeitem 技术突破"
  for _ in $(seq 1 40); do
    ask quotelist "quotelist "
    case "$reply" in "quotelist "*" 3 "*) break ;; esac
    sleep 0.5
  done
  echo "$reply" >&2
  sleep 1.5
  shot 21n-stock-pick-sector-list
  act "menu 窗口>资讯树"
  open_code 600000
  act "menu 系统>拆分页面"
  act "pick 插入内容>资讯索引"
  click_on right "unit 0"
  ask "await infoindex =caption=历史信息地雷" "infoindex "; echo "$reply" >&2
  sleep 1
  shot 21o-info-mines-unit
  # The index's menu: its own items, then the unit's (单元操作, 插入内容).
  menu_on_screen
  click_on right "indexrow 1"
  sleep 0.7
  shot 21o1-info-mines-menu
  xdotool key Escape
  sleep 0.3
  # A double-clicked title opens the information browser on the mines, that title selected.
  click_on double "indexrow 2"
  ask "await infobrowser =-信息地雷" "infobrowser "; echo "$reply" >&2
  sleep 1
  shot 21o2-info-mines-browser
  xdotool key Escape
  ask "await window 浦发银行-信息地雷 !1" "window " || true
}
commentary_steps() {
  ask "await floatwnd =floatwnd " "floatwnd "; echo "$reply" >&2
  sleep 3
  ask floatwnd; echo "$reply" >&2
  shot 21p-floating-commentary
}
beside_server "$work/server"
group info_tree_steps
quit_terminal
beside_server "$work/server" --commentary-ms 2000
group commentary_steps
quit_terminal
# The floating function palette: 窗口 → 收藏 shows "收藏" over the main window with the commands of
# the main menus in its folder 功能 (21p2); in its folder 板块 a double-clicked sector of
# "block.def" (行业板块 → 银行) opens in the quote list (21p3).
function_palette_steps() {
  # A sector chosen in the palette lists in the quote list of the start page.
  select_tab 动态显示牌
  act "menu 窗口>收藏"
  ask "await palette =shown:1" "palette "; echo "$reply" >&2
  sleep 1
  shot 21p2-function-palette
  click_on left "palettefolder 板块"
  ask "await palette =folder:板块" "palette "
  sleep 1
  click_on double "paletteitem 银行"
  ask "await quotelist =|银行* " "quotelist "; echo "$reply" >&2
  sleep 1
  shot 21p3-function-palette-sector
}
beside_server "$work/server"
group function_palette_steps
quit_terminal
# 9. The news bar at the bottom of the main window, beside the server: the news of "dynnews.ini" and
# the stocks of 自选板块 with the quotes the server answers to the bar's code list (48); its menu from
# the operation button (48b); floating in multi-line mode (48c); 高级设置, the sheet "设置" (48d);
# 工具 → 系统设置 turned to 实时解盘设置 with the categories of "serversetting.ini" (48e).
cd "$work/terminal"
printf '\x78\x03\x00\x00\x01\x11600000\x01\x11600001\x01\x11600003' > "Block/自选板块.blk"
printf '[实时解盘-267]\r\n12=大盘解盘;1\r\n15=个股点评;1\r\n[实时解盘-258]\r\n3=盘中异动;1\r\n' |
  iconv -f UTF-8 -t GBK > Setting/serversetting.ini
news_bar_menu() {
  act "pick $1"
  click_on left "newsbaritem -1"
}
news_bar_steps() {
  # 数据追踪 → 板块/自选股: the sector dialog picks 自选板块.
  news_bar_menu "数据追踪>板块/自选股"
  focus_dialog "选股至板块"
  click_on left "listrow 自选板块"
  click_on left "control 1"
  xdotool windowfocus --sync "$window"
  ask "await newsbar =quoted:3" "newsbar "; echo "$reply" >&2
  sleep 1.5
  shot 48-news-bar-docked
  menu_on_screen
  click_on left "newsbaritem -1"
  sleep 1
  shot 48b-news-bar-menu
  xdotool key Escape
  sleep 0.5
  news_bar_menu 浮动显示
  ask "await newsbar =floating:1" "newsbar "
  news_bar_menu 多行模式
  ask "await newsbar =multi:1" "newsbar "; echo "$reply" >&2
  sleep 1.5
  shot 48c-news-bar-floating-multiline
  news_bar_menu 高级设置
  focus_dialog "设置"
  sleep 0.7
  shot 48d-news-bar-settings
  act "key Escape"
  sleep 0.5
  news_bar_menu 多行模式
  news_bar_menu 浮动显示
  ask "await newsbar =floating:0" "newsbar "
  xdotool windowfocus --sync "$window"
  act "menu 工具>系统设置"
  focus_dialog "系统设置"
  for _ in 1 2 3 4; do act "key ctrl+PageDown"; sleep 0.3; done
  sleep 0.7
  shot 48e-commentary-settings-page
  act "key Escape"
  xdotool windowfocus --sync "$window"
}
beside_server "$work/server"
group news_bar_steps
quit_terminal
# The pop-up notices beside the server. 47: an information prompt that the server pushes, at the
# main window's corner; 47b: the express notice that the frame's timer fetches from the address of
# "弹出框请求_URL" (a local HTTP server here) about ten seconds after the start; 47c: a server text
# message in the notice window, sized to its lines; 47d: an HTML message shown as a page; 47e: an
# alarm notice of two known instruments and an unknown one in the alarm pop-up.
notice_steps() {
  echo 'prompt 3 Info\News\公告0001.txt [公告]系统将于今晚22:00维护' >&"$to_server"
  ask "await infoprompt =server:shown:1" "infoprompt "; echo "$reply" >&2
  sleep 1
  shot 47-info-prompt-corner
  click_on left "infoprompt server close"
  # The frame's timer asks about ten seconds after the start: an await may end before it.
  for _ in 1 2 3; do
    ask "await infoprompt =express:shown:1" "infoprompt "
    case "$reply" in *express:shown:1*) break ;; esac
  done
  echo "$reply" >&2
  sleep 1
  shot 47b-express-prompt
  click_on left "infoprompt express close"
  echo 'notice 系统将于今晚22:00进行例行维护\n请提前保存您的页面和画线' >&"$to_server"
  ask "await notice =shown:1" "notice "; echo "$reply" >&2
  sleep 1
  shot 47c-notice-window-text
  echo 'notice <html><head><title>维护公告</title></head><body><h3>维护公告</h3><p>系统将于今晚<b>22:00</b>进行例行维护。</p></body></html>' >&"$to_server"
  ask "await notice =caption=维护公告" "notice "; echo "$reply" >&2
  sleep 1.5
  shot 47d-notice-window-html
  xdotool key Escape
  echo 'alarm 0x1101:600000|价格上穿10.00|10.05 0x1101:609999|未知|1.00 0x1101:600001|放量上涨|+3.50%' >&"$to_server"
  ask "await alarmpopup =shown:1" "alarmpopup "; echo "$reply" >&2
  sleep 1.5
  shot 47e-alarm-popup-lines
}
# 工具 → 配色方案 over the day bars of 600000: "无", greyed, before the user has a scheme (61g); OK in
# 系统设置 makes the first scheme, 我的方案, of the colours shown; a red background saved with 另存为
# as 夜间 becomes the current one, both listed with 夜间 checked (61h); 我的方案 chosen from the menu
# paints the page in its colours again (61i). (配色方案 is the fifth item from the menu's end.)
colour_scheme_menu_steps() {
  open_kline_of 600000
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+t Up Up Up Up Up Right
  sleep 0.7
  shot 61g-colour-scheme-menu-none
  xdotool key --delay 200 Escape Escape
  sleep 0.3
  act "menu 工具>系统设置"
  focus_dialog "系统设置"
  act "key Return"
  ask "await window 系统设置 !1" "window "
  act "menu 工具>系统设置"
  focus_dialog "系统设置"
  click_on left "listrow 背景"
  click_on left "palettecell 9"
  act "key alt+a"
  focus_dialog "方案另存为"
  act "type 夜间"
  act "key Return"
  ask "await window 方案另存为 !1" "window "
  focus_dialog "系统设置"
  act "key Return"
  ask "await window 系统设置 !1" "window "
  ask "menuitems 工具>配色方案"; echo "$reply" >&2
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+t Up Up Up Up Up Right
  sleep 0.7
  shot 61h-colour-scheme-menu-two-schemes
  xdotool key --delay 200 Escape Escape
  sleep 0.3
  act "menu 工具>配色方案>我的方案"
  ask "await kline" "kline "
  sleep 1
  shot 61i-colour-scheme-chosen-from-menu
}
cd "$work/terminal-scheme"
beside_server "$work/server"
group colour_scheme_menu_steps
quit_terminal
cd "$work/terminal-notice"
mkdir -p "$work/express"
printf '[InfoPrompt]\r\ndescription=获取信息速递3条,点击打开信息速递！\r\nurl=http://127.0.0.1/express.htm\r\n' |
  iconv -f UTF-8 -t GBK > "$work/express/InfoPrompt.cfg"
express_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$express_port" --bind 127.0.0.1 --directory "$work/express" >/dev/null 2>&1 &
express_server=$!
printf '[选项]\r\n弹出框请求_URL=http://127.0.0.1:%s/InfoPrompt.cfg\r\n' "$express_port" |
  iconv -f UTF-8 -t GBK >> Setting/FilterMenu.cfg
beside_server "$work/server"
group notice_steps
quit_browser_terminal
kill "$express_server" 2>/dev/null || true
# The columns' titles in the information-tree page, in a terminal started again without the
# corner's other pop-ups. 47f: a click on a pushed prompt of the column 市场快讯 fetches the
# column's titles in 下载资讯标题 and shows them in the information-tree page, the newest selected with
# its text below; 47g: 窗口 → 资讯树 and a click on the column 市场评论 list that column's titles there
# as well. The page is closed at the end.
info_tree_column_steps() {
  echo 'prompt 6 Info\News\市场快讯.txt 今日市场快讯' >&"$to_server"
  ask "await infoprompt =body=今日市场快讯" "infoprompt "; echo "$reply" >&2
  click_on left "infoprompt server text"
  ask "await infotreepanel =text=【" "infotreepanel "; echo "$reply" >&2
  sleep 1.5
  xdotool windowfocus --sync "$window"
  shot 47f-prompt-column-titles-tree-page
  act "menu 窗口>资讯树"
  ask "await infotree =shown:1" "infotree "
  click_on left "treeitem 市场评论"
  ask "await infotreepanel =text=【" "infotreepanel "; echo "$reply" >&2
  sleep 1.5
  shot 47g-left-tree-column-titles
  act "menu 窗口>资讯树"
  act "menu 系统>关闭页面"
}
beside_server "$work/server"
group info_tree_column_steps
quit_browser_terminal
# 10. The industry news beside the intraday chart, the quote server serving the program folder's
# sample feeds (RSSItemData/feeds/) as the news sites of RSSItemData/NewsHosts.ini: 600000's intraday
# page, the volume pane's button and 行业新闻 turn the lower pane to the news panel, which lists the
# news of the Shanghai market (49); a double click on the second article opens it in the article
# window 资讯内容浏览器 (49b).
news_steps() {
  # The run comes back on the page it closed with: the browser page is closed first, and F5 turns
  # a K-line page to the intraday one.
  ask pagetabsel
  case "$reply" in *浏览器*) act "menu 系统>关闭页面"; sleep 0.5 ;; esac
  open_code 600000
  case "$reply" in "page "*" 96 "*) ;; *) act "key F5"; ask page ;; esac
  ask "await trend" "trend "
  act "pick 行业新闻"
  click_on left volbutton
  await "chose " || true
  ask "await newspanel =rows:3" "newspanel "; echo "$reply" >&2
  sleep 1
  shot 49-intraday-news-pane
  click_on double "newsrow 1"
  ask "await newsdetail =title=两市成交额连续三日超万亿元" "newsdetail "; echo "$reply" >&2
  sleep 1.5
  shot 49b-news-article-window
  act "key Escape"
}
beside_server "$work/server" --http-folder "$work/terminal/RSSItemData/feeds" --http-port 17710
group news_steps
quit_browser_terminal
STEPS
# SCREENSHOTS_DISPLAY=N runs the virtual display as :N (one of its own beside other runs).
server=(-a)
[ -z "${SCREENSHOTS_DISPLAY:-}" ] || server=(-n "$SCREENSHOTS_DISPLAY")
xvfb-run "${server[@]}" -s "-screen 0 1280x800x24" bash "$work/steps.sh" "$bin" "$work" "$out"
