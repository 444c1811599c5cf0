// The right-hand panel cut's layout, requests, answers, instrument changes and input routing.
#include <algorithm>

#include "charts/rightpanel/CCutRBottom.h"
#include "charts/cuts/PanelRequestMode.h"
#include "charts/panels/CCutSmallPicture.h"
#include "charts/panels/CDrawOrderFlow.h"
#include "charts/panels/CDrawRFuturesHold.h"
#include "charts/panels/CDrawRFuturesInfo.h"
#include "charts/panels/CDrawRPriceInfo.h"
#include "charts/panels/CDrawRStockBSTen.h"
#include "charts/panels/CDrawRStockInfo.h"
#include "charts/panels/CDrawRHKBroker.h"
#include "charts/panels/CDrawRHKStatistics.h"
#include "charts/panels/CDrawRStockBSFive.h"
#include "charts/panels/CDrawRStockPrice.h"
#include "charts/rightpanel/CDrawRStockName.h"
#include "charts/model/ListedRecords.h"
#include "charts/rightpanel/RightPanelRules.h"
#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRStockQuote.h"
#include "charts/tables/CDrawRStockTitle.h"
#include "charts/tables/CDrawRTickDetail.h"
#include "charts/trend/CCutStockTrend.h"
#include "settings/CSysConfig.h"
#include "childframe/RequestTag.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "views/CZQView.h"

namespace charts {

using namespace rightpanel;

namespace {

constexpr std::uint32_t kWholeStyle = 0x800000;
constexpr int kBottomMargin = 3;
constexpr std::uint32_t kPanelBatchFlags = 0x801;

bool IsQuoteMode(int mode) {
  return mode == 40000 || mode == 40026 || mode == 40027 || mode == 40029 || mode == 40049;
}
bool IsTickMode(int mode) { return mode == 40001 || mode == 40052 || mode == 40053 || mode == 40054; }

// A table's own height at the top of the area.
QRect FittedAt(CDrawRTable* table, const QRect& area, views::CZQView* view) {
  table->SetRectInView(area, view);
  QRect fitted = table->GetFittedRect();
  fitted.setLeft(area.left());
  fitted.setRight(area.right());
  fitted.moveTop(area.top());
  if (fitted.bottom() > area.bottom()) fitted.setBottom(area.bottom());
  table->SetRectInView(fitted, view);
  // The table may round its rectangle to whole rows.
  return table->GetObjectRect().normalized();
}

}  // namespace

// --- Layout ---

bool CCutRBottom::SetRectInView(const QRect& rect, views::CZQView* view) {
  const bool changed = rect != m_rect;
  CZQDrawObj::SetRectInView(rect, view);
  if (changed) RecalcLayout(rect, view, 0);
  return true;
}

void CCutRBottom::SelectTopPanel() {
  if (m_stockRecord == nullptr) return;
  if (m_mode == kModeTitleOnly || m_mode == kModeHostWindow) {
    m_topPanel = nullptr;
    m_detail = nullptr;
    return;
  }
  const foundation::MarketType type = m_stockRecord->Code().marketType;
  if (m_panelKind == 18 && !IsIndexType(type)) {
    m_topPanel = StockBSTen();
    if (CDrawRTickDetail* second = TickDetail(2, 1)) {
      second->SetDisplayByte(1);
      m_detail = second;
    }
    return;
  }
  if (m_panelKind == 19) {
    m_topPanel = StockInfo();
    if (CDrawRTickDetail* second = TickDetail(2, 0)) second->SetDisplayByte(2);
    return;
  }
  const PanelChoice choice = ChoosePanels(type);
  switch (choice.quote) {
    case QuotePanel::kNone: return;
    case QuotePanel::kOther:
      if ((type & 0xF000) == 0x8000) m_topPanel = PriceInfo();
      else if ((type & 0xF000) == 0x2000) m_topPanel = StockBSFive();
      else if ((type & 0xF000) == 0x4000 || (type & 0xF000) == 0x5000) m_topPanel = FuturesInfo();
      else m_topPanel = nullptr;
      break;
    case QuotePanel::kStockQuote1: m_topPanel = StockQuote(1); break;
    case QuotePanel::kStockQuote2: m_topPanel = StockQuote(2); break;
    case QuotePanel::kStockQuote3: m_topPanel = StockQuote(3); break;
    case QuotePanel::kIndexInfo: m_topPanel = IndexInfo(); break;
  }
  const int kind = choice.detail == 2 ? (foundation::GetMarketGroup(type) == 0x1200 ? 1 : 0) : 2;
  m_detail = TickDetail(choice.detail, kind);
}

void CCutRBottom::HideAllExcept(const CZQBase* keep) {
  for (CZQDrawObj* object : m_owned) {
    if (object != keep) object->SetVisible(false, OwnView(), true);
  }
}

void CCutRBottom::PlaceObject(CZQBase* quote, CZQBase* object, const QRect* area) {
  const bool titleShown = !InLayoutUnit() && m_panelKind != 19;
  for (CZQDrawObj* entry : m_owned) {
    const bool shown = entry == object || entry == quote || entry == m_modeCut ||
                       (entry != nullptr && entry == ModeFigure()) || (entry == m_title && titleShown);
    entry->SetVisible(shown, OwnView(), true);
  }
  if (OwnView() != nullptr) OwnView()->InvalidateObject(this);
  QRect placed = area != nullptr ? *area : QRect();
  if (area == nullptr && object != nullptr) placed = object->GetObjectRect();
  if (area == nullptr && object == nullptr && quote != nullptr) placed = quote->GetObjectRect();
  TellHostedPages(placed);
}

CZQBase* CCutRBottom::ModeObject() const {
  if (m_mode == 40010 || IsTickMode(m_mode)) return m_detail;
  if (m_mode == kModeTrend) return m_trendChart;
  if (m_mode == kModeIndex) return m_indexChart;
  if (m_mode == kModePrices) return m_stockPrice;
  if (m_mode == kOrderFlowPicture) return m_orderFlow;
  auto label = m_labels.find(m_mode);
  return label != m_labels.end() ? label->second : nullptr;
}

int CCutRBottom::RecalcLayout(const QRect& r0, views::CZQView* view, int) {
  if (m_mode < 0) return 0;
  SelectTopPanel();
  QRect r = r0;
  if (m_mode == kModeTitleOnly) {
    if (CDrawRStockTitle* title = Title()) {
      title->SetRectInView(r0, view);
      PlaceObject(nullptr, title);
    }
    return 1;
  }
  HideAllExcept(m_topPanel);
  QRect l;
  if (view == nullptr || InLayoutUnit()) {
    if (m_topPanel != nullptr && m_topPanel->IsVisible()) m_topPanel->SetRectInView(r, view);
    r.adjust(1, 1, -1, -1);
  } else {
    CDrawRStockTitle* title = Title();
    const QRect titleRect = title != nullptr ? FittedAt(title, r, view) : QRect(r.topLeft(), QSize(r.width(), 0));
    if (m_topPanel == nullptr) {
      l = titleRect;
      // Nothing sits between: the panel of the mode starts under the title.
      r.setTop(titleRect.bottom() + 1);
    } else {
      int top = titleRect.bottom() + 1;
      if (m_panelKind == 19) {
        if (title != nullptr) title->SetVisible(false, view);
        top = r.top();
      } else {
        l = titleRect;
      }
      QRect quoteArea(r.left(), top, r.width(), std::max(0, r.bottom() - top + 1));
      QRect quote = FittedAt(m_topPanel, quoteArea, view);
      r.setTop(quote.bottom() + 1);
      r.setBottom(r.bottom() - 1);
    }
    if (r.height() <= 0) r.setBottom(r.top());
    if (r.width() <= 0) r.setRight(r.left());
  }
  const QRect expandedArea(QPoint(r.left(), (l.isNull() ? r0.top() : l.bottom()) + 1),
                           QPoint(r.right(), r.bottom() - kBottomMargin));
  QRect margined = r;
  margined.setBottom(r.bottom() - kBottomMargin);
  CZQBase* quote = m_topPanel;
  if (PlaceSmallPicture(r0, r, l, margined, view)) return 1;
  if (PlaceHostedMode(r0, r, l, view)) return 1;
  if (m_mode == 40028) {
    if (!PlaceModeObject(quote, m_futuresHold, r, true, view)) PlaceObject(quote, nullptr);
    return 1;
  }
  if (m_mode >= 40012 && m_mode <= 40024) {
    QRect area = r;
    if (m_mode == 40024 && settings::GetSysConfig()->TestModeBits(4) != 0) area.setBottom(area.bottom() - 10);
    const bool grow = m_mode >= 40014 && m_mode <= 40018;
    if (!PlaceModeObject(quote, HKModeTable(m_mode), area, grow, view)) PlaceObject(quote, nullptr);
    return 1;
  }
  if (IsQuoteMode(m_mode)) {
    PlaceObject(quote, nullptr);
  } else if (m_mode == kModeTicksWhole) {
    if (m_detail != nullptr) {
      m_detail->SetRectInView(QRect(QPoint(r.left(), (l.isNull() ? r0.top() : l.bottom() + 1)),
                                    QPoint(r.right(), r.bottom() - kBottomMargin)),
                              view);
    }
    PlaceObject(nullptr, m_detail);
  } else if (CZQBase* object = ModeObject()) {
    const int expandMode = (m_mode == kModeTrend || m_mode == kModeIndex || m_mode == kModePrices) ? m_mode : kModeTicks;
    const bool expanded = IsExpanded(expandMode) || (m_detail != nullptr && m_detail->HasStyle(kWholeStyle) &&
                                                     expandMode == kModeTicks) ||
                          (expandMode == kModePrices && object->HasStyle(kWholeStyle));
    QRect area = expanded ? expandedArea : margined;
    if (expanded && (expandMode == kModeTrend || expandMode == kModeIndex)) area.setLeft(area.left() + 1);
    object->SetRectInView(area, view);
    // Shown first, its own layout after: showing a chart shows all its panes, and the layout hides
    // the lower panes its kind does not show again (they would paint at the panel's corner).
    PlaceObject(expanded ? nullptr : quote, object);
    if (m_modeCut == object) static_cast<CCutBase*>(m_modeCut)->RecalcLayout(area, view, 0);
  } else {
    PlaceObject(quote, nullptr);
  }
  return 1;
}

bool CCutRBottom::PlaceModeObject(CZQBase* quote, CDrawRTable* object, const QRect& area, bool grow,
                                  views::CZQView* view) {
  if (object == nullptr) return false;
  if (object->HasStyle(kWholeStyle) || IsExpanded(m_mode) ||
      (view != nullptr && (view->IsPageMode(2) || view->IsInSplitPage()))) {
    quote = nullptr;
  }
  // A table of captioned rows keeps its last row inside the panel's bottom.
  object->SetRowsFitHeight(true);
  object->SetRectInView(area, view);
  const int fitted = object->GetFittedRect().height();
  QRect placed = area;
  if (area.top() + fitted < area.bottom() || grow) placed.setBottom(area.top() + fitted);
  object->SetRectInView(placed, view);
  PlaceObject(quote, object);
  return true;
}

bool CCutRBottom::PlaceSmallPicture(const QRect& r0, const QRect& r, const QRect& l, const QRect& margined,
                                    views::CZQView* view) {
  auto* picture = dynamic_cast<CCutSmallPicture*>(m_modeCut);
  if (picture == nullptr) return false;
  if (m_mode == kPictureFour || m_mode == kPictureEight) {
    picture->SetRectInView(margined, view);
    picture->RecalcLayout(margined, view, 0);
    PlaceObject(m_topPanel, picture);
    return true;
  }
  const bool normal = view != nullptr && !InLayoutUnit();
  // Below the title where one is shown, so that the figure never paints over it.
  const int top = normal && !l.isNull() ? l.bottom() + 1 : r0.top();
  const QRect area(QPoint(r.left(), top), QPoint(r.right(), std::max(top, r.bottom() - kBottomMargin)));
  picture->SetRectInView(area, view);
  picture->RecalcLayout(area, view, 0);
  PlaceObject(nullptr, picture);
  if (m_title != nullptr && (!normal || m_mode == kSecondPicture)) m_title->SetVisible(false, view, true);
  // Outside a normal view the host takes the figure at once: no command asks it for it there.
  if (!normal) picture->GetFigure(1);
  return true;
}

// --- Requests ---

void CCutRBottom::RequestModeData() {
  views::CZQView* view = OwnView();
  if (view != nullptr && view->IsEmbedded()) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestList requests;
  childframe::RequestBuffer main = BuildModeRequest(tag, kModeQuote, &requests);
  if (!main.empty()) requests.push_back(std::move(main));
  if (requests.empty()) return;
  childframe::StockItemList items;
  if (m_stockRecord != nullptr) items.push_back(m_stockRecord.get());
  childframe::SendRequestBatch(tag, requests, items, kPanelBatchFlags, this);
}

childframe::RequestBuffer CCutRBottom::DetailRequest(std::int8_t tag, childframe::RequestList* extra) {
  if (m_detail == nullptr || m_detail->GetStockRecord() == nullptr) return {};
  views::CZQView* view = OwnView();
  const foundation::StockCode code = m_detail->GetStockRecord()->Code();
  const std::uint32_t key = m_detail->RequestKey();
  if (view != nullptr && view->IsPageMode(2)) {
    // The history page asks for the day its intraday cut shows (0 without one).
    std::int32_t date = 0;
    if (auto* trend = dynamic_cast<CCutStockTrend*>(view->GetMainObject())) date = trend->DayInfo().date;
    GiveStock(m_detail);
    return BuildDetailRequest(kHistoryTickDetailRequest, code, tag, key, 0, date);
  }
  childframe::RequestBuffer main =
      BuildDetailRequest(kTickDetailRequest, code, tag, key, DetailRowsWanted(m_detail->RowsPerGroup()), 0);
  if (IsHongKongType(code.marketType) && extra != nullptr) extra->push_back(BuildSingleCodeRequest(code, tag, key));
  return main;
}

void CCutRBottom::AddTopPanelExtra(std::int8_t tag, childframe::RequestList* extra) const {
  if (extra == nullptr || m_topPanel == nullptr) return;
  childframe::RequestBuffer further;
  if (auto* futures = dynamic_cast<CDrawRFuturesInfo*>(m_topPanel)) further = futures->BuildDepthRequest(tag);
  if (auto* ten = dynamic_cast<CDrawRStockBSTen*>(m_topPanel)) further = ten->Level2Request(tag);
  // The stock information table takes its totals and trade count from the same Level-2 record:
  // shown alone it asks for that record itself.
  if (auto* info = dynamic_cast<CDrawRStockInfo*>(m_topPanel)) further = info->Level2Request(tag);
  // Once per batch, also when the quote request goes into it twice.
  if (!further.empty() && std::find(extra->begin(), extra->end(), further) == extra->end()) {
    extra->push_back(std::move(further));
  }
}

childframe::RequestBuffer CCutRBottom::BuildModeRequest(std::int8_t tag, int modeArgument,
                                                       childframe::RequestList* extra) {
  childframe::StockItemList items;
  if (modeArgument == 40000 || modeArgument == 40049 || modeArgument == 40012 || modeArgument == 40021 ||
      modeArgument == 40026 || modeArgument == 40027 || modeArgument == 40029) {
    const int saved = m_mode;
    m_mode = modeArgument;
    childframe::RequestBuffer first = BuildModeRequest(tag, 0, extra);
    m_mode = saved;
    if (!first.empty() && extra != nullptr) extra->push_back(std::move(first));
  }
  const foundation::CStockRecord* own = m_stockRecord.get();
  switch (m_mode) {
    case 40000: case 40012: case 40021: case 40026: case 40027: case 40028: case 40029: case 40049: case 40053: {
      if (m_topPanel == nullptr) return {};
      AddTopPanelExtra(tag, extra);
      return m_topPanel->BuildRequest(own, tag, 0, items);
    }
    case 40001: case 40010: case 40025: return DetailRequest(tag, extra);
    case 40013: case 40014: case 40015: case 40016: case 40017: case 40019: case 40020: case 40022: case 40023:
    case 40024: {
      CDrawRTable* table = HKModeTable(m_mode);
      return table != nullptr ? table->BuildRequest(own, tag, 0, items) : childframe::RequestBuffer{};
    }
    case kModePrices:
      if (m_stockPrice == nullptr) return {};
      // A history page asks for the ticks of the day it shows.
      if (OwnView() != nullptr && OwnView()->IsPageMode(2)) m_stockPrice->AddStyle(kWholeStyle);
      return m_stockPrice->BuildRequest(own, tag, 0, items);
    case 40003: return m_trendChart != nullptr ? m_trendChart->BuildRequest(own, tag, 0, items) : childframe::RequestBuffer{};
    case 40004:
      return m_indexChart != nullptr ? m_indexChart->BuildRequest(m_indexChart->GetStockRecord(), tag, 0, items)
                                     : childframe::RequestBuffer{};
    case 40036: case 40037: case 40038: {
      auto label = m_labels.find(m_mode);
      return label != m_labels.end() ? label->second->BuildRequest(nullptr, tag, 0, items) : childframe::RequestBuffer{};
    }
    case 40052: {
      if (m_topPanel != nullptr && extra != nullptr) {
        AddTopPanelExtra(tag, extra);
        childframe::RequestBuffer quote = m_topPanel->BuildRequest(own, tag, 0, items);
        if (!quote.empty()) extra->push_back(std::move(quote));
      }
      return m_detail != nullptr && m_detail->IsVisible() ? DetailRequest(tag, extra) : childframe::RequestBuffer{};
    }
    case kOrderFlowPicture:
      if (m_orderFlow == nullptr) return {};
      return extra != nullptr ? m_orderFlow->BuildRequests(tag, *extra) : m_orderFlow->BuildRequest(own, tag, 0, items);
    case 40031: case 40033: case 40034: return PageRequest(tag, extra);
    case 40054:
      if (m_detail == nullptr || m_detail->GetStockRecord() == nullptr) return {};
      return BuildDetailRequest(kBigOrderRequest, m_detail->GetStockRecord()->Code(), tag, m_detail->RequestKey(),
                                DetailRowsWanted(m_detail->RowsPerGroup()), 0);
    default: return {};
  }
}

childframe::RequestBuffer CCutRBottom::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int mode,
                                                   childframe::StockItemList& items) {
  if (mode == kPanelQuoteRequestMode) {
    // The quote table's row, asked apart by a chart whose batch carries the panel's requests;
    // a mode that asks for the quote itself has asked for it already.
    const bool quoteMode = m_mode == 40000 || m_mode == 40012 || m_mode == 40021 || m_mode == 40026 ||
                           m_mode == 40027 || m_mode == 40028 || m_mode == 40029 || m_mode == 40049 || m_mode == 40053;
    if (quoteMode || m_topPanel == nullptr) return {};
    return m_topPanel->BuildRequest(m_stockRecord.get(), tag, 0, items);
  }
  return BuildModeRequest(tag, mode, nullptr);
}

void CCutRBottom::OnCommData(const CommEvent* event, views::CZQView* view) {
  for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it) (*it)->OnCommData(event, view);
}

// --- Instrument ---

void CCutRBottom::OnCodeTablesBuilt() {
  if (m_stockRecord != nullptr) TakeListedPreviousClose(*m_stockRecord);
  for (CZQDrawObj* object : m_owned) {
    // An intraday chart that took a new day would ask for it under a tag of its own, which
    // turns the page's answers stale.
    if (dynamic_cast<CCutStockTrend*>(object) == nullptr) object->OnCodeTablesBuilt();
  }
}

int CCutRBottom::ChangeStock(const foundation::CStockRecord* record) {
  if (record == nullptr) return 0;
  views::CZQView* view = OwnView();
  const bool forced = view != nullptr && view->MainObjectHasStyle(kWholeStyle);
  if (m_stockRecord != nullptr && !forced) {
    platform::ByteWriter a;
    platform::ByteWriter b;
    m_stockRecord->WriteRaw(a);
    record->WriteRaw(b);
    if (a.TakeBytes() == b.TakeBytes() && m_stockRecord->PreviousClose() == record->PreviousClose() &&
        m_stockRecord->BaseVolume() == record->BaseVolume()) {
      return 0;
    }
  }
  SetStockRecord(record);
  RecalcLayout(m_rect, view, 0);
  if (m_mode == kModeIndex && m_indexChart != nullptr) {
    const int kind = foundation::GetMarketGroup(record->Code().marketType) == 0x1100 ? 17 : 26;
    if (const foundation::CStockRecord* index = marketdata::GetIndexStock(kind)) m_indexChart->SetCutStock(index);
  }
  for (CDrawRTable* table : {static_cast<CDrawRTable*>(m_topPanel), static_cast<CDrawRTable*>(m_detail)}) {
    GiveStock(table);
  }
  if (m_trendChart != nullptr) m_trendChart->SetCutStock(record);
  if (m_orderFlow != nullptr) m_orderFlow->SetStock(record, view);
  if (m_stockPrice != nullptr) {
    m_stockPrice->SetStock(record, 1, view);
    m_stockPrice->ClearEntries(view);
  }
  for (CCutSmallPicture* picture : m_pictures) {
    if (picture == nullptr) continue;
    picture->SetStockRecord(record);
    if (CZQDrawObj* figure = picture->Figure()) figure->SetStockRecord(record);
  }
  for (auto& [mode, label] : m_labels) label->ChangeStock(record);
  if ((record->Code().marketType & 0xF000) == 0x4000 || (record->Code().marketType & 0xF000) == 0x5000) {
    GiveStock(m_futuresHold);
  }
  // The Hong Kong and statistics tables made so far follow the instrument (the five-level book is
  // the quote panel and has it already).
  for (int mode = 40012; mode <= 40024; ++mode) {
    if (mode == m_mode || IsHKTableMade(mode)) GiveStock(HKModeTable(mode));
  }
  NotifyPageMode(m_mode);
  if (m_title != nullptr && ((view != nullptr && !InLayoutUnit()) || m_mode == kModeTitleOnly)) GiveStock(m_title);
  return 0;
}

std::string CCutRBottom::GetNameAt(QPoint point) const {
  if (m_topPanel != nullptr && !IsExpanded(m_mode) && m_topPanel->GetObjectRect().contains(point)) {
    return m_topPanel->GetNameAt(point);
  }
  if (CZQBase* object = ModeObject(); object != nullptr && m_labels.count(m_mode) == 0) return object->GetNameAt(point);
  return Name();
}

// --- Input ---

int CCutRBottom::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (m_title != nullptr && m_title->IsVisible() &&
      m_title->OnLButtonDown(static_cast<std::uint32_t>(m_mode), x, y, view) != 0) {
    return 1;
  }
  // The paging arrows of the list panels.
  if (m_mode >= 40014 && m_mode <= 40018) {
    if (auto* list = dynamic_cast<CDrawRListTable*>(HKModeTable(m_mode));
        list != nullptr && list->IsVisible() && list->OnLButtonDown(flags, x, y, view) != 0) {
      return 1;
    }
  }
  for (CDrawRTable* table : {static_cast<CDrawRTable*>(m_topPanel), static_cast<CDrawRTable*>(m_detail)}) {
    if (table != nullptr && table->IsVisible() && table->OnLButtonDown(flags, x, y, view) != 0) return 1;
  }
  // A click on the volume-at-price chart puts its cursor on the nearest price.
  if (m_mode == kModePrices && m_stockPrice != nullptr && m_stockPrice->IsVisible() &&
      m_stockPrice->GetObjectRect().contains(QPoint(x, y))) {
    m_stockPrice->HitTest(QPoint(x, y), view, true, flags);
    return 1;
  }
  return 0;
}

int CCutRBottom::OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) {
  for (CDrawRTable* table : {static_cast<CDrawRTable*>(m_topPanel), static_cast<CDrawRTable*>(m_detail)}) {
    if (table != nullptr && table->IsVisible() && table->OnMouseMove(flags, x, y, view) != 0) return 1;
  }
  return 0;
}

int CCutRBottom::OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) {
  return m_topPanel != nullptr && m_topPanel->OnContextMenu(flags, x, y, view) != 0 ? 1 : 0;
}

int CCutRBottom::OnMouseWheel(std::uint32_t flags, int delta, int x, int y, views::CZQView* view) {
  if ((m_mode == 40001 || m_mode == 40010 || m_mode == 40025) && m_detail != nullptr) {
    return m_detail->OnMouseWheel(flags, delta, x, y, view);
  }
  if (m_mode == kModePrices && m_stockPrice != nullptr) return m_stockPrice->OnMouseWheel(flags, delta, x, y, view);
  if (auto* scrolled = dynamic_cast<CDrawRScrolledTable*>(HKModeTable(m_mode)); scrolled != nullptr && scrolled->IsVisible()) {
    return scrolled->OnMouseWheel(flags, delta, x, y, view);
  }
  return 0;
}

int CCutRBottom::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  CZQBase* target = nullptr;
  if (m_mode == 40001 || m_mode == 40010 || m_mode == 40025) target = m_detail;
  else if (m_mode == kModeTrend) target = m_trendChart;
  else if (m_mode == kModeIndex) target = m_indexChart;
  else if (m_mode == kModePrices) target = m_stockPrice;
  else if (m_mode == 40020 || m_mode == 40023 || m_mode == 40024) target = HKModeTable(m_mode);
  return target != nullptr ? target->OnCursorKey(key, repeat, flags, view) : 0;
}

int CCutRBottom::OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) {
  const QPoint point(x, y);
  if (m_topPanel != nullptr && m_topPanel->IsVisible() && m_topPanel->GetObjectRect().contains(point)) {
    if (m_topPanel->OnLButtonDblClk(flags, x, y, view) != 0) return 1;
    // A double click on a quote table is swallowed (the table itself does not expand).
    if (dynamic_cast<CDrawRStockQuote*>(m_topPanel) != nullptr && !m_topPanel->HasStyle(kWholeStyle)) return 1;
  }
  // A broker entry of a Hong Kong queue opens the broker window at its seat.
  if (m_mode >= 40014 && m_mode <= 40017) {
    if (CDrawRTable* table = HKModeTable(m_mode); table != nullptr && table->IsVisible() &&
                                                   table->GetObjectRect().contains(point) &&
                                                   table->OnLButtonDblClk(flags, x, y, view) != 0) {
      return 1;
    }
  }
  // A hosted page switches between the area under the quote panel and the whole area.
  if (m_mode >= 40030 && m_mode <= 40048) {
    SetExpanded(m_mode, !IsExpanded(m_mode));
    RecalcLayout(m_rect, view, 0);
    return 0;
  }
  CZQBase* object = nullptr;
  if (m_mode == 40001 || m_mode == 40010 || m_mode == 40025) object = m_detail;
  else if (m_mode == kModeTrend) object = (view != nullptr && view->IsPageMode(2)) ? nullptr : m_trendChart;
  else if (m_mode == kModeIndex) object = m_indexChart;
  else if (m_mode == kModePrices) object = m_stockPrice;
  if (object == nullptr || !object->GetObjectRect().contains(point)) return 0;
  SetExpanded(m_mode, !IsExpanded(m_mode));
  RecalcLayout(m_rect, view, 0);
  return 1;
}

}  // namespace charts
