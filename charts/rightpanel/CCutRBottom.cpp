#include "charts/rightpanel/CCutRBottom.h"

#include <algorithm>

#include "charts/panels/CCutSmallPicture.h"
#include "charts/panels/CDrawOrderFlow.h"
#include "charts/panels/CDrawRFuturesHold.h"
#include "charts/panels/CDrawRFuturesInfo.h"
#include "charts/panels/CDrawRPriceInfo.h"
#include "charts/panels/CDrawRStockBSTen.h"
#include "charts/panels/CDrawRStockInfo.h"
#include "charts/panels/CDrawRStockPrice.h"
#include "charts/rightpanel/CDrawRStockName.h"
#include "charts/rightpanel/RightPanelRules.h"
#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRStockQuote.h"
#include "charts/tables/CDrawRStockTitle.h"
#include "charts/tables/CDrawRTickDetail.h"
#include "charts/trend/CCutStockTrend.h"
#include "childframe/RequestTag.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "settings/CMainHost.h"
#include "views/CZQView.h"

namespace charts {

using namespace rightpanel;

const platform::CRuntimeClass CCutRBottom::kRuntimeClass =
    platform::MakeRuntimeClass<CCutRBottom>("CCutRBottom", &CCutBase::kRuntimeClass);

namespace {

constexpr const char* kBottomSection = "[个股-右小图基本信息]";
constexpr const char* kTrendChartSection = "[商品-右小图势]";
constexpr const char* kIndexChartSection = "[个股-右小图指]";
// An object (or the view's style word) with this bit counts as expanded everywhere.
constexpr std::uint32_t kExpandedStyle = 0x800000;
constexpr std::uint32_t kSmallTrendStyle = 0x4000;
constexpr std::uint32_t kSmallIndexStyle = 0x84000;

bool IsLabelMode(int mode) { return mode >= 40036 && mode <= 40038; }

}  // namespace

CCutRBottom::CCutRBottom() { SetName(kBottomSection); }

CCutRBottom::CCutRBottom(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view)
    : CCutBase(rect) {
  SetName(kBottomSection);
  SetView(view);
  if (stock != nullptr) SetStockRecord(stock);
}

CCutRBottom::~CCutRBottom() {
  // The view destroys the hosted window it made.
  if (platform::Window* window = HostWindow(); window != nullptr && OwnView() != nullptr) {
    views::PanelPageCommand record;
    record.code = 1;
    record.window = window;
    OwnView()->DoPageCommand(kModeHostWindow, &record);
  }
  m_hostWindow = 0;
}

// --- Kind and mode ---

bool CCutRBottom::InLayoutUnit() const {
  views::CZQView* view = OwnView();
  return view != nullptr && (view->IsEmbedded() || view->IsInSplitPage());
}

bool CCutRBottom::IsIndex() const {
  return m_stockRecord != nullptr && IsIndexType(m_stockRecord->Code().marketType);
}

void CCutRBottom::SetPanelKind(int kind) {
  views::CZQView* view = OwnView();
  if (view != nullptr && view->IsEmbedded()) return;
  m_panelKind = kind;
  const bool switchesToTicks = (kind == 3 || kind == 15 || kind == 17) && !HasStyle(kExpandedStyle);
  const int first = FirstModeOfKind(kind);
  if (switchesToTicks) {
    SetMode(kModeTicks);
  } else if (m_mode == -1 && first != -1) {
    SetMode(first);
  }
}

bool CCutRBottom::IsExpanded(int mode) const {
  const int bit = ExpandBitOfMode(mode);
  return bit >= 0 && (m_expand & (1u << bit)) != 0;
}

void CCutRBottom::SetExpanded(int mode, bool expanded) {
  const int bit = ExpandBitOfMode(mode);
  if (bit < 0) return;
  if (expanded) m_expand = static_cast<std::uint16_t>(m_expand | (1u << bit));
  else m_expand = static_cast<std::uint16_t>(m_expand & ~(1u << bit));
}

CZQBase* CCutRBottom::GetModePane(int command) const {
  if (m_mode == kModeIndex && command == kModeIndex) return m_indexChart;
  // The small pictures' figures, named to the main host as they are handed out.
  if (m_mode == kCostPicture && m_pictures[0] != nullptr) return m_pictures[0]->GetFigure(1);
  if (m_mode == kSecondPicture && m_pictures[1] != nullptr) return m_pictures[1]->GetFigure(1);
  return nullptr;
}

int CCutRBottom::SetMode(int mode) {
  if (mode == m_mode) return 0;
  if (m_modeCut != nullptr) {
    if (auto* picture = dynamic_cast<CCutSmallPicture*>(m_modeCut)) picture->OnShowPicture(0);
    m_modeCut->SetVisible(false, OwnView(), true);
    m_modeCut = nullptr;
  }
  m_mode = mode;
  bool request = false;
  switch (mode) {
    case kModeQuote: request = true; break;
    case kModeTicks: case kModeTicksWhole: TickDetail(1); request = true; break;
    case kModePrices: StockPrice(); request = true; break;
    case 40026: FuturesInfo(); break;
    case 40027: PriceInfo(); break;
    case 40028: FuturesHold(); break;
    case kModeTrend: m_modeCut = TrendChart(); request = true; break;
    case kModeIndex: m_modeCut = IndexChart(); request = true; break;
    case 40036: case 40037: case 40038: Label(mode); request = true; break;
    case kOrderFlowPicture: OrderFlow(); request = true; break;
    case 40054:
      if (CDrawRTickDetail* second = TickDetail(2, 0)) {
        second->SetDisplayByte(2);
        m_detail = second;
      }
      request = true;
      break;
    case kModeHostWindow:
      if (HostWindow() == nullptr && OwnView() != nullptr) {
        views::PanelPageCommand record;
        record.code = 2;
        OwnView()->DoPageCommand(kModeHostWindow, &record);
        m_hostWindow = record.window != nullptr ? record.window->Handle() : 0;
      }
      break;
    case 40031: case 40033: case 40034: request = true; break;
    case kCostPicture: case kSecondPicture: case kPictureFour: m_modeCut = SmallPicture(mode); break;
    case kPictureEight:
      m_modeCut = SmallPicture(mode);
      if (m_modeCut != nullptr) static_cast<CCutSmallPicture*>(m_modeCut)->OnShowPicture(1);
      break;
    case 40018: HKModeTable(mode); break;
    default:
      if (HKModeTable(mode) != nullptr) request = true;
      break;
  }
  if (request) RequestModeData();
  NotifyPageMode(mode);
  if (m_modeCut != nullptr && OwnView() != nullptr) static_cast<CCutBase*>(m_modeCut)->AttachToView(OwnView(), true);
  RecalcLayout(m_rect, OwnView(), 0);
  return 0;
}

// --- Panel objects ---

void CCutRBottom::Adopt(std::unique_ptr<CZQDrawObj> object) {
  CZQDrawObj* raw = object.get();
  AddPane(std::move(object));
  m_owned.push_back(raw);
  if (OwnView() != nullptr) OwnView()->AddObject(raw);
}

void CCutRBottom::GiveStock(CDrawRTable* table) {
  if (table != nullptr && m_stockRecord != nullptr) table->SetTableStock({*m_stockRecord}, OwnView());
}

CDrawRStockTitle* CCutRBottom::Title() {
  if (m_title == nullptr) {
    auto title = std::make_unique<CDrawRStockTitle>(QRect());
    m_title = title.get();
    Adopt(std::move(title));
    m_title->SetupTable(OwnView());
    GiveStock(m_title);
  }
  return m_title;
}

CDrawRStockQuote* CCutRBottom::StockQuote(int variant) {
  if (variant < 1 || variant > 4) return nullptr;
  CDrawRStockQuote*& slot = m_stockQuote[variant - 1];
  if (slot == nullptr) {
    if (InLayoutUnit()) {
      const bool allowed = variant == 1 ? (m_mode == 40000 || m_mode == 40012 || m_mode == 40021 || m_mode == 40026 ||
                                           m_mode == 40027)
                                        : variant == 4 || m_mode == 40000;
      if (!allowed) return nullptr;
    }
    auto quote = std::make_unique<CDrawRStockQuote>(QRect(), variant);
    slot = quote.get();
    if (variant == 4) slot->SetVisibleByte(0);
    Adopt(std::move(quote));
    slot->SetupTable(OwnView());
    GiveStock(slot);
  }
  return slot;
}

CDrawRIndexInfo* CCutRBottom::IndexInfo() {
  if (m_indexInfo == nullptr) {
    if (InLayoutUnit() && m_mode != 40000) return nullptr;
    auto info = std::make_unique<CDrawRIndexInfo>(QRect());
    m_indexInfo = info.get();
    Adopt(std::move(info));
    m_indexInfo->SetupTable(OwnView());
    GiveStock(m_indexInfo);
  }
  return m_indexInfo;
}

CDrawRTickDetail* CCutRBottom::TickDetail(int which, int setupKind) {
  if (which < 1 || which > 4) return nullptr;
  CDrawRTickDetail*& slot = m_tickDetail[which - 1];
  if (slot == nullptr) {
    const bool unit = InLayoutUnit();
    if (which == 1) {
      const int cls = m_stockRecord != nullptr ? (m_stockRecord->Code().marketType & 0xF000) : 0x1000;
      if (cls != 0x1000 && cls != 0x2000) return nullptr;
      if (unit && m_mode != 40010 && m_mode != 40025) return nullptr;
    }
    if (which == 3 && unit && m_mode != 40025) return nullptr;
    if (which == 4 && unit && m_mode != 40010) return nullptr;
    auto detail = std::make_unique<CDrawRTickDetail>(QRect());
    slot = detail.get();
    Adopt(std::move(detail));
    // The third table keeps the cut's own instrument: it is never swapped for another one here.
    const int kind = which == 1 ? FirstDetailKind() : which == 2 ? setupKind : which == 4 ? 4 : 2;
    slot->SetupTable(OwnView(), kind);
    GiveStock(slot);
  } else if (which == 1) {
    // The first table follows the class of the instrument shown now.
    slot->SetupTable(OwnView(), FirstDetailKind());
  }
  return slot;
}

int CCutRBottom::FirstDetailKind() const {
  // A stock's trades carry their trade count (the 笔 column); a Hong Kong trade carries a mark
  // there, so its list shows time, price and volume alone. The futures columns (增仓, 开平仓) belong
  // to the futures table only: in a stock's list they named a trade count an open-interest change.
  const foundation::MarketType type = m_stockRecord != nullptr ? m_stockRecord->Code().marketType : 0x1000;
  return (type & 0xF000) == 0x2000 ? 0 : 1;
}

CCutStockTrend* CCutRBottom::TrendChart() {
  if (m_trendChart == nullptr && m_stockRecord != nullptr) {
    auto chart = std::make_unique<CCutStockTrend>(QRect(), OwnView(), m_stockRecord.get(), kSmallTrendStyle);
    m_trendChart = chart.get();
    m_trendChart->SetName(kTrendChartSection);
    m_trendChart->AddStyle(0x10004000);
    m_trendChart->SetVisibleByte(0);
    Adopt(std::move(chart));
    if (OwnView() != nullptr) m_trendChart->AttachToView(OwnView(), false);
  }
  return m_trendChart;
}

CDrawOrderFlow* CCutRBottom::OrderFlow() {
  if (m_orderFlow == nullptr) {
    auto flow = std::make_unique<CDrawOrderFlow>(QRect());
    m_orderFlow = flow.get();
    Adopt(std::move(flow));
    m_orderFlow->SetView(OwnView());
    m_orderFlow->SetStock(m_stockRecord.get(), OwnView());
  }
  return m_orderFlow;
}

CCutStockTrend* CCutRBottom::IndexChart() {
  if (m_indexChart == nullptr && m_stockRecord != nullptr) {
    const int kind = foundation::GetMarketGroup(m_stockRecord->Code().marketType) == 0x1100 ? 17 : 26;
    const foundation::CStockRecord* index = marketdata::GetIndexStock(kind);
    if (index == nullptr) index = m_stockRecord.get();
    auto chart = std::make_unique<CCutStockTrend>(QRect(), OwnView(), index, kSmallIndexStyle);
    m_indexChart = chart.get();
    m_indexChart->SetName(kIndexChartSection);
    m_indexChart->AddStyle(0x10084000);
    Adopt(std::move(chart));
    if (OwnView() != nullptr) m_indexChart->AttachToView(OwnView(), false);
  }
  return m_indexChart;
}

CCutSmallPicture* CCutRBottom::SmallPicture(int pictureId) {
  const int mode = SmallPictureModeOf(pictureId);
  const int slot = mode == kSmallPictureCost ? 0 : mode == kSmallPictureSecond ? 1 : mode == kSmallPictureFour ? 2 : 3;
  if (mode == 0) return nullptr;
  if (m_pictures[slot] == nullptr) {
    auto picture = std::make_unique<CCutSmallPicture>(QRect(), m_stockRecord.get(), OwnView(), mode);
    CCutSmallPicture* raw = picture.get();
    if (mode == kSmallPictureCost) raw->SetName(kCostPictureSection);
    Adopt(std::move(picture));
    m_pictures[slot] = raw;
    // The figure is the panel's: listed and deleted with the panel's objects, once.
    if (CZQDrawObj* figure = raw->AddFigureTo(pictureId, *this)) {
      m_owned.push_back(figure);
      if (OwnView() != nullptr) OwnView()->AddObject(figure);
    }
  }
  return m_pictures[slot];
}

CDrawRStockPrice* CCutRBottom::StockPrice() {
  if (m_stockPrice == nullptr) {
    auto chart = std::make_unique<CDrawRStockPrice>(QRect(), QMargins(60, 30, 30, 40));
    m_stockPrice = chart.get();
    m_stockPrice->SetView(OwnView());
    m_stockPrice->AddStyle(kPriceFormCompact);
    m_stockPrice->SetStock(m_stockRecord.get(), 1, OwnView());
    Adopt(std::move(chart));
  }
  return m_stockPrice;
}

CDrawRPriceInfo* CCutRBottom::PriceInfo() {
  if (m_priceInfo == nullptr) {
    if (InLayoutUnit() && m_mode != 40027) return nullptr;
    auto table = std::make_unique<CDrawRPriceInfo>(QRect());
    m_priceInfo = table.get();
    m_priceInfo->SetView(OwnView());
    Adopt(std::move(table));
    m_priceInfo->BuildLayout(OwnView(), 0);
    GiveStock(m_priceInfo);
  }
  return m_priceInfo;
}

CDrawRFuturesInfo* CCutRBottom::FuturesInfo() {
  if (InLayoutUnit() && m_mode != 40000 && m_mode != 40026) return nullptr;
  const bool board = m_stockRecord != nullptr && IsFuturesBoardType(m_stockRecord->Code().marketType);
  CDrawRFuturesInfo*& slot = board ? m_futuresInfoBoard : m_futuresInfo;
  if (slot == nullptr) {
    auto table = std::make_unique<CDrawRFuturesInfo>(QRect());
    slot = table.get();
    slot->SetView(OwnView());
    Adopt(std::move(table));
    slot->BuildLayout(OwnView(), board ? m_stockRecord.get() : nullptr);
    GiveStock(slot);
  } else if (board && slot->Levels() != CDrawRFuturesInfo::BookLevels(m_stockRecord->Code().marketType)) {
    // The shape is fixed by the layout: a book of another depth needs the layout of its market.
    slot->BuildLayout(OwnView(), m_stockRecord.get());
    GiveStock(slot);
  }
  return slot;
}

CDrawRStockBSTen* CCutRBottom::StockBSTen() {
  if (m_stockBSTen == nullptr) {
    auto table = std::make_unique<CDrawRStockBSTen>(QRect(), 0);
    m_stockBSTen = table.get();
    m_stockBSTen->SetView(OwnView());
    Adopt(std::move(table));
    m_stockBSTen->BuildLayout(OwnView());
    GiveStock(m_stockBSTen);
  }
  return m_stockBSTen;
}

CDrawRStockInfo* CCutRBottom::StockInfo() {
  if (m_stockInfo == nullptr) {
    auto table = std::make_unique<CDrawRStockInfo>(QRect(), 0);
    m_stockInfo = table.get();
    m_stockInfo->SetView(OwnView());
    Adopt(std::move(table));
    m_stockInfo->BuildLayout(OwnView());
    GiveStock(m_stockInfo);
  }
  return m_stockInfo;
}

CDrawRFuturesHold* CCutRBottom::FuturesHold() {
  if (m_futuresHold == nullptr) {
    auto table = std::make_unique<CDrawRFuturesHold>(QRect());
    m_futuresHold = table.get();
    m_futuresHold->SetView(OwnView());
    Adopt(std::move(table));
    m_futuresHold->BuildLayout(OwnView());
    GiveStock(m_futuresHold);
  }
  return m_futuresHold;
}

CZQDrawObj* CCutRBottom::ModeFigure() const {
  const auto* picture = dynamic_cast<const CCutSmallPicture*>(m_modeCut);
  return picture != nullptr ? picture->Figure() : nullptr;
}

CDrawRStockName* CCutRBottom::Label(int mode) {
  if (!IsLabelMode(mode)) return nullptr;
  auto found = m_labels.find(mode);
  if (found != m_labels.end()) return found->second;
  auto label = std::make_unique<CDrawRStockName>(mode);
  CDrawRStockName* raw = label.get();
  Adopt(std::move(label));
  raw->ChangeStock(m_stockRecord.get());
  m_labels.emplace(mode, raw);
  return raw;
}

const foundation::CStockRecord* CCutRBottom::GetStockRecord() const {
  if (m_modeCut != nullptr) return m_modeCut->GetStockRecord();
  return m_stockRecord.get();
}

}  // namespace charts
