// The K-line page's commands: main-chart kinds and the data-editing window, the axis kinds of the
// pane areas, reciprocal rates, duplicating, deleting, showing and hiding panes, shifting the bars
// by a quarter screen, the frequent indicators, the signal-style marks and the zoom keys. Every
// other command goes to the panes.

#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>
#include <algorithm>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineCostPane.h"
#include "marketdata/ExRightsData.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "settings/CommonFormulas.h"
#include "settings/FormulaHostTable.h"
#include "views/CZQView.h"

namespace charts {
namespace {

struct MainKindCommand {
  int command;
  const char* name;
};
constexpr MainKindCommand kMainKindCommands[] = {{28724, "KLINE"}, {28725, "CLOSE"}, {28726, "BAR"},
                                                 {28727, "TWR"},   {28728, "CNDEQV"}, {28731, "XO"}};
constexpr int kCmdReplayForward = 28705;
constexpr int kCmdReplayBack = 28706;
constexpr int kCmdEditColour = 28707;
constexpr int kCmdPeriodStatistics = 28716;
constexpr int kCmdDeletePane = 28722;
constexpr int kCmdDataWindow = 28729;
constexpr int kCmdToggleMainShown = 28730;
constexpr int kCmdAbsoluteAxis = 28732;
constexpr int kCmdPercentAxis = 28733;
constexpr int kCmdReciprocal = 28734;
constexpr int kCmdQuickFormula = 28735;
constexpr int kCmdFlipAxis = 28736;
constexpr int kCmdTitleSelectOff = 28737;
constexpr int kCmdTitleSelectOn = 28738;
constexpr int kCmdDuplicatePane = 28740;
constexpr int kCmdShiftLeft = 28742;
constexpr int kCmdShiftRight = 28743;
constexpr int kCmdRatioAxis = 28744;
constexpr int kCmdQuarterAxis = 28745;
constexpr int kCmdLogAxis = 28746;
constexpr int kCmdGoldenAxis = 28747;
// The adjustment commands of the main window (前复权, 后复权, 不复权) and their configuration bits.
constexpr int kCmdExRightsForward = 29925;
constexpr int kCmdExRightsBackward = 29926;
constexpr int kCmdExRightsNone = 29928;
constexpr std::uint32_t kOptionExRightsOn = 0x40000;
constexpr std::uint32_t kOptionExRightsBackward = 0x80000;
constexpr int kCmdFirstFrequent = 28827;
constexpr int kCmdLastFrequent = 28856;
constexpr int kCmdSignalMarksA = 29249;
constexpr int kCmdSignalMarksB = 29250;
constexpr int kCmdZoomIn = 30042;
constexpr int kCmdZoomOut = 30043;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
// Painter states: the absolute axis (cleared: percent axis) and the reversed axis.
constexpr std::uint32_t kStateAbsoluteAxis = 0x2000000;
constexpr std::uint32_t kStateReversedAxis = 8;
// The display option that lets the title area select panes.
constexpr std::uint32_t kOptionTitleSelect = 0x100000;

QPoint& ContextPoint() {
  static QPoint point;
  return point;
}

DataEditWindowHook& DataEditWindow() {
  static DataEditWindowHook hook;
  return hook;
}

DataEditPickHook& DataEditPick() {
  static DataEditPickHook hook;
  return hook;
}

CtrlStateHook& CtrlState() {
  static CtrlStateHook hook;
  return hook;
}

int AxisKindOf(int command) {
  switch (command) {
    case kCmdRatioAxis: return 4;
    case kCmdQuarterAxis: return 8;
    case kCmdLogAxis: return 5;
    default: return 7;
  }
}

// Every figure of an area with a painter.
template <typename Fn>
void ForEachPainter(const CCutTechAnalysis& cut, const CDragObjManager* group, Fn fn) {
  if (group == nullptr) return;
  for (std::uint32_t id : group->MemberIds()) {
    CDrawTechKLine* pane = cut.FindPane(id);
    if (pane != nullptr && pane->Painter() != nullptr) fn(*pane, *pane->Painter());
  }
}

}  // namespace

QPoint ContextMenuPoint() { return ContextPoint(); }
void SetContextMenuPoint(QPoint point) { ContextPoint() = point; }
void InstallDataEditWindow(DataEditWindowHook hook) { DataEditWindow() = std::move(hook); }
void InstallDataEditPick(DataEditPickHook hook) { DataEditPick() = std::move(hook); }
bool PickBarForDataEdit(CCutTechAnalysis& page, int bar) { return DataEditPick() && DataEditPick()(page, bar); }
void InstallCtrlState(CtrlStateHook hook) { CtrlState() = std::move(hook); }

bool IsCtrlHeld() {
  if (const CtrlStateHook& hook = CtrlState()) return hook();
  return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

// --- Pane look-ups ---

CDrawTechKLine* CCutTechAnalysis::PaneAtContextPoint() const {
  QPoint point = ContextMenuPoint();
  views::CZQView* view = OwnView();
  if (view != nullptr && view->ViewWindow() != nullptr) {
    point = view->ViewWindow()->mapFromGlobal(point);
    view->DeviceToLogical(point);
  }
  for (const auto& group : m_paneAreas) {
    auto* first = dynamic_cast<CDrawTechKLine*>(group->GetFirstObject());
    if (first != nullptr && first->IsVisible() && first->GetObjectRect().contains(point)) return first;
  }
  return nullptr;
}

CDrawTechKLine* CCutTechAnalysis::CurrentPane() const {
  CDrawTechKLine* visible = nullptr;
  CDrawTechKLine* chosen = nullptr;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || pane == m_pMainPane) continue;
    if (pane->IsActive()) return pane;
    if (pane->IsVisible() && pane->GetId() == m_chosenPaneId) chosen = pane;
    if (visible == nullptr && pane->IsVisible()) visible = pane;
  }
  // Without an active pane: the one the user last pressed, else the first shown.
  return chosen != nullptr ? chosen : visible;
}

void CCutTechAnalysis::RefreshPanes() {
  RecalcLayout(m_rect, OwnView(), 0);
  Refresh(OwnView(), 0, 0);
}

// --- Commands ---

int CCutTechAnalysis::UpdateMenuChecks(QMenu* menu) {
  if (menu == nullptr || m_pMainPane == nullptr) return 0;
  const CTechAnalysisObj* chart = m_pMainPane->MainChart();
  const CIndicatorPainterBase* painter = m_pMainPane->Painter();
  const int kind = chart != nullptr && chart->IsPriceChart() ? chart->GetKindId() : 0;
  int scale = kCmdAbsoluteAxis;
  if (painter != nullptr) {
    if ((painter->State() & kStateAbsoluteAxis) == 0) scale = kCmdPercentAxis;
    for (int command : {kCmdRatioAxis, kCmdQuarterAxis, kCmdLogAxis, kCmdGoldenAxis}) {
      if (painter->ScaleKind() != 0 && AxisKindOf(command) == painter->ScaleKind()) scale = command;
    }
  }
  const auto mark = [](QMenu& each, int checked, int first, int last) {
    for (QAction* action : each.actions()) {
      const int command = static_cast<int>(action->data().toUInt());
      if (command < first || command > last) continue;
      action->setCheckable(true);
      action->setChecked(command == checked);
    }
  };
  for (QAction* action : menu->actions()) {
    if (QMenu* sub = action->menu()) {
      mark(*sub, kind, 28724, 28731);
      for (QAction* item : sub->actions()) {
        const int command = static_cast<int>(item->data().toUInt());
        if (command == kCmdAbsoluteAxis || command == kCmdPercentAxis || (command >= kCmdRatioAxis && command <= kCmdGoldenAxis)) {
          item->setCheckable(true);
          item->setChecked(command == scale);
        }
      }
    }
  }
  return 0;
}

bool CCutTechAnalysis::SyncExRightsOptions() {
  const settings::CSysConfig* config = settings::GetSysConfig();
  const bool on = config != nullptr && config->TestFlags(kOptionExRightsOn, 0);
  const std::uint32_t both = static_cast<std::uint32_t>(marketdata::kAdjustForward | marketdata::kAdjustBackward);
  const std::uint32_t wanted = !on ? 0u
                               : config->TestFlags(kOptionExRightsBackward, 0) ? static_cast<std::uint32_t>(marketdata::kAdjustBackward)
                                                                                : static_cast<std::uint32_t>(marketdata::kAdjustForward);
  if ((m_dataSource.GetOptions() & both) == wanted) return false;
  m_dataSource.ClearFlag(both);
  if (wanted != 0) m_dataSource.SetFlag(wanted);
  return true;
}

int CCutTechAnalysis::OnCommand(int id, void* data) {
  views::CZQView* view = OwnView();
  for (const MainKindCommand& kind : kMainKindCommands) {
    if (kind.command != id) continue;
    SetMainChartKind(kind.name, view);
    return 1;
  }
  if (id >= kCmdFirstFrequent && id <= kCmdLastFrequent) {
    const std::string name = settings::GetCommonFormulaName(id - kCmdFirstFrequent);
    if (name.empty()) return 0;
    std::unique_ptr<CTechAnalysisObj> object = CTechAnalysisObj::CreateByName(name.c_str(), false);
    if (object == nullptr || !object->SetFormula(name, 1)) return 0;
    DropItem item;
    item.kind = kDropFormula;
    item.formula = object->GetExpression();
    item.source = view != nullptr ? static_cast<const void*>(view->ViewWindow()) : nullptr;
    OnViewNotify(kDropFromMenu, reinterpret_cast<std::intptr_t>(&item));
    return 0;
  }
  switch (id) {
    case kCmdExRightsForward:
    case kCmdExRightsBackward:
    case kCmdExRightsNone:
      // The main window has set the adjustment in the configuration: the page takes it over and
      // loads its bars again, adjusted (or not) from the raw bars.
      if (SyncExRightsOptions()) {
        SetPeriod(-1, GetStockRecord(), view, true);
        RequestData();
        InvalidatePage();
      }
      return 1;
    case kCmdDataWindow:
      if (!(DataEditWindow() && DataEditWindow()(*this))) {
        platform::MessageBox(view != nullptr ? view->ViewWindow() : nullptr, "「修改数据」暂不可用");
      }
      return 1;
    case kCmdToggleMainShown:
      if (m_pMainPane != nullptr && m_pMainPane->MainChart() != nullptr) {
        m_pMainPane->MainChart()->SetShown(!m_pMainPane->MainChart()->IsShown());
        m_pMainPane->Invalidate(view);
      }
      return 1;
    case kCmdReplayForward:
    case kCmdReplayBack:
      if (GetSelection() != nullptr) HideCursor();
      for (const auto& owned : m_panes) {
        if (auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get())) pane->StepReplay(id == kCmdReplayForward ? 1 : -1);
      }
      return OfferToPanes(id, data);
    case kCmdEditColour: {
      CDrawTechKLine* pane = CurrentPane();
      if (pane == nullptr || !pane->IsVisible() || pane->MainChart() == nullptr || data == nullptr) return 0;
      *static_cast<CTechAnalysisObj**>(data) = pane->MainChart();
      return 1;
    }
    case kCmdPeriodStatistics:
      if (view != nullptr && view->ViewWindow() != nullptr) {
        platform::SendMessage(view->ViewWindow()->Handle(), platform::kMsgCommand, static_cast<platform::WParam>(id),
                              reinterpret_cast<platform::LParam>(this));
      }
      return 1;
    case kCmdDeletePane: {
      CDrawTechKLine* pane = nullptr;
      for (const auto& owned : m_panes) {
        if (owned.get() != m_pMainPane && owned->IsActive()) pane = dynamic_cast<CDrawTechKLine*>(owned.get());
        if (pane != nullptr) break;
      }
      if (pane == nullptr) pane = m_pRightClickedPane != nullptr ? m_pRightClickedPane : PaneAtContextPoint();
      if (pane != nullptr && DeletePane(static_cast<std::int32_t>(pane->GetId()), 0) != 0) RefreshPanes();
      return 1;
    }
    case kCmdAbsoluteAxis:
    case kCmdPercentAxis:
    case kCmdRatioAxis:
    case kCmdQuarterAxis:
    case kCmdLogAxis:
    case kCmdGoldenAxis:
    case kCmdFlipAxis:
      return OnAxisCommand(id);
    case kCmdReciprocal:
      ToggleReciprocal();
      return 0;
    case kCmdQuickFormula: {
      CDrawTechKLine* pane = CurrentPane();
      if (pane != nullptr && pane->OnFigureCommand(id) != 0) return 1;
      RecalcLayout(m_rect, view, 0);
      return 0;
    }
    case kCmdTitleSelectOff:
    case kCmdTitleSelectOn:
      if (settings::CSysConfig* config = settings::GetSysConfig()) {
        if (id == kCmdTitleSelectOn) {
          config->SetFlags(kOptionTitleSelect, 0);
        } else {
          config->ClearFlags(kOptionTitleSelect, 0);
        }
      }
      for (const auto& owned : m_panes) {
        auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
        if (pane != nullptr && pane->IsActive() && pane->Painter() != nullptr) pane->Painter()->ClearHighlight();
      }
      return 1;
    case kCmdDuplicatePane: {
      CDrawTechKLine* pane = PaneAtContextPoint();
      if (pane == nullptr || pane->MainChart() == nullptr) return 0;
      DuplicatePane(*pane, static_cast<int>(pane->GetId()));
      return 1;
    }
    case kCmdShiftLeft:
    case kCmdShiftRight:
      ShiftByQuarter(id == kCmdShiftRight);
      return 1;
    case kCmdBarModePlain:
    case kCmdBarModeTrend:
      m_nBarMode = id;
      for (const auto& series : m_klineData) Recalculate(series.get(), view, true, nullptr);
      InvalidatePage();
      return 0;
    case kCmdDeleteSignals: {
      std::vector<std::int32_t> ids;
      for (const CDrawTechKLine* pane : SignalPanes()) ids.push_back(static_cast<std::int32_t>(pane->GetId()));
      for (std::int32_t each : ids) DeletePane(each, 0);
      DeletePane(-2, 0);
      return 1;
    }
    case kCmdToggleIndicators:
      ToggleIndicatorPanes();
      return 0;
    case kCmdSignalMarksA:
    case kCmdSignalMarksB: {
      auto* menu = static_cast<QMenu*>(data);
      if (menu == nullptr || m_pMainPane == nullptr) return 0;
      for (CDrawTechKLine* figure : m_pMainPane->GroupFigures()) {
        const CTechAnalysisObj* chart = figure != nullptr ? figure->MainChart() : nullptr;
        if (chart == nullptr || chart->GetExpression() == nullptr) continue;
        for (const SignalStyleEntry& entry : kSignalStyleMenu) {
          if (chart->Formula().name != entry.formula) continue;
          if (QAction* action = platform::FindCommandAction(*menu, static_cast<std::uint32_t>(entry.command))) {
            action->setCheckable(true);
            action->setChecked(true);
          }
        }
      }
      return 0;
    }
    case kCmdZoomIn:
    case kCmdZoomOut:
      OnKeyDown(id == kCmdZoomIn ? kKeyUp : kKeyDown, 0, view);
      return 1;
    case kCostPaneObject:
      // The cost-distribution picture was chosen beside the page; the page switches the option
      // that shows it once the command is over, and the picture then takes the page's.
      FeedCostPaneLater();
      return 1;
    default:
      return OfferToPanes(id, data);
  }
}

int CCutTechAnalysis::OfferToPanes(int id, void* data) {
  (void)data;
  bool anyActive = false;
  for (const auto& owned : m_panes) anyActive = anyActive || owned->IsActive();
  if (!anyActive) {
    for (const auto& owned : m_panes) {
      auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
      if (pane != nullptr && pane->IsVisible() && pane->OnFigureCommand(id) != 0) return 1;
    }
  }
  CDrawTechKLine* current = CurrentPane();
  return current != nullptr && current->IsVisible() ? current->OnFigureCommand(id) : 0;
}

int CCutTechAnalysis::OnAxisCommand(int id) {
  const CDragObjManager* mainGroup = GetGroupOf(m_pMainPane);
  // Off every area (the menu key, or the time axis) the page's scale is the price area's.
  const CDrawTechKLine* pointedPane = PaneAtContextPoint();
  const CDragObjManager* pointed = pointedPane != nullptr ? GetGroupOf(pointedPane) : mainGroup;
  if (id == kCmdAbsoluteAxis || id == kCmdPercentAxis) {
    ForEachPainter(*this, mainGroup, [](CDrawTechKLine&, CIndicatorPainterBase& painter) { painter.SetScaleKind(0); });
    ForEachPainter(*this, pointed, [id](CDrawTechKLine&, CIndicatorPainterBase& painter) {
      if (id == kCmdAbsoluteAxis) {
        painter.SetState(kStateAbsoluteAxis);
      } else {
        painter.ClearState(kStateAbsoluteAxis);
      }
    });
  } else if (id == kCmdFlipAxis) {
    ForEachPainter(*this, pointed, [](CDrawTechKLine& pane, CIndicatorPainterBase& painter) {
      const bool reversed = (painter.State() & kStateReversedAxis) == 0;
      if (reversed) {
        painter.SetState(kStateReversedAxis);
      } else {
        painter.ClearState(kStateReversedAxis);
      }
      pane.SetAxisUpsideDown(reversed);
    });
    InvalidatePage();
    return 1;
  } else {
    const int kind = AxisKindOf(id);
    ForEachPainter(*this, mainGroup, [kind](CDrawTechKLine&, CIndicatorPainterBase& painter) {
      painter.SetState(kStateAbsoluteAxis);
      painter.SetScaleKind(kind);
    });
  }
  RecalcLayout(m_rect, OwnView(), 0);
  // The page's percent limits follow the axis of the price area.
  CalcPercentRange();
  InvalidatePage();
  return 0;
}

void CCutTechAnalysis::ShiftByQuarter(bool right) {
  const CDrawTechKLine* own = m_pData != nullptr && m_pData->Figure() != nullptr ? m_pData->Figure() : m_pMainPane;
  if (own == nullptr) return;
  const int quarter = own->GetVisibleCount() / 4;
  views::CZQView* view = OwnView();
  // The panes pan together: every target is taken from the windows before any pane moves, and
  // kept on the pane's bars.
  std::vector<std::pair<CDrawTechKLine*, int>> targets;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || pane->GetTotalCount() <= 0) continue;
    const int target = right ? pane->GetStartIndex() + pane->GetVisibleCount() + quarter : pane->GetStartIndex() - quarter;
    targets.emplace_back(pane, std::clamp(target, 0, pane->GetTotalCount() - 1));
  }
  for (const auto& [pane, target] : targets) pane->SetCurrentBar(target, view, nullptr);
  InvalidatePage();
}

int CCutTechAnalysis::DuplicatePane(const CDrawTechKLine& pane, int code) {
  DropItem item;
  item.kind = kDropFormulaNewPane;
  item.formula = pane.MainChart() != nullptr ? pane.MainChart()->GetExpression() : nullptr;
  if (item.formula == nullptr) item.formula = static_cast<formula::CExpression*>(settings::FindFormula("VOL", 1));
  if (item.formula == nullptr) return 0;
  views::CZQView* view = OwnView();
  item.source = view != nullptr ? static_cast<const void*>(view->ViewWindow()) : nullptr;
  OnViewNotify(code, reinterpret_cast<std::intptr_t>(&item));
  return 1;
}

std::vector<CDrawTechKLine*> CCutTechAnalysis::SignalPanes() const {
  std::vector<CDrawTechKLine*> panes;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane != nullptr && pane->MainChart() != nullptr && pane->MainChart()->HasFormulaKind(kFormulaKindSignals)) {
      panes.push_back(pane);
    }
  }
  return panes;
}

std::vector<CDrawTechKLine*> CCutTechAnalysis::FirstAreaIndicatorPanes() const {
  std::vector<CDrawTechKLine*> panes;
  const CDragObjManager* first = GetFirstGroup();
  if (first == nullptr) return panes;
  // The net value of an instrument that is no fund has no value to show: it stays hidden.
  const foundation::CStockRecord* stock = GetStockRecord();
  const bool fund = stock != nullptr && IsFundInstrument(stock->Code().marketType);
  for (std::uint32_t id : first->MemberIds()) {
    if (id == kPaneNetValue && !fund) continue;
    CDrawTechKLine* pane = FindPane(id);
    if (pane != nullptr && pane->MainChart() != nullptr && pane->MainChart()->HasFormulaKind(kFormulaKindIndicator)) {
      panes.push_back(pane);
    }
  }
  return panes;
}

void CCutTechAnalysis::ToggleIndicatorPanes() {
  if (GetFirstGroup() == nullptr) return;
  const std::vector<CDrawTechKLine*> indicators = FirstAreaIndicatorPanes();
  const bool anyShown = std::any_of(indicators.begin(), indicators.end(), [](const CDrawTechKLine* pane) { return pane->IsVisible(); });
  for (CDrawTechKLine* pane : indicators) pane->SetVisible(!anyShown, OwnView());
  InvalidatePage();
}

void CCutTechAnalysis::ToggleReciprocal() {
  m_bInversePrice = m_bInversePrice != 0 ? 0 : 1;
  views::CZQView* view = OwnView();
  for (const auto& series : m_klineData) {
    if (series == nullptr) continue;
    series->InvertPrices(m_nPriceUnit);
    if (series.get() == m_pData) PrepareSourceForBars();
    Recalculate(series.get(), view, false, nullptr);
  }
  m_oldRect = m_rect;
  if (view != nullptr) view->RedrawRect(m_oldRect);
  RecalcLayout(m_rect, view, 0);
}

}  // namespace charts
