#pragma once
// What the K-line page's commands and drops exchange with the view and the windows above it: the
// drop item, the overlay request, the layout a unit descriptor takes, the point where the page's
// last context menu opened, the signal-style menu marks and the hook of the data-editing window.

#include <QtCore/QPoint>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "platform/Messages.h"

class QMenu;

namespace formula {
class CExpression;
}  // namespace formula

namespace charts {

// The registered message a K-line page's own title buttons send their page: wParam the button's
// key (8: the quick alarms), lParam the button's QRect in the page's coordinates.
platform::MessageId ChartButtonMessage();
inline constexpr int kQuickAlarmButton = 8;

class CCutTechAnalysis;
class CDrawTechKLine;

// Kinds of a drop item: a formula from the formula lists (14, 20), a formula to draw over the
// target pane (11) or to put in its place (12), an instrument to overlay (13), a pane (4).
inline constexpr int kDropFormula = 14;
inline constexpr int kDropFormulaNewPane = 20;
inline constexpr int kDropOverlayFormula = 11;
inline constexpr int kDropReplaceFormula = 12;
inline constexpr int kDropInstrument = 13;
inline constexpr int kDropPane = 4;
// Service codes of the view's notifications.
inline constexpr int kNotifyPaneLists = 4096;
inline constexpr int kNotifyIndicatorNames = 4118;
inline constexpr int kNotifyBarsAgain = 4120;
inline constexpr int kNotifyToolbarStep = 0x4000000;
inline constexpr int kNotifyMainFigureDrop = -1;
// Drop codes: the pane under the cursor, the active pane, the pane that shows the formula.
inline constexpr int kDropAtCursor = 1;
inline constexpr int kDropActivePane = 4100;
inline constexpr int kDropKeepShown = 4101;
inline constexpr int kDropFormulaPane = 4102;
inline constexpr int kDropFromMenu = 4098;

// Page commands whose menu state the page asks of its cut: the bar modes, 删除指示, 隐藏指标.
inline constexpr int kCmdBarModePlain = 28748;
inline constexpr int kCmdBarModeTrend = 28749;
inline constexpr int kCmdDeleteSignals = 28750;
inline constexpr int kCmdToggleIndicators = 28751;

// An item dropped on the page (or built by its commands). `source` is the window it came from.
struct DropItem {
  int kind = 0;
  formula::CExpression* formula = nullptr;
  const foundation::CStockRecord* stock = nullptr;
  const void* source = nullptr;
  bool valid = true;
  bool IsFromWindow(const void* window) const { return valid && source != nullptr && source == window; }
};

// An instrument to overlay: mode 1 restores a saved overlay under the id `target`.
struct OverlayRequest {
  const foundation::CStockRecord* stock = nullptr;
  std::int32_t target = 0;
  std::string name = "KLINE";
  int mode = 0;
  CDrawTechKLine** made = nullptr;
};
// The most series a page holds (its own and three overlays), one less with a reference instrument.
inline constexpr int kMaxPageSeries = 4;
inline constexpr const char* kOverlayLimitText = "超出最大叠加支数，不能再叠加！";
inline constexpr const char* kOverlayLimitTitle = "叠加提示";
inline constexpr const char* kPercentAxisQuestion = "是否切换到百分比坐标?";

// The layout a unit descriptor of the layout designer takes from a page.
inline constexpr std::size_t kUnitMemberNameBytes = 32;
struct UnitMemberRecord {
  std::int32_t kind = 0;
  std::array<char, kUnitMemberNameBytes> name{};
};
struct TechUnitLayout {
  std::uint8_t setting = 0;
  std::int32_t periodType = 0;
  std::string caption;
  std::int32_t zoomStep = 0;
  std::int32_t areaCount = 0;
  std::vector<std::vector<UnitMemberRecord>> areas;
};

// The global point where the last context menu of a K-line page opened ((0, 0) at start-up).
QPoint ContextMenuPoint();
void SetContextMenuPoint(QPoint point);

// The signal-style entries whose check marks the page sets, by formula name.
struct SignalStyleEntry {
  const char* formula;
  int command;
};
inline constexpr std::array<SignalStyleEntry, 3> kSignalStyleMenu{{{"红绿灯", 29253}, {"红白圈", 29254}, {"薛斯通道", 29256}}};

// Brings the data-editing window of the page to the front, or opens it; installed by the data
// maintenance windows. Empty: the command says "「修改数据」暂不可用".
using DataEditWindowHook = std::function<bool(CCutTechAnalysis& page)>;
void InstallDataEditWindow(DataEditWindowHook hook);
// A double click on the page while the data-editing window is shown: hands the bar under the
// click (-1: the page's selected bar) to the window (true), and the click does nothing else.
// Empty, or false: the usual double click.
using DataEditPickHook = std::function<bool(CCutTechAnalysis& page, int bar)>;
void InstallDataEditPick(DataEditPickHook hook);
bool PickBarForDataEdit(CCutTechAnalysis& page, int bar);

// Whether the Ctrl key is held now; the page asks it while handling a drop. Tests install their
// own; empty: the keyboard's state.
using CtrlStateHook = std::function<bool()>;
void InstallCtrlState(CtrlStateHook hook);
bool IsCtrlHeld();

}  // namespace charts
