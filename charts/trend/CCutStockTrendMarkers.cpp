// The intraday cut's information markers ("个股信息地雷"): the day's item groups from the
// information answers, the minutes they mark, the hover tip over the marker strip and the double
// click into the information browser.

#include <algorithm>

#include "charts/model/AnswerHelpers.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/InfoMarkers.h"
#include "foundation/PacketTypes.h"
#include "marketdata/TradingSessions.h"

namespace charts {
namespace {

TrendPageCommandHook& PageCommand() {
  static TrendPageCommandHook hook;
  return hook;
}

TrendInfoBrowserHook& StockInfoBrowser() {
  static TrendInfoBrowserHook hook;
  return hook;
}

TrendInfoConnectionHook& StockInfoConnectionReader() {
  static TrendInfoConnectionHook hook;
  return hook;
}

}  // namespace

void InstallTrendPageCommand(TrendPageCommandHook hook) { PageCommand() = std::move(hook); }
void InstallTrendInfoBrowser(TrendInfoBrowserHook hook) { StockInfoBrowser() = std::move(hook); }
void InstallTrendInfoConnectionReader(TrendInfoConnectionHook hook) { StockInfoConnectionReader() = std::move(hook); }

int AskTrendPage(views::CZQView* view, const TrendPageRequest& request) {
  const TrendPageCommandHook& hook = PageCommand();
  return hook && view != nullptr ? hook(view, request) : 0;
}

void CCutStockTrend::OnInfoData(const CommEvent* event, views::CZQView* view) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0) {
    return;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  if (answer.size() < 2 || !IsCurrentAnswer(answer)) return;
  if (OwnView() == nullptr || OwnView()->IsEmbedded() ||
      HasStyle(kTrendStyleHistory | kTrendStyleTick | kTrendStyleMultiDay | kTrendStyleCompact)) {
    return;
  }
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if ((type & 0xF) != 3 || (type & 0xF00) != 0x100) return;
  const TrendInfoConnectionHook& reader = StockInfoConnectionReader();
  std::vector<foundation::InfoRecordGroup> groups;
  if (!reader || !reader(answer, groups)) return;
  m_bInfoReceived = 1;
  TakeInfoGroups(std::move(groups), view);
}

void CCutStockTrend::TakeInfoGroups(std::vector<foundation::InfoRecordGroup> groups, views::CZQView* view) {
  m_infoGroups = std::move(groups);
  MarkInfoMines();
  Redraw(view != nullptr ? view : OwnView());
}

int CCutStockTrend::InfoTimeToPosition(int hhmm) const {
  if (m_stockRecord == nullptr) return 0;
  return marketdata::TimeToTrendIndex(m_stockRecord->Code().marketType, hhmm);
}

void CCutStockTrend::MarkInfoMines() {
  const int count = std::min(m_series.Count(), static_cast<int>(m_series.Points().size()));
  // Old marks go first: a point never names a group of a list that was replaced. The marks live
  // beside the points (a tick keeps its minute in the point's spare word).
  m_markGroups.assign(static_cast<std::size_t>(std::max(0, count)), -1);
  const bool minutes = !HasStyle(kTrendStyleTick | kTrendStyleMultiDay);
  for (int n = 0; n < count; ++n) m_series.Points()[static_cast<std::size_t>(n)].mark &= static_cast<std::uint16_t>(~1u);
  if (!minutes || m_infoGroups.empty()) return;
  for (std::size_t group = 0; group < m_infoGroups.size(); ++group) {
    for (const foundation::InfoRecord& item : m_infoGroups[group].items) {
      const int point = InfoTimeToPosition(static_cast<int>(foundation::InfoRecordStamp(item) / 100));
      if (point < 0 || point >= count) continue;
      m_series.Points()[static_cast<std::size_t>(point)].mark |= 1;
      m_markGroups[static_cast<std::size_t>(point)] = static_cast<int>(group);
    }
  }
}

int CCutStockTrend::MarkGroup(int point) const {
  if (point < 0 || point >= static_cast<int>(m_markGroups.size())) return -1;
  const int group = m_markGroups[static_cast<std::size_t>(point)];
  return group < static_cast<int>(m_infoGroups.size()) ? group : -1;
}

int CCutStockTrend::MarkedPointNear(int a) const {
  return FindMarkedPointNear(a, static_cast<int>(m_markGroups.size()), [this](int point) { return MarkGroup(point); });
}

std::string CCutStockTrend::MarkerTipText(int a) const {
  const int point = MarkedPointNear(a);
  return InfoMarkerText(m_infoGroups, MarkGroup(point), point, [this](const foundation::InfoRecord& item) {
    return InfoTimeToPosition(static_cast<int>(foundation::InfoRecordStamp(item) / 100));
  });
}

QRect CCutStockTrend::MarkerStrip() const {
  if (m_pTrendFigure == nullptr) return {};
  const QRect area = m_pTrendFigure->GetPainterRect();
  return QRect(area.x(), area.y(), area.width(), kInfoMarkerStripHeight);
}

int CCutStockTrend::OnMouseOverMarker(std::uint32_t, QPoint point, views::CZQView* view) {
  if (view == nullptr || m_pTrendFigure == nullptr || m_series.Count() == 0 || m_infoGroups.empty()) return 0;
  if (!MarkerStrip().contains(point)) return 0;
  const int a = m_pTrendFigure->PointFromPosition(point.x(), point.y(), true);
  if (a < 0) return 0;
  const std::string text = MarkerTipText(a);
  if (text.empty()) return 0;
  return view->ShowChartTip(kTrendInfoTipId, kTrendInfoTipTitle, {}, text);
}

int CCutStockTrend::OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (m_pTrendFigure == nullptr || m_series.Count() == 0 || !MarkerStrip().contains(QPoint(x, y))) {
    return CCutBase::OnLButtonDblClk(flags, x, y, view);
  }
  // The cursor point when it carries items, else the marked point nearest it (or the mouse).
  int point = m_cursorBar >= 0 ? m_cursorBar : m_pTrendFigure->PointFromPosition(x, y, true);
  if (MarkGroup(point) < 0) point = MarkedPointNear(point);
  const int group = MarkGroup(point);
  if (group < 0 || m_infoGroups[static_cast<std::size_t>(group)].items.empty() || m_stockRecord == nullptr) return 0;
  const TrendInfoBrowserHook& browser = StockInfoBrowser();
  if (!browser) return 0;
  return browser(&m_infoGroups[static_cast<std::size_t>(group)].items.front(), m_stockRecord->Code(), view) != 0 ? 1 : 0;
}

}  // namespace charts
