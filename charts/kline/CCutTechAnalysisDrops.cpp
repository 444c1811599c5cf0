// The K-line page's drops and overlays: the view's service codes, formulas dropped from the formula
// lists or forwarded by the page's own view (a new pane, drawn over a pane, or in its place), the
// target under the cursor while an item is dragged over the page, and instruments overlaid on the
// page with their own series, pane and bar request.

#include <QtGui/QCursor>
#include <algorithm>

#include "charts/kline/CCutTechAnalysis.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "formula/compiler/CExpression.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/ItemDrag.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr std::uint32_t kAbsoluteAxisState = 0x2000000;
constexpr std::uint32_t kDrawnOverMain = 8;
constexpr std::uint32_t kNoTargetStyle = 16;
// Formula kinds that go to the price area: colour bars, trading systems, screening conditions.
constexpr std::uint8_t kMainAreaKinds = 8 | 4 | 2;
constexpr std::uint8_t kDividerState = 1;
constexpr int kStepKeyUp = 38;
constexpr int kStepKeyDown = 40;
// The bands at the top and bottom of the view that insert above or below every area.
constexpr int kTopBand = 19;
constexpr int kBottomBand = 24;
// An overlay's request asks for at least this many bars when it would ask for fewer than 30.
constexpr std::uint16_t kFewestOverlayBars = 30;
constexpr std::uint16_t kOverlayBars = 80;
constexpr std::size_t kRequestBodyOffset = 20;
// The drawing kinds a formula laid over a pane may take, in the order they are offered.
constexpr int kOverlayDrawingKinds[] = {4, 5, 7, 8};

bool ShowsFormula(const CDrawTechKLine* pane, const formula::CExpression* expression) {
  const CTechAnalysisObj* chart = pane != nullptr ? pane->MainChart() : nullptr;
  if (chart == nullptr || expression == nullptr) return false;
  return chart->GetExpression() == expression || (!expression->GetName().empty() && chart->Formula().name == expression->GetName());
}

}  // namespace

// --- Series look-ups ---

CKLineData* CCutTechAnalysis::FindSeriesByCode(const foundation::StockCode& code) const {
  for (const auto& series : m_klineData) {
    if (series != nullptr && series->Code() == code) return series.get();
  }
  return nullptr;
}

bool CCutTechAnalysis::IsOverlaid(const foundation::CStockRecord& stock) const { return FindSeriesByCode(stock.Code()) != nullptr; }

bool CCutTechAnalysis::IsSeriesNumberUsed(int number) const {
  for (std::size_t i = 1; i < m_klineData.size(); ++i) {
    if (m_klineData[i]->IsSeries(static_cast<std::int16_t>(number))) return true;
  }
  return false;
}

// --- The view's notifications ---

int CCutTechAnalysis::OnViewNotify(int code, std::intptr_t data) {
  views::CZQView* view = OwnView();
  switch (code) {
    case kNotifyPaneLists:
      return BuildPaneSet(false, reinterpret_cast<std::vector<PaneDefinition>*>(data));
    case kNotifyIndicatorNames: {
      auto* out = reinterpret_cast<std::string*>(data);
      return out != nullptr && GetIndicatorNames(*out) ? 1 : 0;
    }
    case kNotifyBarsAgain:
      if (m_pData != nullptr) {
        const std::vector<marketdata::DayRecord> bars(m_pData->Bars().begin(), m_pData->Bars().end());
        TakeBars(*m_pData, bars);
      }
      InvalidatePage();
      return 0;
    case kNotifyToolbarStep:
      if (data == 2 || data == 3) OnKeyDown(data == 2 ? kStepKeyDown : kStepKeyUp, 0, view);
      return 0;
    case kNotifyMainFigureDrop:
      // The price figure takes no drops of its own.
      return 0;
    default:
      break;
  }
  const auto* item = reinterpret_cast<const DropItem*>(data);
  if (item == nullptr) return 0;
  if (item->kind == kDropFormula || item->kind == kDropFormulaNewPane) return DropFormula(code, *item);
  if (item->kind != kDropPane && item->kind != kDropOverlayFormula && item->kind != kDropReplaceFormula &&
      item->kind != kDropInstrument) {
    return 0;
  }
  // Forwarded items are taken only from the page's own view.
  const void* window = view != nullptr ? static_cast<const void*>(view->ViewWindow()) : nullptr;
  if (!item->IsFromWindow(window)) return 0;
  std::int32_t target = kDropNone;
  if (code == kDropAtCursor) {
    target = TrackDropTarget(false, kDropNone);
  } else if (code >= 0 && FindPane(static_cast<std::uint32_t>(code)) != nullptr) {
    target = code;
  } else if (const CDrawTechKLine* current = CurrentPane()) {
    target = static_cast<std::int32_t>(current->GetId());
  }
  return DropOnTarget(target, item->kind, *item);
}

int CCutTechAnalysis::DropFormula(int code, const DropItem& item) {
  formula::CExpression* expression = item.formula;
  if (expression == nullptr) return 0;
  const std::uint8_t kind = expression->GetKindByte();
  const bool overMain = kind == 1 && expression->TestStyle(kDrawnOverMain) != 0;
  const bool ctrl = IsCtrlHeld();
  std::int32_t target = kDropNone;
  int dropKind = item.kind;
  if ((kind & kMainAreaKinds) != 0 || overMain) {
    target = static_cast<std::int32_t>(kPaneKLine);
    const CDragObjManager* first = GetFirstGroup();
    if (first != nullptr && first->MemberIds().size() >= 2) {
      CDrawTechKLine* found = nullptr;
      for (std::uint32_t id : first->MemberIds()) {
        CDrawTechKLine* pane = FindPane(id);
        const CTechAnalysisObj* chart = pane != nullptr ? pane->MainChart() : nullptr;
        if (chart == nullptr || pane == m_pMainPane) continue;
        const bool sameSort = overMain ? ShowsFormula(pane, expression) : (chart->Formula().Kind() & kind) != 0;
        if (sameSort) {
          found = pane;
          break;
        }
      }
      if (found != nullptr && ShowsFormula(found, expression)) {
        // Dropping a formula that is shown already takes it away again.
        if (m_nPageMode == 1 || code == kDropKeepShown || code == kDropFormulaPane) return 0;
        DeletePane(static_cast<std::int32_t>(found->GetId()), 0);
        RefreshPanes();
        return 0;
      }
      if (found != nullptr) {
        return DropOnTarget(static_cast<std::int32_t>(found->GetId()), ctrl ? kDropOverlayFormula : kDropReplaceFormula, item);
      }
    }
  } else if (code == kDropAtCursor) {
    target = TrackDropTarget(false, kDropNone);
  } else if (!(m_paneAreas.size() == 1 && expression->TestStyle(kNoTargetStyle) != 0)) {
    if (CDrawTechKLine* current = CurrentPane()) {
      CDrawTechKLine* chosen = current;
      if (code == kDropFormulaPane) {
        chosen = nullptr;
        for (const auto& owned : m_panes) {
          auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
          if (ShowsFormula(pane, expression)) {
            chosen = pane;
            break;
          }
        }
      } else if (code != kDropActivePane && GetGroupOf(current) == GetGroupOf(m_pMainPane)) {
        const CDragObjManager* last = GetLastGroup();
        if (auto* lastFirst = last != nullptr ? dynamic_cast<CDrawTechKLine*>(last->GetFirstObject()) : nullptr) chosen = lastFirst;
      }
      if (chosen != nullptr) target = static_cast<std::int32_t>(chosen->GetId());
    }
  }
  if (ctrl || item.kind == kDropFormulaNewPane) target = kDropNone;
  if (target == kDropNone) {
    AddFormulaPane(expression->GetName(), expression, true);
    return 0;
  }
  if (code == kDropActivePane) {
    dropKind = kDropOverlayFormula;
  } else if (target != static_cast<std::int32_t>(kPaneKLine)) {
    dropKind = kDropReplaceFormula;
  }
  return DropOnTarget(target, dropKind, item);
}

CDrawTechKLine* CCutTechAnalysis::AddFormulaPane(const std::string& name, formula::CExpression* formula, bool activate) {
  CDrawTechKLine* pane = AddPane({name, m_pData, 0, true, true, false, formula});
  if (pane == nullptr) return nullptr;
  HandBarsToPanes();
  views::CZQView* view = OwnView();
  if (m_pMainPane != nullptr) pane->SetStartIndex(view, m_pMainPane->GetStartIndex(), false);
  if (activate) ActivatePane(pane);
  RecalcLayout(m_rect, view, 0);
  InvalidatePage();
  return pane;
}

bool CCutTechAnalysis::ReplacePaneFormula(CDrawTechKLine* onto, formula::CExpression* expression, views::CZQView* view) {
  if (onto == nullptr || expression == nullptr) return false;
  std::unique_ptr<CTechAnalysisObj> chart = CTechAnalysisObj::CreateByName(nullptr, false);
  if (chart == nullptr) return false;
  chart->SetFigure(onto);
  if (!chart->SetFormulaFromExpression(expression)) return false;
  // The pane is saved under the formula it now shows, and takes the units and decimals of that
  // name (volumes whole) before the kind applies them.
  onto->SetName(expression->GetName().c_str());
  onto->SetFormulaName(expression->GetName());
  ApplyMainChartKind(std::move(chart), view, onto);
  RefreshPanes();
  return true;
}

int CCutTechAnalysis::DropOnTarget(std::int32_t target, int kind, const DropItem& item) {
  if (target < 0) return 0;
  views::CZQView* view = OwnView();
  if (kind == kDropInstrument) {
    OverlayRequest request;
    request.stock = item.stock;
    request.target = target;
    AddOverlay(request);
    return 0;
  }
  CDrawTechKLine* onto = FindPane(static_cast<std::uint32_t>(target));
  // Dividers and other objects take no formula.
  if (onto == nullptr || onto->HasState(kDividerState)) return 0;
  if (kind == kDropReplaceFormula) {
    ReplacePaneFormula(onto, item.formula, view);
    return 0;
  }
  if (onto->Name().find("MIKE") != std::string::npos) return 0;
  // An overlaid formula is named after its formula, so that a saved page brings it back.
  const std::string name = item.formula != nullptr ? item.formula->GetName() : std::string();
  CDrawTechKLine* added =
      AddPane({name, m_pData, 0, true, true, false, kind == kDropPane ? nullptr : item.formula});
  if (added == nullptr) return 0;
  // A formula laid over a pane draws in the first drawing kind the pane's painter takes for it.
  if ((kind == kDropFormula || kind == kDropOverlayFormula) && onto->Painter() != nullptr && added->Painter() != nullptr) {
    for (int drawing : kOverlayDrawingKinds) {
      if (onto->Painter()->AcceptsDrawingKind(drawing, name)) {
        added->Painter()->SetScaleKind(drawing);
        break;
      }
    }
  }
  // The panes of the first area show a percent axis together.
  if (const CDragObjManager* first = GetFirstGroup()) {
    for (std::uint32_t id : first->MemberIds()) {
      const CDrawTechKLine* pane = FindPane(id);
      if (pane == nullptr || pane == added || pane->Painter() == nullptr) continue;
      if ((pane->Painter()->State() & kAbsoluteAxisState) == 0 && added->Painter() != nullptr) {
        added->Painter()->ClearState(kAbsoluteAxisState);
      }
      break;
    }
  }
  HandBarsToPanes();
  added->SetStartIndex(view, onto->GetStartIndex(), false);
  InvalidatePage();
  MovePane(static_cast<std::int32_t>(added->GetId()), target, false);
  if (m_nPageMode == 1) BuildDerivedMainData();
  RefreshPanes();
  return 0;
}

// --- The drop target ---

std::int32_t CCutTechAnalysis::TrackDropTarget(bool show, std::int32_t last) {
  views::CZQView* view = OwnView();
  platform::Window* window = view != nullptr ? view->ViewWindow() : nullptr;
  if (window == nullptr) return kDropNone;
  // While an item is dragged the drag's own point counts: the cursor may not have been moved yet.
  QPoint point = window->mapFromGlobal(platform::ItemDrag::Active() ? platform::ItemDrag::Point() : QCursor::pos());
  QRect client = window->rect();
  view->DeviceToLogical(point);
  view->DeviceToLogicalRect(client);
  std::int32_t result = kDropNone;
  if (client.contains(point)) {
    if (point.y() < client.top() + kTopBand) {
      result = kDropTop;
    } else if (point.y() > client.bottom() - kBottomBand) {
      result = kDropBottom;
    } else {
      for (CDrawHorzSplitter* divider : m_dividers) {
        if (divider->GetObjectRect().contains(point)) {
          result = static_cast<std::int32_t>(divider->GetId());
          break;
        }
      }
      for (const auto& group : m_paneAreas) {
        if (result != kDropNone) break;
        const CZQBase* first = group->GetFirstObject();
        if (first != nullptr && first->IsVisible() && first->GetObjectRect().contains(point)) {
          result = static_cast<std::int32_t>(first->GetId());
          break;
        }
      }
    }
  }
  // The outline of the target is drawn over the view's picture (DrawDirect): the view repaints
  // when it moves.
  const std::int32_t before = m_dropOutline;
  if (!show || result != last) m_dropOutline = kDropNone;
  if (show && result >= 0) m_dropOutline = result;
  if (m_dropOutline != before) window->update();
  return result;
}

// --- Overlaid instruments ---

int CCutTechAnalysis::AddOverlay(const OverlayRequest& request) {
  if (request.name.empty() || request.stock == nullptr || m_pData == nullptr) return -1;
  const foundation::StockCode code = request.stock->Code();
  const bool reference = !m_referenceCode.IsNull() && code == m_referenceCode;
  views::CZQView* view = OwnView();
  if (request.mode != 1) {
    if (m_pData->Count() <= 0 || FindSeriesByCode(code) != nullptr) return -1;
    if (!reference) {
      const int limit = m_referenceCode.IsNull() ? kMaxPageSeries : kMaxPageSeries - 1;
      int counted = 0;
      for (const auto& series : m_klineData) {
        if (series != nullptr && (m_referenceCode.IsNull() || !(series->Code() == m_referenceCode))) ++counted;
      }
      if (counted >= limit) {
        platform::MessageBoxStyle style;
        style.icon = platform::MessageBoxIcon::Warning;
        platform::MessageBox(view != nullptr ? view->ViewWindow() : nullptr, kOverlayLimitText, style, kOverlayLimitTitle);
        return -1;
      }
    }
  }
  int number = 1;
  while (IsSeriesNumberUsed(number)) ++number;
  auto owned = std::make_unique<CKLineData>();
  owned->Init(this, static_cast<std::int16_t>(number), &code);
  owned->LoadAdjusted(m_periodBlock, m_pData);
  owned->AlignTo(m_pData);
  // Overlaid bars are drawn as K-lines.
  if (m_klineData.size() == 1) SetMainChartKind("KLINE", view);
  CKLineData* series = owned.get();
  m_klineData.push_back(std::move(owned));
  CDrawTechKLine* pane =
      AddPane({request.name, series, request.mode == 1 ? static_cast<std::uint32_t>(request.target) : 0u, true, true, false, nullptr});
  if (pane == nullptr) {
    m_klineData.pop_back();
    return -1;
  }
  if (request.mode == 1 && request.made != nullptr) *request.made = pane;
  pane->AddStyle(kOverlayPaneStyle);
  // The overlay is told by its own instrument's name, and drawn with the page's panes.
  if (const foundation::CStockRecord* known = marketdata::FindStock(&code, false)) pane->SetStockRecord(known);
  if (view != nullptr) view->AddObject(pane);
  pane->SetPriceUnit(std::max(1, marketdata::GetPriceUnitOfCode(&code)), marketdata::GetCodeDecimals(&code), false);
  if (CTechAnalysisObj* chart = pane->MainChart()) chart->SetBarColorItem(number);
  series->SetFigure(pane);
  const std::span<const marketdata::DayRecord> bars = series->Bars();
  if (!bars.empty()) {
    BarDataUpdate update;
    update.count = static_cast<std::int32_t>(bars.size());
    update.bars = bars.data();
    pane->SetDataSource(&m_dataSource);
    pane->SetBarData(update, view, false, -1);
    if (m_cursorState == 0) pane->SetCurrentBar(update.count - 1, view, nullptr);
  }
  InvalidatePage();
  if (request.mode != 1) {
    const CDragObjManager* first = GetFirstGroup();
    CDrawTechKLine* compared = nullptr;
    for (std::uint32_t id : first != nullptr ? first->MemberIds() : std::vector<std::uint32_t>{}) {
      CDrawTechKLine* each = FindPane(id);
      if (each != nullptr && each != pane && each->Painter() != nullptr) {
        compared = each;
        break;
      }
    }
    if (compared != nullptr && (compared->Painter()->State() & kAbsoluteAxisState) != 0 && !reference) {
      platform::MessageBoxStyle style;
      style.buttons = platform::MessageBoxButtons::YesNo;
      style.icon = platform::MessageBoxIcon::Warning;
      if (platform::MessageBox(view != nullptr ? view->ViewWindow() : nullptr, kPercentAxisQuestion, style) ==
          platform::MessageBoxAnswer::Yes) {
        GetGroupOf(compared)->ClearPainterState(kAbsoluteAxisState);
        if (pane->Painter() != nullptr) pane->Painter()->ClearState(kAbsoluteAxisState);
      }
    }
    MovePane(static_cast<std::int32_t>(pane->GetId()), request.target, false);
  }
  // The overlay's bars are asked for from the start of what the page holds.
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestBuffer buffer = BuildKLineRequest(code, tag, false);
  if (buffer.size() < kRequestBodyOffset + PeriodBlock::kSize) return -1;
  const std::span<std::byte> body = std::span<std::byte>(buffer).subspan(kRequestBodyOffset, PeriodBlock::kSize);
  platform::ByteReader reader{std::span<const std::byte>(body)};
  PeriodBlock block;
  if (!block.Read(reader)) return -1;
  const std::int64_t wanted = static_cast<std::int64_t>(block.wanted) + std::max(0, block.carriedOption);
  block.wanted = static_cast<std::uint16_t>(std::clamp<std::int64_t>(wanted, 0, 0xFFFF));
  block.carriedOption = 0;
  if (block.wanted < kFewestOverlayBars) block.wanted = kOverlayBars;
  platform::ByteWriter writer(body);
  block.Write(writer);
  series->SetPending(true);
  series->PageWord() = 1;
  childframe::RequestList requests;
  requests.push_back(std::move(buffer));
  // A deferred batch outlives the caller's record: only the code table's own record is named.
  childframe::StockItemList items;
  if (const foundation::CStockRecord* known = marketdata::FindStock(&code, false)) items.push_back(known);
  childframe::SendRequestBatch(tag, requests, items, 1, this);
  return 0;
}

}  // namespace charts
