#include "charts/panels/CCutRIndexPanels.h"

#include <QtGui/QFontMetrics>

#include "charts/cuts/PanelRequestMode.h"
#include "charts/model/ListedRecords.h"
#include "charts/panels/CDrawTitle.h"
#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRStockTitle.h"
#include "charts/tables/CDrawRTickDetail.h"
#include "charts/trend/CCutStockTrend.h"
#include "platform/Messages.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr std::uint8_t kIndexPanelStateBits = 0x08 | 0x10;
constexpr int kIndexPanelNameColour = 6;
// The member list's layout kind: the index's members.
constexpr int kIndexMemberList = 5;
// The room between the information table and the small chart, and under the chart.
constexpr int kIndexChartGap = 10;
constexpr int kIndexChartFoot = 3;

const char kIndexPanelSection[] = "[大盘-右小图基本信息]";

void IndexPanelGiveStock(CDrawRTable* table, const foundation::CStockRecord& record, views::CZQView* view) {
  if (table != nullptr) table->SetTableStock({record}, view);
}

void IndexPanelOpenMultiStockPage() {
  platform::SendMessage(settings::MainWindowHandle(), platform::kMsgCommand, kMultiStockPageCommand, 0);
}

// The title rectangle widened to the left, where a click still counts as one on the title.
bool IndexPanelInTitle(const CZQBase* title, QPoint point) {
  return title != nullptr && title->GetObjectRect().adjusted(-kTitleClickSlack, 0, 0, 0).contains(point);
}

int IndexPanelHandCursor(const CZQBase& panel, const CZQBase* title, QPoint point) {
  if (!IndexPanelInTitle(title, point)) return 0;
  views::CZQView* view = panel.GetView();
  if (view != nullptr && view->ViewWindow() != nullptr) view->ViewWindow()->setCursor(Qt::PointingHandCursor);
  return 1;
}

// The index information table of a panel, given the instrument.
CDrawRIndexInfo* IndexPanelAddInfo(CCutBase& panel, const foundation::CStockRecord& stock, views::CZQView* view) {
  auto info = std::make_unique<CDrawRIndexInfo>(QRect());
  info->SetView(view);
  info->SetupTable(view);
  IndexPanelGiveStock(info.get(), stock, view);
  CDrawRIndexInfo* raw = info.get();
  panel.AddPane(std::move(info));
  return raw;
}

void IndexPanelMark(CCutBase& panel) {
  panel.AddState(kIndexPanelStateBits);
  panel.SetName(kIndexPanelSection);
}

// A new rectangle lays the panel out again.
bool IndexPanelPlace(CCutBase& panel, const QRect& rect, views::CZQView* view, int mode) {
  const bool changed = rect != panel.GetObjectRect();
  panel.CZQDrawObj::SetRectInView(rect, view);
  if (changed) panel.RecalcLayout(rect, view, mode);
  return true;
}

}  // namespace

// --- The index trend panel ---

CCutRIndexTrend::CCutRIndexTrend(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view)
    : CCutBase(rect) {
  SetView(view);
  if (stock == nullptr) return;
  auto title = std::make_unique<CDrawRStockTitle>(QRect());
  title->SetView(view);
  title->SetupTable(view);
  IndexPanelGiveStock(title.get(), *stock, view);
  m_title = title.get();
  AddPane(std::move(title));
  m_info = IndexPanelAddInfo(*this, *stock, view);
  auto trend = std::make_unique<CCutStockTrend>(QRect(), view, stock, kTrendStyleCompact);
  trend->AddStyle(kTrendStyleCompact);
  trend->SetName("[大盘-右小图势]");
  m_trend = trend.get();
  AddPane(std::move(trend));
  m_copy = std::make_unique<foundation::CStockRecord>(*stock);
  m_stockChanges = 1;
  IndexPanelMark(*this);
}

CCutRIndexTrend::~CCutRIndexTrend() = default;

bool CCutRIndexTrend::SetRectInView(const QRect& rect, views::CZQView* view) {
  return IndexPanelPlace(*this, rect, view, 0);
}

int CCutRIndexTrend::AttachToView(views::CZQView* view, bool registerObject) {
  CCutBase::AttachToView(view, registerObject);
  if (m_trend != nullptr) m_trend->AttachToView(view, false);
  return 1;
}

int CCutRIndexTrend::RecalcLayout(const QRect& rect, views::CZQView* view, int mode) {
  if (m_title == nullptr) return 0;
  m_title->SetRectInView(QRect(rect.x(), rect.y(), rect.width(), m_title->GetFittedRect().height()), view);
  // The rest starts under the title as the table fitted it.
  const int titleBottom = m_title->GetObjectRect().y() + m_title->GetObjectRect().height();
  const QRect rest(rect.x(), titleBottom, rect.width(), rect.y() + rect.height() - titleBottom);
  if (m_enlarged) {
    m_trend->SetRectInView(rest.adjusted(0, 0, 0, -kIndexChartFoot), view);
    return 1;
  }
  int infoHeight = rest.height() / 2;
  const QRect oldInfo = m_info->GetObjectRect();
  const QRect oldBoth = oldInfo.united(m_trend->GetObjectRect());
  if (mode != 0 && !oldInfo.isEmpty() && oldBoth.height() > 0) {
    infoHeight = static_cast<int>(rest.height() * (static_cast<double>(oldInfo.height()) / oldBoth.height()));
  }
  m_info->SetRectInView(QRect(rest.x(), rest.y(), rest.width(), infoHeight), view);
  const int top = rest.y() + infoHeight + kIndexChartGap;
  m_trend->SetRectInView(QRect(rest.x(), top, rest.width(), rest.y() + rest.height() - kIndexChartFoot - top), view);
  return 1;
}

bool CCutRIndexTrend::InTitle(QPoint point) const { return IndexPanelInTitle(m_title, point); }

int CCutRIndexTrend::OnLButtonDown(std::uint32_t, int x, int y, views::CZQView*) {
  if (!InTitle(QPoint(x, y))) return 0;
  IndexPanelOpenMultiStockPage();
  return 1;
}

int CCutRIndexTrend::OnLButtonDblClk(std::uint32_t, int, int, views::CZQView* view) {
  if (m_trend == nullptr || !m_trend->HasStyle(kTrendStyleCompact)) return 0;
  // The information table shows while the chart is small.
  m_info->SetVisible(m_enlarged, view);
  m_enlarged = !m_enlarged;
  RecalcLayout(m_rect, view, 0);
  if (view != nullptr) view->InvalidateObject(this);
  return 0;
}

int CCutRIndexTrend::OnSetCursor(int, QPoint point) { return IndexPanelHandCursor(*this, m_title, point); }

childframe::RequestBuffer CCutRIndexTrend::BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                                       childframe::StockItemList& items) {
  // A chart whose batch carries the panel asks apart for the row of the information table: the
  // small chart's day trend is no answer to it where the store keeps no trend of the day.
  if (mode == kPanelQuoteRequestMode) {
    return m_info != nullptr ? m_info->BuildRequest(m_copy.get(), tag, 0, items) : childframe::RequestBuffer{};
  }
  return m_trend != nullptr ? m_trend->BuildRequest(stock, tag, mode, items) : childframe::RequestBuffer{};
}

void CCutRIndexTrend::OnCodeTablesBuilt() {
  if (m_stockRecord != nullptr) TakeListedPreviousClose(*m_stockRecord);
  if (m_copy != nullptr) TakeListedPreviousClose(*m_copy);
  for (CDrawRTable* table : {static_cast<CDrawRTable*>(m_title), static_cast<CDrawRTable*>(m_info)}) {
    if (table != nullptr) table->OnCodeTablesBuilt();
  }
}

void CCutRIndexTrend::SetCutStock(const foundation::CStockRecord* stock) {
  if (stock == nullptr || m_title == nullptr) return;
  if (m_copy != nullptr && m_copy->Code().ToBytes() == stock->Code().ToBytes() && m_copy->Name() == stock->Name() &&
      m_copy->PreviousClose() == stock->PreviousClose()) {
    return;
  }
  m_copy = std::make_unique<foundation::CStockRecord>(*stock);
  IndexPanelGiveStock(m_title, *m_copy, OwnView());
  IndexPanelGiveStock(m_info, *m_copy, OwnView());
  m_trend->SetCutStock(m_copy.get());
  ++m_stockChanges;
}

std::string CCutRIndexTrend::GetNameAt(QPoint point) const {
  if (m_info == nullptr || m_trend == nullptr) return Name();
  return m_info->GetObjectRect().contains(point) ? m_info->GetNameAt(point) : m_trend->GetNameAt(point);
}

// --- The index detail panels ---

CCutRIndexDetail::CCutRIndexDetail(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view)
    : CCutBase(rect) {
  SetView(view);
  if (stock == nullptr) return;
  auto strip = std::make_unique<CDrawTitle>(QRect(), stock->Name(), kIndexPanelNameColour, kTitleCentred);
  strip->SetView(view);
  m_strip = strip.get();
  AddPane(std::move(strip));
  settings::CSysConfig* config = settings::GetSysConfig();
  const QFontMetrics metrics(config != nullptr ? config->Font(kTitleFontItem).GetFont() : QFont());
  m_titleHeight = metrics.height() + metrics.leading() + 2;
  m_info = IndexPanelAddInfo(*this, *stock, view);
  m_copy = std::make_unique<foundation::CStockRecord>(*stock);
  auto detail = std::make_unique<CDrawRTickDetail>(QRect());
  detail->SetName("[大盘-右小图明]");
  detail->SetView(view);
  detail->SetupTable(view, kIndexMemberList);
  IndexPanelGiveStock(detail.get(), *stock, view);
  m_detail = detail.get();
  AddPane(std::move(detail));
  m_stockChanges = 1;
  IndexPanelMark(*this);
}

CCutRIndexDetail::~CCutRIndexDetail() = default;

bool CCutRIndexDetail::SetRectInView(const QRect& rect, views::CZQView* view) {
  return IndexPanelPlace(*this, rect, view, 1);
}

int CCutRIndexDetail::RecalcLayout(const QRect& rect, views::CZQView* view, int) {
  if (m_strip == nullptr) return 0;
  m_strip->SetRectInView(QRect(rect.x(), rect.y(), rect.width(), m_titleHeight), view);
  m_info->SetRectInView(QRect(rect.x(), rect.y() + m_titleHeight, rect.width(), m_info->GetFittedRect().height()), view);
  const int top = m_info->GetObjectRect().y() + m_info->GetObjectRect().height();
  m_detail->SetRectInView(QRect(rect.x(), top, rect.width(), rect.y() + rect.height() - top), view);
  return 1;
}

bool CCutRIndexDetail::InTitle(QPoint point) const { return IndexPanelInTitle(m_strip, point); }

int CCutRIndexDetail::OnSetCursor(int, QPoint point) { return IndexPanelHandCursor(*this, m_strip, point); }

int CCutRIndexDetail::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  return m_detail != nullptr && m_detail->IsVisible() ? m_detail->OnCursorKey(key, repeat, flags, view) : 0;
}

int CCutRIndexDetail::OnMouseWheel(std::uint32_t flags, int delta, int x, int y, views::CZQView* view) {
  return m_detail != nullptr ? m_detail->OnMouseWheel(flags, delta, x, y, view) : 0;
}

childframe::RequestBuffer CCutRIndexDetail::BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                                        childframe::StockItemList& items) {
  // The information table's own row, asked apart as in the trend panel.
  if (mode == kPanelQuoteRequestMode) {
    return m_info != nullptr ? m_info->BuildRequest(m_copy.get(), tag, 0, items) : childframe::RequestBuffer{};
  }
  return m_detail != nullptr ? m_detail->BuildRequest(stock, tag, mode, items) : childframe::RequestBuffer{};
}

void CCutRIndexDetail::OnCodeTablesBuilt() {
  if (m_stockRecord != nullptr) TakeListedPreviousClose(*m_stockRecord);
  if (m_copy != nullptr) TakeListedPreviousClose(*m_copy);
  for (CDrawRTable* table : {static_cast<CDrawRTable*>(m_info), static_cast<CDrawRTable*>(m_detail)}) {
    if (table != nullptr) table->OnCodeTablesBuilt();
  }
}

void CCutRIndexDetail::SetCutStock(const foundation::CStockRecord* stock) {
  if (stock == nullptr || m_strip == nullptr) return;
  m_copy = std::make_unique<foundation::CStockRecord>(*stock);
  m_strip->SetText(m_copy->Name(), OwnView());
  IndexPanelGiveStock(m_info, *m_copy, OwnView());
  IndexPanelGiveStock(m_detail, *m_copy, OwnView());
  ++m_stockChanges;
}

std::string CCutRIndexDetail::GetNameAt(QPoint point) const {
  if (m_info == nullptr || m_detail == nullptr) return Name();
  return m_info->GetObjectRect().contains(point) ? m_info->GetNameAt(point) : m_detail->GetNameAt(point);
}

int CCutRIndexDetail2::OnLButtonDown(std::uint32_t, int x, int y, views::CZQView*) {
  if (!InTitle(QPoint(x, y))) return 0;
  IndexPanelOpenMultiStockPage();
  return 1;
}

std::unique_ptr<CCutBase> MakeIndexPanel(int kind, const foundation::CStockRecord* stock, views::CZQView* view) {
  switch (kind) {
    case 5: return std::make_unique<CCutRIndexTrend>(QRect(), stock, view);
    case 6: return std::make_unique<CCutRIndexDetail>(QRect(), stock, view);
    case 7:
    case 9: return std::make_unique<CCutRIndexDetail2>(QRect(), stock, view);
    default: return nullptr;
  }
}

}  // namespace charts
