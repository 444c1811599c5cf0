// What the K-line figure tells about the bar under the mouse and how it answers the mouse: the
// hover tip of a bar, the marker tips and double clicks (ex-rights, screening hits, memos,
// information), the areas with their menus, the figure's commands, the bar hit test, the search
// of a bar by date and the statistics over a range of bars.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/TechAnalysisKinds.h"
#include "charts/model/ChartTipInfo.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaLine.h"
#include "marketdata/ExRightsData.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/Window.h"
#include "settings/CMainHost.h"
#include "views/CZQView.h"

namespace charts {
namespace {

KLineFigureHooks& FigureHooks() {
  static KLineFigureHooks hooks;
  return hooks;
}

// Marker strips: 16 pixels wide around the bar, at fixed heights of the drawing rectangle.
constexpr int kStripHalfWidth = 8;
constexpr int kStripHeight = 17;
constexpr int kTopStripHeight = 16;
constexpr int kMarkerSearchBars = 3;
// Menus and commands.
constexpr int kMenuRange = 26005;
constexpr int kMenuIndicator = 26006;
constexpr int kMenuPriceChart = 26009;
constexpr int kMenuScale = 26010;
constexpr int kMenuStudy = 26015;
constexpr int kMenuOverlay = 26080;
constexpr int kMenuPeriod = 26033;
constexpr int kCommandPeriod180 = 29853;
constexpr int kCommandZoomIn = 28714;
constexpr int kCommandCopyRange = 28739;
constexpr int kCommandFinance = 30019;
constexpr int kCommandInverseRate = 28734;
constexpr int kCommandDeletePane = 28722;
constexpr int kCommandUpsideDown = 28736;
constexpr int kCommandStudyProperties = 30105;
constexpr std::uint32_t kForexMarketClass = 0x8000;
constexpr std::uint32_t kOverlayStyle = 0x40000;

struct MenuItem {
  int command;
  const char* text;
};

std::vector<MenuItem> MenuItems(int menu) {
  switch (menu) {
    case kMenuRange:
      return {{28714, "放大"}, {28716, "阶段统计"}, {28739, "区间数据复制"}};
    case kMenuIndicator:
      return {{28719, "复制数据"},     {28722, "删除"},   {28720, "指标用法注释"}, {28721, "调整指标参数"},
              {28707, "修改颜色..."}, {28723, "修改指标公式"}, {28735, "快速新建公式"}};
    case kMenuPriceChart:
      return {{28724, "Ｋ线图"}, {28725, "收盘价线"}, {28726, "美国线"}, {28727, "宝塔线"},
              {28728, "压缩线"}, {28731, "圈叉线"},   {28730, "删除"},   {28719, "复制数据"}};
    case kMenuScale:
      return {{28732, "普通坐标"}, {28733, "百分比坐标"}, {28744, "等比坐标"}, {28745, "等分坐标"},
              {28746, "对数坐标"}, {28747, "黄金分割坐标"}, {28734, "反汇率"},   {28736, "坐标翻转"},
              {28740, "增加副图"}, {28722, "删除副图"}};
    case kMenuStudy:
      return {{30107, "删除"}, {30104, "全部删除"}, {30105, "属性"}};
    case kMenuOverlay:
      return {{28719, "复制数据"}, {28722, "删除叠加"}, {28724, "Ｋ线图"}, {28725, "收盘价线"},
              {28726, "美国线"},   {28727, "宝塔线"},   {28728, "压缩线"}};
    case kMenuPeriod:
      return {{30013, "分时走势\tF5"},   {30038, "TICK图(&0)"},  {29844, "1分钟图(&1)"}, {29845, "5分钟图(&5)"},
              {29846, "15分钟图(&Q)"},  {29847, "30分钟图(&3)"}, {29848, "60分钟图(&6)"}, {29853, "180分钟线"},
              {29849, "日线图(&D)"},    {29850, "周线图(&W)"},   {29851, "月线图(&M)"},  {29852, "多日图(&U)"}};
    default:
      return {};
  }
}

std::string Printf(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// "%.3f" without its trailing zeros (and without a trailing point).
std::string TrimmedNumber(double value) {
  std::string text = Printf("%.3f", value);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string PriceText(double value, int unit, int decimals) {
  return Printf("%.*f", std::clamp(decimals, 0, 6), unit != 0 ? value / unit : value);
}

std::string DateText(std::uint32_t date) {
  const std::uint32_t day = marketdata::DayOfDateKey(date);
  return Printf("%04u-%02u-%02u", day / 10000, day / 100 % 100, day % 100);
}

std::int64_t CalendarTimeOf(std::uint32_t date) {
  const std::uint32_t day = marketdata::DayOfDateKey(date);
  const QDate calendar(static_cast<int>(day / 10000), static_cast<int>(day / 100 % 100), static_cast<int>(day % 100));
  return calendar.isValid() ? QDateTime(calendar, QTime(0, 0)).toSecsSinceEpoch() : 0;
}

}  // namespace

bool CDrawTechKLine::ExRightsOfBar(const marketdata::DayRecord& bar, ExRightsMarker& out) const {
  if (m_markers.exRights) return m_markers.exRights(bar, out);
  // Without a source of its own the figure reads the store's ex-rights data of its instrument.
  const foundation::StockCode* code = GetKLineData() != nullptr    ? &GetKLineData()->Code()
                                      : GetStockRecord() != nullptr ? &GetStockRecord()->Code()
                                                                    : nullptr;
  if (code == nullptr) return false;
  std::vector<const marketdata::ExRightsItem*> items;
  marketdata::CopyExRightsRecords(code, items);
  const auto day = static_cast<std::int32_t>(marketdata::DayOfDateKey(bar.date));
  for (const marketdata::ExRightsItem* item : items) {
    if (item == nullptr || item->date != day) continue;
    out = {item->date, item->bonus, item->rights, item->rightsPrice, item->dividend};
    return true;
  }
  return false;
}

void InstallKLineFigureHooks(KLineFigureHooks hooks) { FigureHooks() = std::move(hooks); }
const KLineFigureHooks& GetKLineFigureHooks() { return FigureHooks(); }

// --- Tips ---

int CDrawTechKLine::FillTip(ChartTipInfo* tip, QPoint point) {
  if (!m_barFigure || tip == nullptr) return CZQMinuteFigure::FillTip(tip, point);
  const int bar = BarFromPoint(point.x(), point.y(), 1);
  if (bar < 0) return 0;
  if (GetMarkerTip(*tip, bar, point.x(), point.y())) return 1;
  return GetTipInfo(*tip, bar, point) ? 1 : 0;
}

bool CDrawTechKLine::GetTipInfo(ChartTipInfo& tip, int bar, QPoint point) {
  if (bar < 0) return CZQMinuteFigure::FillTip(&tip, point) != 0;
  tip = ChartTipInfo();
  if (!m_barFigure) return false;
  for (CDrawTechKLine* figure : GroupFigures()) {
    const std::span<const marketdata::DayRecord> bars = figure->FigureBars();
    CTechAnalysisObj* kind = figure->MainChart();
    if (!figure->IsBarFigure() || kind == nullptr || bar >= static_cast<int>(bars.size())) continue;
    const formula::FormulaLine* line = nullptr;
    const int hit = kind->HitTest(figure, point.x(), point.y(), figure->m_firstPoint, figure->GetEndIndex() - figure->m_firstPoint,
                                  0x4000, bar - figure->m_firstPoint, &line);
    if (hit < 0) continue;
    const marketdata::DayRecord& record = bars[static_cast<std::size_t>(bar)];
    const int decimals = figure->m_priceDecimals;
    const std::string lineFormat = Printf("%%s%%-10.%dlf  \r\n", decimals);
    const bool minuteDates = PeriodType() >= 1 && PeriodType() <= 5;
    const std::uint32_t shownDate = minuteDates ? record.date % 1000000 : record.date;
    const std::uint8_t formulaKind = kind->Formula().Kind();
    std::string text;
    if (kind->IsPriceChart() && !figure->IsWideZoom()) {
      const MainChartKind* chartKind = FindMainChartKindById(kind->GetKindId());
      tip.title = chartKind != nullptr ? std::string(chartKind->menuText) : kind->Formula().name;
      const double divisor = figure->m_priceUnit != 0 ? figure->m_priceUnit : 1;
      text += Printf("日   期:%i \r\n", static_cast<int>(shownDate));
      const std::pair<const char*, std::int32_t> prices[] = {
          {"开   盘: ", record.open}, {"最   高: ", record.high}, {"最   低: ", record.low}, {"收   盘: ", record.close}};
      for (const auto& [label, value] : prices) text += Printf(lineFormat.c_str(), label, value / divisor);
      text += Printf("%s%d  \r\n", "成交量: ", static_cast<int>(record.volume));
      text += Printf("%s%d  \r\n", "成交额(万): ", static_cast<int>(record.amount / 10));
      const double previous = bar > 0 ? bars[static_cast<std::size_t>(bar - 1)].close : 0.0;
      const double change = previous != 0 ? (record.close - previous) * 100 / previous : 0.0;
      text += Printf("%s%s  \r\n", "涨跌幅: ", Printf("%.2f", change).c_str());
      const double capital = m_markers.capital ? m_markers.capital() : 0.0;
      const std::string turnover = capital > 0 ? Printf("%.3f%%", record.volume / capital * 100) : std::string();
      text += Printf("%s%s  \r\n", "换手率: ", turnover.c_str());
      text.resize(text.size() - 2);
    } else if ((formulaKind & 4) != 0) {
      for (int i = 0; i < kind->LineCount(); ++i) {
        const formula::FormulaLine* output = kind->GetLine(i);
        if (output == nullptr || output->TestFlags(kLineDrawn) == 0 || bar >= output->GetCount()) continue;
        if (!output->GetValues()[bar].IsValid() || output->GetValues()[bar].GetValue() == 0) continue;
        text = output->GetName() == "EXITLONG" ? "多头/空头卖出" : "多头/空头买入";
      }
      tip.title = kind->Formula().name + "交易系统";
    } else if ((formulaKind & (2 | 8)) != 0) {
      const formula::CExpression* expression = kind->GetExpression();
      text = expression != nullptr ? expression->GetDescription() : std::string();
      tip.title = kind->Formula().name + ((formulaKind & 2) != 0 ? "条件选股" : "五彩K线");
    } else {
      tip.title = Printf("%s 指标", kind->Formula().name.c_str());
      const formula::CExpression* expression = kind->GetExpression();
      const bool everyLine = expression != nullptr && expression->TestStyle(kFormulaFullRecalc) != 0;
      const std::string valueFormat = Printf(everyLine ? "%%s:%%-10.%dlf \r\n" : "%%s:%%-10.%dlf ", decimals);
      if (everyLine) text += Printf("日   期:  %i \r\n", static_cast<int>(shownDate));
      for (int i = 0; i < kind->LineCount(); ++i) {
        const formula::FormulaLine* output = kind->GetLine(i);
        if (output == nullptr || bar >= output->GetCount()) continue;
        if (everyLine ? output->TestFlags(kLineDrawn) == 0 : output != line) continue;
        text += Printf(valueFormat.c_str(), output->GetName().c_str(), output->GetValues()[bar].GetValue());
      }
    }
    tip.valueText = text;
    tip.timeText = Printf("%i", static_cast<int>(record.date));
    return true;
  }
  return false;
}

bool CDrawTechKLine::BarNearStrip(int bar, std::uint32_t bits, int& found) const {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int count = static_cast<int>(bars.size());
  if (bar < 0 || bar >= count) return false;
  if ((bars[static_cast<std::size_t>(bar)].flags & bits) != 0) {
    found = bar;
    return true;
  }
  for (int i = std::max(bar - kMarkerSearchBars, 0); i < std::min(bar + kMarkerSearchBars + 1, count); ++i) {
    if ((bars[static_cast<std::size_t>(i)].flags & bits) != 0) {
      found = i;
      return true;
    }
  }
  return false;
}

bool CDrawTechKLine::GetMarkerTip(ChartTipInfo& tip, int bar, int x, int y) {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  if (m_mainChart == nullptr || !m_mainChart->IsPriceChart() || bar < 0 || bar >= static_cast<int>(bars.size())) return false;
  tip = ChartTipInfo();
  const int barX = GetBarX(bar);
  if (barX < 0 || x < barX - kStripHalfWidth || x > barX + kStripHalfWidth) return false;
  const QRect area = GetPainterRect();
  const int bottom = area.top() + area.height();
  int found = -1;
  if (y >= bottom - kStripHeight && y <= bottom && BarNearStrip(bar, kMarkerExRights | kMarkerScreening, found)) {
    const marketdata::DayRecord& record = bars[static_cast<std::size_t>(found)];
    std::int32_t date = 0;
    std::string name;
    if ((record.flags & kMarkerScreening) != 0 && m_markers.screening && m_markers.screening(record, date, name)) {
      tip.title = "选股提示";
      tip.valueText = Printf("%04d年%02d月%02d日 %s", date / 10000, date / 100 % 100, date % 100, name.c_str());
      return true;
    }
    ExRightsMarker event;
    if ((record.flags & kMarkerExRights) != 0 && ExRightsOfBar(record, event)) {
      std::string text = Printf("%04d年%02d月%02d日除权(每十股:", event.date / 10000, event.date / 100 % 100, event.date % 100);
      if (event.bonus != 0) text += "送" + TrimmedNumber(event.bonus * 10.0) + "股,";
      if (event.rights != 0) text += "配" + TrimmedNumber(event.rights * 10.0) + "股,";
      if (event.rightsPrice != 0) text += "配股价" + TrimmedNumber(event.rightsPrice) + ",";
      if (event.dividend != 0) text += "红利" + TrimmedNumber(event.dividend * 10.0) + "元";
      if (!text.empty() && text.back() == ',') text.pop_back();
      tip.title = "除权日提示";
      tip.valueText = text + ")";
      return true;
    }
    return false;
  }
  if (y >= bottom - 2 * kStripHeight && y < bottom - kStripHeight) {
    const marketdata::DayRecord& record = bars[static_cast<std::size_t>(bar)];
    if ((record.flags & kMarkerMemo) == 0 || !m_markers.memos) return false;
    std::string text;
    int number = 0;
    for (const std::string& memo : m_markers.memos(record.date)) text += Printf("%i、%s\r\n", ++number, memo.c_str());
    if (text.empty()) return false;
    tip.title = "备忘录提示";
    tip.valueText = text;
    return true;
  }
  if (y >= area.top() && y <= area.top() + kTopStripHeight && BarNearStrip(bar, kMarkerInformation, found) &&
      m_markers.information) {
    std::string text;
    int number = 0;
    for (const std::string& title : m_markers.information(bars[static_cast<std::size_t>(found)])) {
      if (!text.empty()) text += "\r\n";
      text += Printf("%i、%s", ++number, QString::fromStdString(title).trimmed().toStdString().c_str());
    }
    tip.valueText = text;
    return true;
  }
  return false;
}

// --- Mouse ---

int CDrawTechKLine::OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (!m_barFigure) return CZQMinuteFigure::OnLButtonDblClk(flags, x, y, view);
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int bar = BarFromPoint(x, y, 1);
  if (m_mainChart != nullptr && m_mainChart->IsPriceChart() && bar >= 0 && bar < static_cast<int>(bars.size())) {
    const QRect area = GetPainterRect();
    const int bottom = area.top() + area.height();
    const int barX = GetBarX(bar);
    const bool inColumn = barX >= 0 && x >= barX - kStripHalfWidth && x <= barX + kStripHalfWidth;
    int found = -1;
    const KLineFigureHooks& hooks = FigureHooks();
    if (inColumn && y >= bottom - kStripHeight && y <= bottom && BarNearStrip(bar, kMarkerExRights, found)) {
      if (hooks.pageCommand) hooks.pageCommand(this, kCommandFinance, 0);
      return 1;
    }
    if (inColumn && y >= bottom - 2 * kStripHeight && y < bottom - kStripHeight &&
        (bars[static_cast<std::size_t>(bar)].flags & kMarkerMemo) != 0) {
      if (hooks.memo) hooks.memo(this);
      return 1;
    }
    if (inColumn && y >= area.top() && y <= area.top() + kTopStripHeight && BarNearStrip(bar, kMarkerInformation, found) &&
        m_markers.information) {
      const std::vector<std::string> titles = m_markers.information(bars[static_cast<std::size_t>(found)]);
      if (!titles.empty() && hooks.informationBrowser) hooks.informationBrowser(this, titles.front());
      return 1;
    }
  }
  int action = kScrollNone;
  const int area = HitTestAreas(1, x, y, action);
  if (area == 2) return 0;
  if (area == 1) return 1;
  if (view != nullptr && view->MainObjectHasStyle(0x8000)) return OnDragScroll(flags, x, y, x, y, 7) ? 1 : 0;
  return 0;
}

int CDrawTechKLine::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (!m_barFigure) return CZQMinuteFigure::OnLButtonDown(flags, x, y, view);
  int action = kScrollNone;
  const int area = HitTestAreas(1, x, y, action);
  if (area != 0) return area == 1 ? 1 : 0;
  if (m_mainChart == nullptr || !DisplayOption(0x1000) || (view != nullptr && view->MainObjectHasStyle(0x8000))) return 0;
  const int offset = OffsetAtX(x);
  return m_mainChart->HitTest(this, x, y, m_firstPoint, GetEndIndex() - m_firstPoint, 0, offset, nullptr) >= 0 ? 1 : 0;
}

int CDrawTechKLine::OnRButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (!m_barFigure) return CZQMinuteFigure::OnRButtonDown(flags, x, y, view);
  int action = kScrollNone;
  const int area = HitTestAreas(2, x, y, action);
  if (area != 0) return area == 1 ? 1 : 0;
  if (view == nullptr) return 0;
  if (SelectedStudy() != nullptr && IsInSelection(QPoint(x, y))) return 1;
  if (m_mainChart == nullptr) return 0;
  return m_mainChart->HitTest(this, x, y, m_firstPoint, GetEndIndex() - m_firstPoint, 0, OffsetAtX(x), nullptr) >= 0 ? 1 : 0;
}

int CDrawTechKLine::OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (!m_barFigure) return CZQMinuteFigure::OnMouseMove(flags, x, y, view);
  return m_drawnCursor >= 0 && GetCursorBoxRect().contains(x, y) ? 1 : 0;
}

bool CDrawTechKLine::MenuAt(int menu, int x, int y, int button) {
  views::CZQView* view = OwnView();
  QMenu popup;
  for (const MenuItem& item : MenuItems(menu)) {
    QAction* action = popup.addAction(QString::fromUtf8(item.text));
    platform::SetCommandId(action, static_cast<std::uint32_t>(item.command));
  }
  const auto remove = [&popup](int command) {
    if (QAction* action = platform::FindCommandAction(popup, static_cast<std::uint32_t>(command))) {
      popup.removeAction(action);
      delete action;
    }
  };
  const auto check = [&popup](int command) {
    if (QAction* action = platform::FindCommandAction(popup, static_cast<std::uint32_t>(command))) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  };
  const foundation::CStockRecord* stock = GetStockRecord();
  const bool forex = stock != nullptr && (static_cast<std::uint32_t>(stock->Code().marketType) & 0xF000) == kForexMarketClass;
  if (menu == kMenuScale) {
    if (!forex) remove(kCommandInverseRate);
    if (m_mainChart != nullptr && !m_mainChart->IsPriceChart()) {
      for (int command : {28732, 28733, 28744, 28745, 28746, 28747, 28734}) remove(command);
      // The first remaining item goes with the scale kinds.
      if (!popup.actions().isEmpty()) {
        QAction* first = popup.actions().front();
        popup.removeAction(first);
        delete first;
      }
    } else {
      remove(kCommandDeletePane);
      check(m_painter != nullptr && (m_painter->State() & 0x2000000) != 0 ? 28732 : 28733);
    }
    if (m_upsideDown) check(kCommandUpsideDown);
  } else if (menu == kMenuPriceChart && m_mainChart != nullptr) {
    check(m_mainChart->GetKindId());
  } else if (menu == kMenuStudy) {
    remove(kCommandStudyProperties);
  } else if (menu == kMenuPeriod && !forex) {
    remove(kCommandPeriod180);
  }
  QPoint screen(x, y);
  if (view != nullptr && view->ViewWindow() != nullptr) screen = view->ViewWindow()->mapToGlobal(screen);
  const std::uint32_t chosen = platform::RunPopupMenu(popup, screen);
  if (chosen != 0 && menu == kMenuPeriod) {
    // The period commands are the main window's own: it changes the page's period.
    platform::SendMessage(settings::MainWindowHandle(), platform::kMsgCommand, chosen, 0);
  } else if (chosen != 0 && FigureHooks().menuCommand) {
    FigureHooks().menuCommand(this, menu, static_cast<int>(chosen));
  }
  return button != 0;
}

int CDrawTechKLine::HitTestAreas(int button, int x, int y, int& action) {
  views::CZQView* view = OwnView();
  if (view == nullptr) return 0;
  const QRect area = GetPainterRect();
  // The scale stands in the wider of the two bands beside the plot, as the painter draws it.
  const bool leftScale = area.left() - m_dataRect.left() >= m_dataRect.right() - area.right();
  const QRect scale = leftScale ? QRect(QPoint(m_dataRect.left(), area.top()), QPoint(area.left() - 1, area.bottom()))
                                : QRect(QPoint(area.right() + 1, area.top()), QPoint(m_dataRect.right(), area.bottom()));
  // The scale's column down to the bottom of the figure: where it meets the page's period area
  // (under the lowest pane's plot) it offers the periods.
  const KLinePage* page = m_klineData != nullptr ? m_klineData->OwnerPage() : nullptr;
  const QRect column(QPoint(scale.left(), scale.top()), QPoint(scale.right(), m_rect.bottom()));
  if ((button == 1 || button == 2) && column.contains(x, y) && page != nullptr && page->InPeriodArea(x, y)) {
    action = 0x0E;
    if (!m_wideZoom) MenuAt(kMenuPeriod, x, y, button);
    return 1;
  }
  if ((button == 1 || button == 2) && scale.contains(x, y)) {
    action = 0x0E;
    if (!m_wideZoom && button == 2) MenuAt(kMenuScale, x, y, button);
    return 1;
  }
  const QRect title(QPoint(area.left(), m_rect.top()), QPoint(area.right(), area.top() - 1));
  if (title.contains(x, y) && !GetCursorBoxRect().contains(x, y)) {
    action = 0x0F;
    MenuAt(m_mainChart != nullptr && m_mainChart->IsPriceChart() ? kMenuPriceChart : kMenuIndicator, x, y, button);
    return 1;
  }
  if (GetCursorBoxRect().contains(x, y)) {
    action = 0x0E;
    if (m_painter != nullptr) m_painter->SetHighlight(GetCursorBoxRect(), 0);
    return 1;
  }
  return 0;
}

int CDrawTechKLine::OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (!m_barFigure) return CZQMinuteFigure::OnContextMenu(flags, x, y, view);
  if (view == nullptr) return 0;
  int action = kScrollNone;
  const int code = static_cast<int>(flags);
  const int area = HitTestAreas(code == 0 ? 2 : code, x, y, action);
  if (area == 2) return 0;
  if (area == 1) return 1;
  if (SelectedStudy() != nullptr) {
    MenuAt(kMenuStudy, x, y, 2);
    return 1;
  }
  if (code == 0) return 0;
  int menu = kMenuRange;
  if (code != 0x26) {
    if (HasStyle(kOverlayStyle)) {
      menu = kMenuOverlay;
    } else {
      menu = m_mainChart != nullptr && m_mainChart->IsPriceChart() ? kMenuPriceChart : kMenuIndicator;
    }
  }
  MenuAt(menu, x, y, 2);
  return 1;
}

int CDrawTechKLine::OnFigureCommand(int command) {
  if (command == kCommandZoomIn) {
    views::CZQView* view = OwnView();
    if (view != nullptr && view->ViewWindow() != nullptr) {
      platform::SendMessage(view->ViewWindow()->Handle(), 0x0100, kZoomKeyRange, reinterpret_cast<platform::LParam>(&m_zoomRequest));
    }
    return 1;
  }
  if (m_mainChart == nullptr) return 0;
  if (command == kCommandCopyRange) return m_mainChart->CopyRangeToClipboard(this);
  return m_mainChart->OnCommand(command, nullptr);
}

int CDrawTechKLine::HitTestBarRects(int x, int y, bool noBody) const {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  if (bars.empty() || m_rangeMax - m_rangeMin == 0 || m_firstPoint < 0) return -1;
  const int end = std::min(GetEndIndex(), static_cast<int>(bars.size()));
  const int half = static_cast<int>(m_barWidth / 2);
  for (int i = m_firstPoint; i < end; ++i) {
    const int barX = GetBarX(i);
    if (barX < 0) continue;
    QRect rect(QPoint(barX - half, GetPainterRect().top()), QPoint(barX + half, GetPainterRect().bottom()));
    if (!noBody) {
      const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
      const int top = std::min({ValueToY(bar.high), ValueToY(bar.low), ValueToY(bar.open), ValueToY(bar.close)});
      const int bottom = std::max({ValueToY(bar.high), ValueToY(bar.low), ValueToY(bar.open), ValueToY(bar.close)}) + 1;
      rect = QRect(QPoint(barX - half, top), QPoint(barX + half, bottom)).normalized();
    }
    if (rect.contains(x, y)) return i;
  }
  return -1;
}

// --- Dates and statistics ---

int CDrawTechKLine::FindBarByDate(std::uint32_t date, int* lower) const {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  if (bars.empty()) return -2;
  const auto at = std::lower_bound(bars.begin(), bars.end(), date,
                                   [](const marketdata::DayRecord& bar, std::uint32_t value) { return bar.date < value; });
  const int index = static_cast<int>(at - bars.begin());
  if (at != bars.end() && at->date == date) return index;
  if (lower != nullptr) *lower = index - 1;
  return -1;
}

int CDrawTechKLine::CountBarsBetween(std::uint32_t date1, std::uint32_t date2) const {
  if (FigureBars().empty()) return 0;
  const auto indexOf = [this](std::uint32_t date) {
    int lower = -1;
    const int index = FindBarByDate(date, &lower);
    return index >= 0 ? index : std::max(lower, 0);
  };
  return indexOf(date2) - indexOf(date1) + 1;
}

namespace {

// The sums and extremes of bars first .. last.
struct RangeSums {
  int high = -1;
  int low = -1;
  double amount = 0;
  double volume = 0;
  double close = 0;
};

RangeSums SumRange(std::span<const marketdata::DayRecord> bars, int first, int last) {
  RangeSums sums;
  for (int i = first; i <= last; ++i) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    if (sums.high < 0 || bar.high > bars[static_cast<std::size_t>(sums.high)].high) sums.high = i;
    if (sums.low < 0 || bar.low < bars[static_cast<std::size_t>(sums.low)].low) sums.low = i;
    sums.amount += bar.amount;
    sums.volume += bar.volume;
    sums.close += bar.close;
  }
  return sums;
}

void FillControls(StatisticsControls& controls, std::span<const marketdata::DayRecord> bars, int first, int last,
                  int unit, int decimals, double capital) {
  const RangeSums sums = SumRange(bars, first, last);
  const marketdata::DayRecord& start = bars[static_cast<std::size_t>(first)];
  const marketdata::DayRecord& end = bars[static_cast<std::size_t>(last)];
  const marketdata::DayRecord& high = bars[static_cast<std::size_t>(sums.high)];
  const marketdata::DayRecord& low = bars[static_cast<std::size_t>(sums.low)];
  const int count = last - first + 1;
  auto& text = controls.texts;
  text.fill(std::string());
  text[0] = PriceText(start.open, unit, decimals);
  text[1] = PriceText(high.high, unit, decimals);
  text[14] = DateText(high.date);
  text[2] = PriceText(low.low, unit, decimals);
  text[15] = DateText(low.date);
  text[3] = PriceText(end.close, unit, decimals);
  text[16] = DateText(end.date);
  text[4] = Printf("%.0f", sums.volume);
  if (sums.amount > 99999999) {
    text[5] = Printf("%.2f千亿", sums.amount / 100000000);
  } else if (sums.amount > 99999) {
    text[5] = Printf("%.2f亿", sums.amount / 100000);
  } else {
    text[5] = Printf("%.2f万", sums.amount / 10);
  }
  if (capital > 0) {
    text[6] = TrimmedNumber(capital);
    text[12] = Printf("%.3f%%", sums.volume / capital * 100);
  }
  if (start.open != 0) {
    text[7] = Printf("%.2f", (end.close - static_cast<double>(start.open)) * 100 / start.open);
    text[8] = Printf("%.3f", (static_cast<double>(high.high) - low.low) * 100 / start.open);
    text[9] = PriceText(end.close - static_cast<double>(start.open), unit, decimals);
  }
  text[10] = PriceText(sums.close / count, unit, decimals);
  if (sums.volume > 0) text[11] = Printf("%.2f", sums.amount / sums.volume * 10000);
  text[13] = DateText(start.date);
  text[19] = Printf("共%d组数据", count);
  controls.firstDate = static_cast<std::int32_t>(marketdata::DayOfDateKey(start.date));
  controls.lastDate = static_cast<std::int32_t>(marketdata::DayOfDateKey(end.date));
}

}  // namespace

bool CDrawTechKLine::ChosenRange(int& first, int& last) const {
  // The range chosen with the mouse: a bars ending at bar b, within the window.
  const int n = static_cast<int>(m_zoomRequest.a);
  if (m_zoomRequest.kind != 1 || n < 1) return false;
  const int windowEnd = std::min(GetEndIndex(), static_cast<int>(FigureBars().size()));
  first = std::max(static_cast<int>(m_zoomRequest.b) - n + 1, 0);
  last = std::min(static_cast<int>(m_zoomRequest.b), windowEnd - 1);
  return first < windowEnd && first <= last;
}

void CDrawTechKLine::FillStatistics(StatisticsControls* controls) const {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  int first = 0;
  int last = -1;
  if (controls == nullptr || bars.empty() || !ChosenRange(first, last)) return;
  FillControls(*controls, bars, first, last, m_priceUnit, m_priceDecimals, m_markers.capital ? m_markers.capital() : 0.0);
}

void CDrawTechKLine::RefreshStatistics(StatisticsControls* controls) const {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  if (controls == nullptr || bars.empty()) return;
  const auto barOf = [this](std::int32_t date) {
    int lower = -1;
    const int index = FindBarByDate(static_cast<std::uint32_t>(date), &lower);
    return index >= 0 ? index : lower;
  };
  const int windowEnd = std::min(GetEndIndex(), static_cast<int>(bars.size()));
  const int first = std::max(barOf(controls->firstDate), 0);
  const int last = std::min(barOf(controls->lastDate), windowEnd - 1);
  if (last < first || first >= windowEnd) return;
  FillControls(*controls, bars, first, last, m_priceUnit, m_priceDecimals, m_markers.capital ? m_markers.capital() : 0.0);
}

bool CDrawTechKLine::FillIntervalRecord(IntervalRecord* record) const {
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  if (record == nullptr || bars.empty()) return false;
  const int count = static_cast<int>(bars.size());
  const int windowEnd = std::min(GetEndIndex(), count);
  int first = 0;
  int last = -1;
  if (record->useVisibleWindow == 1) {
    // The bars on screen.
    first = std::max(m_firstPoint, 0);
    last = windowEnd - 1;
  } else if (record->startDate == -1 && record->endDate == -1) {
    if (!ChosenRange(first, last)) return false;
  } else {
    const auto barOf = [this](std::int32_t date, int fallback) {
      if (date < 19900101) return fallback;
      int lower = -1;
      const int index = FindBarByDate(static_cast<std::uint32_t>(date), &lower);
      return index >= 0 ? index : lower;
    };
    first = std::max(barOf(record->startDate, 0), 0);
    last = std::min(barOf(record->endDate, windowEnd - 1), windowEnd - 1);
  }
  if (last < first || first >= windowEnd || first < 0) return false;
  const std::int32_t startDate = record->startDate;
  const std::int32_t endDate = record->endDate;
  const std::int64_t toolOwn = record->toolOwn;
  const std::uint8_t useWindow = record->useVisibleWindow;
  *record = IntervalRecord();
  record->startDate = startDate < 19900101 ? static_cast<std::int32_t>(marketdata::DayOfDateKey(bars[static_cast<std::size_t>(first)].date)) : startDate;
  record->endDate = endDate < 19900101 ? static_cast<std::int32_t>(marketdata::DayOfDateKey(bars[static_cast<std::size_t>(last)].date)) : endDate;
  record->toolOwn = toolOwn;
  record->useVisibleWindow = useWindow;
  if (GetKLineData() != nullptr) {
    record->code = GetKLineData()->Code();
  } else if (GetStockRecord() != nullptr) {
    record->code = GetStockRecord()->Code();
  }
  record->first = first;
  record->end = last + 1;
  record->count = last - first + 1;
  const RangeSums sums = SumRange(bars, first, last);
  const marketdata::DayRecord& start = bars[static_cast<std::size_t>(first)];
  record->firstOpen = start.open;
  record->firstTime = CalendarTimeOf(start.date);
  record->highest = bars[static_cast<std::size_t>(sums.high)].high;
  record->highestTime = CalendarTimeOf(bars[static_cast<std::size_t>(sums.high)].date);
  record->lowest = bars[static_cast<std::size_t>(sums.low)].low;
  record->lowestTime = CalendarTimeOf(bars[static_cast<std::size_t>(sums.low)].date);
  record->lastClose = bars[static_cast<std::size_t>(last)].close;
  record->lastTime = CalendarTimeOf(bars[static_cast<std::size_t>(last)].date);
  // The price the range is measured against: the first bar's reference price, else the close
  // before the range, else the first open.
  if (start.reference >= 1) {
    record->reference = static_cast<std::int32_t>(start.reference);
  } else if (first > 0) {
    record->reference = bars[static_cast<std::size_t>(first - 1)].close;
  } else {
    record->reference = start.open;
  }
  record->amountSum = sums.amount;
  record->volumeSum = sums.volume;
  record->closeSum = sums.close;
  record->capital = m_markers.capital ? m_markers.capital() : 0.0;
  return true;
}

}  // namespace charts
