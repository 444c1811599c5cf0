// The K-line page's Enter, Delete and "/" keys and its detail-report keys, the tip of what lies
// under the mouse, the right press handed to the panes, the back-test summary of the cursor bar,
// the bar under a point, the percent-axis limits and the period and adjustment tests.

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/painter/CIndicatorPainter.h"
#include "childframe/KeyboardWizard.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/NameResolution.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/FormulaHostTable.h"
#include "views/CZQBaseView.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// Formula kinds a typed name is looked up in: colour K-lines, trading systems and screening go
// to the price area, indicators to the current pane.
constexpr std::uint8_t kTypedFormulaKinds[] = {8, 4, 2, 1};
constexpr std::uint8_t kIndicatorKind = 1;
// The command that carries out the page's signal-pane removal.
constexpr int kKeysDeleteSignals = 28750;
// The id of the cut's hover tip and its title over after-close information items.
constexpr int kKeysTipId = 30010;
constexpr const char* kKeysMarkerTitle = "盘后信息地雷";
// Hit codes of a pane's right press: the press is done, or the whole page is drawn again.
constexpr int kKeysRightDone[] = {20, 21};
constexpr int kKeysRightRedraw[] = {14, 15};
// The display options that show ex-rights adjusted bars.
// The display option that turns the adjustment on; the data source says forward or backward.
constexpr std::uint32_t kKeysAdjustOptions = 0x40000;
// The back-test summary: red text in the chart font at the plot's top-left corner.
constexpr settings::ColorRef kKeysSummaryColour = 0x0000FF;

bool KeysContain(const int (&codes)[2], int code) { return std::find(std::begin(codes), std::end(codes), code) != std::end(codes); }

TechPageServices& PageServices() {
  static TechPageServices services;
  return services;
}

}  // namespace

void InstallTechPageServices(TechPageServices services) { PageServices() = std::move(services); }
const TechPageServices& GetTechPageServices() { return PageServices(); }

// --- Enter ---

int CCutTechAnalysis::OnEnterKey(std::uint32_t flags, views::CZQView* view) {
  if (view == nullptr) return 1;
  if ((flags & childframe::kKeyModifierShift) != 0) {
    if (const platform::WindowHandle main = settings::MainWindowHandle(); main != 0) {
      platform::SendMessage(main, platform::kMsgCommand, kEnterShiftCommand, 0);
    }
    return 1;
  }
  const foundation::CStockRecord* stock = GetStockRecord();
  if ((flags & childframe::kKeyModifierCtrl) != 0) {
    // The information browser on the first item of the cursor bar's information, else on none.
    if (m_infoGroups.empty() || m_pData == nullptr || stock == nullptr) return 2;
    const foundation::InfoRecord* item = nullptr;
    const std::span<const marketdata::DayRecord> bars = m_pData->Bars();
    if (m_cursorBar >= 0 && m_cursorBar < static_cast<int>(bars.size())) {
      const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(m_cursorBar)];
      // The bar's marker word is a token of the cut's own list: 1 + the group's index.
      const std::uint32_t token = (bar.flags & kMarkerInformation) != 0 ? bar.attachment : 0;
      if (token >= 1 && token <= m_infoGroups.size() && !m_infoGroups[token - 1].items.empty()) {
        item = &m_infoGroups[token - 1].items.front();
      }
    }
    if (PageServices().infoBrowser) PageServices().infoBrowser(view, item, stock->Code());
    return 2;
  }
  // What was typed and named no instrument of the page's own look-up.
  settings::ViewRequestBlock& request = settings::CurrentRequest();
  const std::string name = request.text;
  // A typed formula is shown on the page as a dropped one would be.
  if (!name.empty()) {
    for (std::uint8_t kind : kTypedFormulaKinds) {
      auto* expression = static_cast<formula::CExpression*>(settings::FindFormula(name, kind));
      if (expression == nullptr) continue;
      DropItem item;
      item.kind = kDropFormula;
      item.formula = expression;
      item.source = view->ViewWindow();
      OnViewNotify(0, reinterpret_cast<std::intptr_t>(&item));
      request.text.clear();
      InvalidatePage();
      return 1;
    }
  }
  // A main-chart kind by its name ("KLINE", "CLOSE", ...) is drawn by the price pane.
  if (!name.empty() && CTechAnalysisObj::CreateByName(name.c_str(), true) != nullptr) {
    SetMainChartKind(name, view);
    request.text.clear();
    return 1;
  }
  // Enter on a day bar with nothing typed opens that day's intraday trend.
  const int count = GetBarCount();
  if (name.empty() && m_nPeriod >= kPeriodDay && m_nPeriod <= kPeriodCustom && count > 0) {
    if (m_cursorBar < 0 || m_cursorBar >= count || stock == nullptr) return 2;
    const std::uint32_t date = marketdata::DayOfDateKey(m_pData->Bars()[static_cast<std::size_t>(m_cursorBar)].date);
    const marketdata::CMarketTable* market = marketdata::GetMarketTable(stock->Code().marketType);
    // Today's trend is the intraday page itself: nothing opens for it.
    if (market == nullptr || static_cast<std::uint32_t>(market->Head().date) == date) return kEnterDayTrend;
    m_anchorDate = date;
    if (PageServices().dayTrend) PageServices().dayTrend(view, *stock, date);
    return kEnterDayTrend;
  }
  // A typed instrument is shown on the page.
  // (The block's code is the current instrument, not a choice.)
  const foundation::CStockRecord* chosen = nullptr;
  if (!name.empty()) {
    for (int flag : {marketdata::kFindByCode, marketdata::kFindByAbbreviation}) {
      chosen = marketdata::FindStockByText(name, 0, flag | marketdata::kFindNoDefault, false);
      if (chosen != nullptr) break;
    }
  }
  if (chosen == nullptr) return 0;
  // An index and a share are not shown in each other's place.
  if (stock != nullptr &&
      foundation::IsIndexOrOtherStock(stock->Code().marketType) != foundation::IsIndexOrOtherStock(chosen->Code().marketType)) {
    return 0;
  }
  ChangeStock(chosen);
  RequestData();
  request.text.clear();
  InvalidatePage();
  return 1;
}

// --- Delete and "/" ---

int CCutTechAnalysis::OnDeleteKey() {
  if (m_pData == nullptr || HasOverlays()) {
    // The index form keeps its index.
    if (m_bIndexVariant != 0) return 1;
    RemoveOverlayPanes();
  }
  OnCommand(kKeysDeleteSignals, nullptr);
  RefreshPanes();
  return 1;
}

int CCutTechAnalysis::OnSlashKey(views::CZQView* view) {
  // The selected pane below the price area, else the first one shown there.
  CDrawTechKLine* pane = nullptr;
  for (const auto& owned : m_panes) {
    auto* each = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (each == nullptr || !each->IsVisible() || each->IsGroupFollower() || IsInFirstGroup(each)) continue;
    if (each->IsActive()) {
      pane = each;
      break;
    }
    if (pane == nullptr) pane = each;
  }
  const CTechAnalysisObj* chart = pane != nullptr ? pane->MainChart() : nullptr;
  const formula::CFormulaNameMap* published = formula::GetPublishedMap(0);
  if (chart == nullptr || chart->IsPriceChart() || published == nullptr) return 0;
  // The published indicators in their order, each under its kind's key character.
  const char key = formula::KindToChar(kIndicatorKind);
  std::vector<std::string> names;
  for (const formula::CFormulaNameMap::Entry& entry : published->Ordered()) {
    if (entry.key.size() > 1 && entry.key.front() == key) names.push_back(entry.key.substr(1));
  }
  if (names.empty()) return 0;
  const std::string own = formula::NormaliseFormulaName(chart->Formula().name);
  auto at = std::find(names.begin(), names.end(), own);
  // The one before, the last for the first (and for a formula the list does not hold).
  const std::string& previous = at == names.end() || at == names.begin() ? names.back() : *(at - 1);
  auto* expression = static_cast<formula::CExpression*>(settings::FindFormula(previous, kIndicatorKind));
  if (expression == nullptr || previous == own) return 0;
  if (!ReplacePaneFormula(pane, expression, view)) return 0;
  HandBarsToPanes();
  InvalidatePage();
  return 1;
}

// --- F1 and F2 ---

int CCutTechAnalysis::OnDetailReportKey(views::CZQView* view) {
  const foundation::CStockRecord* stock = GetStockRecord();
  if (view != nullptr && stock != nullptr && m_pData != nullptr && PageServices().detailReport) {
    PageServices().detailReport(view, *stock, m_pData->Bars());
  }
  return 1;
}

// --- The tip under the mouse ---

int CCutTechAnalysis::OnMouseOverMarker(std::uint32_t, QPoint point, views::CZQView* view) {
  if (view == nullptr || IsDraggingRange() || m_drag.id != 0) return 0;
  ChartTipInfo tip;
  if (GetCursorArea().contains(point)) {
    for (const auto& owned : m_panes) {
      auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
      if (pane == nullptr || !pane->IsVisible() || pane->IsGroupFollower() || !pane->GetObjectRect().contains(point)) continue;
      if (pane->FillTip(&tip, point) == 0) tip = ChartTipInfo();
      break;
    }
  }
  const bool shown = !m_hoverTip.valueText.empty();
  if (tip.valueText.empty()) {
    // What showed goes when the mouse leaves it.
    m_hoverTip = ChartTipInfo();
    if (shown) view->ShowChartTip(kKeysTipId, {}, {}, {});
    return 0;
  }
  // Information items carry no title of their own.
  if (tip.title.empty()) tip.title = kKeysMarkerTitle;
  m_hoverTip = tip;
  // The tip follows the mouse (shown again, it moves there). It shows the text only: the bar's
  // date is in its lines already.
  return view->ShowChartTip(kKeysTipId, m_hoverTip.title, {}, m_hoverTip.valueText) != 0 ? 1 : 0;
}

// --- The right press ---

int CCutTechAnalysis::OnRButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (m_drag.id != 0) {
    EndPaneDrag(x, y, true);
    return 1;
  }
  if (IsDraggingRange()) return 1;
  m_pRightClickedPane = nullptr;
  ClearPaneTips();
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || !pane->IsVisible() || pane->IsGroupFollower() || !pane->GetObjectRect().contains(x, y)) continue;
    // The pane becomes the one the menu and its commands act on.
    m_pRightClickedPane = pane;
    m_chosenPaneId = pane->GetId();
    // Only a press on the plot reaches the pane (it selects a line or a study there); its title,
    // scale and the period band open their menus with the release.
    if (!pane->GetPainterRect().contains(x, y)) return 0;
    const int code = pane->OnRButtonDown(flags, x, y, view);
    if (code == 0) return 0;
    if (KeysContain(kKeysRightDone, code)) return 1;
    if (KeysContain(kKeysRightRedraw, code)) {
      InvalidatePage();
    } else if (view != nullptr) {
      view->InvalidateObject(pane);
    }
    return 1;
  }
  return 0;
}

// --- The back-test summary ---

void CCutTechAnalysis::SetBackTestResults(std::vector<BackTestResult> results) {
  m_backTests = std::move(results);
  RefreshBackTestSummary(OwnView());
}

std::string CCutTechAnalysis::BackTestSummaryText() const {
  if (m_pData == nullptr || m_backTests.empty()) return {};
  const std::span<const marketdata::DayRecord> bars = m_pData->Bars();
  if (m_cursorBar < 0 || m_cursorBar >= static_cast<int>(bars.size())) return {};
  const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(m_cursorBar)];
  if ((bar.flags & kBarTradeSignals) == 0) return {};
  const auto found = std::find_if(m_backTests.begin(), m_backTests.end(),
                                  [&bar](const BackTestResult& result) { return result.date == bar.date; });
  if (found == m_backTests.end() || found->mode != 1.0f) return {};
  char text[160];
  std::snprintf(text, sizeof text, "总资金:%.2f,盈利:%.2f,手数:%.0f,手续费:%.2f", static_cast<double>(found->funds),
                static_cast<double>(found->profit), static_cast<double>(found->lots), static_cast<double>(found->fee));
  return text;
}

QRect CCutTechAnalysis::BackTestTextRect(const std::string& text) const {
  if (m_pMainPane == nullptr || text.empty()) return {};
  const QRect plot = m_pMainPane->GetPainterRect();
  const QFontMetrics metrics(CIndicatorPainter::LegendFont());
  const QRect measured = metrics.boundingRect(QRect(0, 0, plot.width(), plot.height()), Qt::TextWordWrap,
                                              QString::fromStdString(text));
  return QRect(plot.topLeft() + QPoint(1, 1), measured.size() + QSize(2, 2)) & plot;
}

void CCutTechAnalysis::RefreshBackTestSummary(views::CZQView* view) {
  const QRect next = BackTestTextRect(BackTestSummaryText());
  if (view == nullptr || (next.isEmpty() && m_backTestRect.isEmpty())) return;
  // The old summary comes back from the back buffer; the new one is drawn over it.
  for (QRect rect : {m_backTestRect, next}) {
    if (rect.isEmpty()) continue;
    view->LogicalToDeviceRect(rect);
    view->RestoreFromBitmap(rect.adjusted(-1, -1, 1, 1));
  }
  m_backTestRect = next;
}

void CCutTechAnalysis::DrawBackTestSummary(CChartDC& dc) {
  const std::string text = BackTestSummaryText();
  m_backTestRect = BackTestTextRect(text);
  QPainter* painter = dc.Painter();
  if (painter == nullptr || m_backTestRect.isEmpty()) return;
  painter->save();
  painter->setFont(CIndicatorPainter::LegendFont());
  dc.SetTextColor(kKeysSummaryColour);
  dc.DrawText(m_backTestRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(text));
  painter->restore();
}

// --- The bar under a point ---

int CCutTechAnalysis::GetBarInfo(int x, int y, TechBarInfo& out) {
  const foundation::CStockRecord* stock = GetStockRecord();
  if (x <= 0 || y <= 0 || m_pData == nullptr || stock == nullptr) return 0;
  CDrawTechKLine* pane = nullptr;
  for (const auto& owned : m_panes) {
    auto* each = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (each != nullptr && each->IsVisible() && !each->IsGroupFollower() && each->GetObjectRect().contains(x, y)) {
      pane = each;
      break;
    }
  }
  if (pane == nullptr) return 0;
  const int index = pane->BarFromPoint(x, y, 1);
  const std::span<const marketdata::DayRecord> bars = m_pData->Bars();
  if (index < 0 || index >= static_cast<int>(bars.size())) return 0;
  out = TechBarInfo();
  out.index = index;
  out.bar = bars[static_cast<std::size_t>(index)];
  out.code = stock->Code();
  out.name = stock->Name();
  out.pinyin = stock->GetSecondName();
  // The value under the point on the pane's own scale (in price units on the price pane).
  const QRect area = pane->GetPainterRect();
  if (area.height() > 0) {
    out.value = pane->ValueAtY(y);
    if (pane == m_pMainPane && m_nPriceUnit > 0) out.value /= m_nPriceUnit;
  }
  out.period = m_nPeriod;
  return 1;
}

int CCutTechAnalysis::GetPointInfo(std::uint32_t, int x, int y, void* record) {
  return record != nullptr ? GetBarInfo(x, y, *static_cast<TechBarInfo*>(record)) : 0;
}

CZQBase* CCutTechAnalysis::CalcValueRange() {
  CalcPercentRange();
  return this;
}

// --- Periods and adjustment ---

bool CCutTechAnalysis::IsMinutePeriod() const {
  return (m_nPeriod >= 1 && m_nPeriod <= 5) || (m_nPeriod == kPeriodCustom && m_nCustomPeriod == kCustomMinutes);
}

bool CCutTechAnalysis::IsForwardAdjusted() const {
  const settings::CSysConfig* config = settings::GetSysConfig();
  return m_nPeriod >= kPeriodDay && m_nPeriod <= kPeriodCustom && config != nullptr &&
         config->TestFlags(kKeysAdjustOptions, 0) && (DataSourceFlags() & static_cast<std::uint32_t>(marketdata::kAdjustForward)) != 0;
}

bool CCutTechAnalysis::IsBackwardAdjusted() const {
  const settings::CSysConfig* config = settings::GetSysConfig();
  return m_nPeriod >= kPeriodDay && m_nPeriod <= kPeriodCustom && config != nullptr &&
         config->TestFlags(kKeysAdjustOptions, 0) && (DataSourceFlags() & static_cast<std::uint32_t>(marketdata::kAdjustBackward)) != 0;
}

}  // namespace charts
