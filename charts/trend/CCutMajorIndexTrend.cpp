#include "charts/trend/CCutMajorIndexTrend.h"

#include <algorithm>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/kline/KLineShared.h"
#include "charts/trend/InfoMarkers.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteReader.h"
#include "settings/CSysConfig.h"
#include "views/CZQBaseView.h"
#include "views/ViewTypes.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kIndexTrendCutRegistered = platform::RegisterRuntimeClass(&CCutMajorIndexTrend::kRuntimeClass);

// The points of an index's day.
constexpr int kIndexTrendPoints = 241;
constexpr std::uint32_t kIndexTrendPaneBits = 64;
constexpr std::uint32_t kIndexVolumePaneBits = 0x88080;
// The trend painter's state on the leading pages and in the scale mode.
constexpr std::uint32_t kIndexLeadingBits = 0x20000;
constexpr std::uint32_t kIndexScaleModeBits = 0x20020;
// The information function of the intraday items.
constexpr int kIndexInfoFunction = 96;
// Colour items of the title line.
constexpr int kIndexTitleBackground = 4;
constexpr int kIndexTitlePrice = 30;
constexpr int kIndexTitleLeading = 32;
constexpr int kIndexTitleLongShort = 9;
constexpr int kIndexTitleVolume = 25;

IndexInfoBrowserHook& InfoBrowser() {
  static IndexInfoBrowserHook hook;
  return hook;
}

IndexInfoConnectionHook& IndexInfoConnectionReader() {
  static IndexInfoConnectionHook hook;
  return hook;
}

}  // namespace

void InstallIndexInfoBrowser(IndexInfoBrowserHook hook) { InfoBrowser() = std::move(hook); }
void InstallIndexInfoConnectionReader(IndexInfoConnectionHook hook) { IndexInfoConnectionReader() = std::move(hook); }

const platform::CRuntimeClass CCutMajorIndexTrend::kRuntimeClass =
    platform::MakeRuntimeClass<CCutMajorIndexTrend>("CCutMajorIndexTrend", &CCutBase::kRuntimeClass);

CCutMajorIndexTrend::CCutMajorIndexTrend() { SetName("[大盘-分时走势]"); }

CCutMajorIndexTrend::CCutMajorIndexTrend(const QRect& rect, const foundation::CStockRecord* stock,
                                         views::CZQView* view)
    : CCutBase(rect) {
  SetName("[大盘-分时走势]");
  AddStyle(1);
  SetView(view);
  CreatePanes();
  KeepStock(stock);
  m_oldRect = rect;
  if (stock != nullptr) TakeMarket(*stock);
}

bool CCutMajorIndexTrend::TakeMarket(const foundation::CStockRecord& stock) {
  // An index whose market has no table gets no units and no day.
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(stock.Code().marketType);
  if (table == nullptr || table->Head().date < 1) return false;
  const foundation::StockCode& code = stock.Code();
  const int unit = marketdata::GetPriceUnitOfCode(&code);
  m_trend->SetPriceUnit(unit > 0 ? unit : 1000, settings::GetPriceDecimals(code), false);
  m_volume->SetPriceUnit(1, 0, false);
  m_day.Allocate(kIndexTrendPoints, MinuteDay::Indicator::kLeading);
  m_trend->SetTimeAxis(kIndexTrendPoints);
  m_volume->SetTimeAxis(kIndexTrendPoints);
  m_preClose = stock.PreviousClose();
  m_trend->SetPreClose(m_preClose);
  return true;
}

CCutMajorIndexTrend::~CCutMajorIndexTrend() = default;

void CCutMajorIndexTrend::CreatePanes() {
  auto trend = std::make_unique<CDrawTMajorIndexTrend>(QRect(), QMargins(60, 20, 60, 0), kIndexTrendPaneBits);
  trend->SetParent(this);
  trend->SetView(OwnView());
  m_trend = trend.get();
  m_widthStep = m_trend->ZoomLevel();
  AddPane(std::move(trend));
  auto volume = std::make_unique<CDrawTVolume>(QRect(), QMargins(60, 18, 60, 18), kIndexVolumePaneBits);
  volume->SetParent(this);
  volume->SetView(OwnView());
  m_volume = volume.get();
  AddPane(std::move(volume));
  auto divider = std::make_unique<CDrawHorzSplitter>(QRect(), OwnView(), this);
  divider->AddUpperPane(m_trend->GetId());
  divider->AddLowerPane(m_volume->GetId());
  divider->RestoreId(kFirstDividerId, kHorzDividerKind);
  m_divider = divider.get();
  AddDrawObject(std::move(divider));
}

bool CCutMajorIndexTrend::IsLeadingPage() const {
  const views::CZQView* view = OwnView();
  if (view == nullptr) return false;
  const settings::CodeRecord* record = view->GetCodeRecord();
  return record != nullptr && (record->kind == kLeadingPageShanghai || record->kind == kLeadingPageShenzhen);
}

void CCutMajorIndexTrend::KeepStock(const foundation::CStockRecord* stock) {
  if (stock != nullptr) {
    CZQDrawObj::SetStockRecord(stock);
    ConvertIndexCode(&stock->Code(), &m_infoCode);
  } else {
    CZQDrawObj::FreeStockRecord();
    m_infoCode = foundation::StockCode{};
  }
  if (m_trend == nullptr || m_trend->Painter() == nullptr) return;
  if (IsLeadingPage()) m_trend->Painter()->SetState(kIndexLeadingBits);
  else m_trend->Painter()->ClearState(kIndexLeadingBits);
}

bool CCutMajorIndexTrend::ChangeStock(const foundation::CStockRecord* stock) {
  if (m_trend == nullptr) return false;
  KeepStock(stock);
  if (stock != nullptr && OwnView() != nullptr) OwnView()->OnStockShown(*stock);
  if (stock != nullptr && !TakeMarket(*stock)) {
    // No day of the last instrument stays behind under the new one.
    m_day.Allocate(0, MinuteDay::Indicator::kLeading);
    m_cursor = -1;
    FeedPanes(0, nullptr);
    return false;
  }
  m_day.Clear();
  m_cursor = -1;
  FeedPanes(0, nullptr);
  m_timeLabelText.clear();
  m_valueLabelText.clear();
  m_timeLabelRect = QRect();
  m_valueLabelRect = QRect();
  m_infoReceived = 0;
  m_info.clear();
  if (OwnView() != nullptr) OwnView()->InvalidateObject(this);
  return true;
}

void CCutMajorIndexTrend::SetCutStock(const foundation::CStockRecord* stock) {
  if (ChangeStock(stock)) RequestData();
}

void CCutMajorIndexTrend::FeedPanes(int firstIndex, views::CZQView* view) {
  if (m_trend == nullptr) return;
  TrendDataBlock trend = IsLeadingPage() ? m_day.LeadingBlock(firstIndex, m_preClose) : m_day.PriceBlock(firstIndex, m_preClose);
  if (m_day.DataCount() == 0) trend.high = trend.low = m_preClose;
  m_trend->OnUpdate(trend, view);
  m_volume->SetVolumeData(m_day.VolumeBlock(firstIndex, m_preClose), view);
}

childframe::RequestBuffer CCutMajorIndexTrend::BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag,
                                                            int, childframe::StockItemList& items) {
  if (stock == nullptr) stock = m_stockRecord.get();
  if (stock == nullptr) return {};
  items.push_back(stock);
  return BuildMinuteRequest(IsLeadingPage() ? kMinuteAnswerIndexTrend : kMinuteAnswerPrices, tag, RequestKey(),
                            stock->Code());
}

void CCutMajorIndexTrend::RequestData() {
  views::CZQView* view = OwnView();
  if (view == nullptr || m_stockRecord == nullptr) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::StockItemList items;
  childframe::RequestList requests;
  // The day's information items ride along until their answer has come.
  if (m_infoReceived == 0) {
    view->GetInfoMenu(m_stockRecord.get(), static_cast<std::uint8_t>(tag), views::kKindTrend, requests);
    m_infoTag = tag;
  }
  childframe::RequestBuffer trend = BuildRequest(nullptr, tag, 0, items);
  if (trend.empty()) return;
  requests.push_back(std::move(trend));
  // The index panel beside the page asks in the same batch: its member list has no other request.
  if (views::CViewObject* panel = view->GetRightPanelManager()) {
    childframe::RequestBuffer side = panel->BuildRequest(m_stockRecord.get(), tag, 0, items);
    if (!side.empty()) requests.push_back(std::move(side));
  }
  childframe::SendRequestBatch(tag, requests, items, 1, this);
}

void CCutMajorIndexTrend::OnCommData(const CommEvent* event, views::CZQView* view) {
  if (!HasDay() || event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0 || m_stockRecord == nullptr) {
    return;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  if (TakeInfoAnswer(answer)) return;
  if (IsAnswerType(answer, 0)) {
    if (TakePushedRow(answer)) Refresh(view, 0, 0);
    return;
  }
  if (!AcceptsAnswer(event)) return;
  if (!IsAnswerType(answer, kMinuteAnswerIndexTrend) && !IsAnswerType(answer, kMinuteAnswerPrices)) return;
  if (!TakeTrendAnswer(answer)) return;
  Refresh(view, 0, 0);
}

void CCutMajorIndexTrend::OnInfoData(const CommEvent* event, views::CZQView* view) {
  if (!HasDay() || !m_infoTag || event == nullptr || event->state != comm_event::kAnswerComplete ||
      event->answer == nullptr || event->totalLength <= 0 || !IndexInfoConnectionReader()) {
    return;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  if (answer.size() <= foundation::RequestHeader::kTagOffset || foundation::PacketTagOf(answer) != *m_infoTag) return;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if ((type & 0x000F) != 3 || (type & 0x0F00) != 0x100) return;
  std::vector<foundation::InfoRecordGroup> groups;
  if (!IndexInfoConnectionReader()(answer, groups)) return;
  m_infoReceived = 1;
  TakeInfoGroups(std::move(groups));
  Refresh(view, 0, 0);
}

bool CCutMajorIndexTrend::TakeInfoAnswer(AnswerBytes answer) {
  if (answer.size() < 16) return false;
  platform::ByteReader reader(answer);
  reader.Seek(8);
  foundation::StockCode code{};
  if (!foundation::ReadStockCode(reader, code)) return false;
  if (!(code == m_infoCode) && !(code == m_stockRecord->Code())) return false;
  std::vector<foundation::InfoRecordGroup> groups;
  if (foundation::ReadInfoIndexAnswer(kIndexInfoFunction, answer, nullptr, &groups) == 0) return false;
  m_infoReceived = 1;
  TakeInfoGroups(std::move(groups));
  return true;
}

bool CCutMajorIndexTrend::TakeTrendAnswer(AnswerBytes answer) {
  const std::int32_t preClose = m_stockRecord->PreviousClose();
  if (!m_day.TakeMinuteAnswer(answer, preClose)) return false;
  m_preClose = preClose;
  MarkPoints();
  FeedPanes(0, OwnView());
  return true;
}

bool CCutMajorIndexTrend::TakePushedRow(AnswerBytes answer) {
  if (m_day.DataCount() == 0) return false;
  AnswerBytes row;
  if (CollectInAnswer(answer, &row, nullptr, nullptr) < 0) return false;
  MinuteUpdate update;
  if (!ReadMinuteUpdate(row, update)) return false;
  const int before = m_day.DataCount();
  // The panes redraw once, after both have their blocks.
  CRedrawSuspender suspended;
  if (!m_day.TakeUpdate(update, m_preClose)) return false;
  m_preClose = m_stockRecord->PreviousClose();
  FeedPanes(before - 1, OwnView());
  return true;
}

int CCutMajorIndexTrend::ItemPoint(const foundation::InfoRecord& item) const {
  if (m_stockRecord == nullptr) return -1;
  const auto hhmmss = static_cast<std::int32_t>(foundation::InfoRecordStamp(item));
  const int point = marketdata::TimeToTrendIndex(m_stockRecord->Code().marketType, hhmmss / 100);
  return std::max(0, point);
}

void CCutMajorIndexTrend::TakeInfoGroups(std::vector<foundation::InfoRecordGroup> groups) {
  m_info = std::move(groups);
  MarkPoints();
  if (OwnView() != nullptr) OwnView()->InvalidateObject(this);
}

void CCutMajorIndexTrend::MarkPoints() {
  // Old marks go first: a point never names a group of a list that was replaced.
  m_day.ClearMarks();
  for (std::size_t group = 0; group < m_info.size(); ++group) {
    for (const foundation::InfoRecord& item : m_info[group].items) {
      const int point = ItemPoint(item);
      if (point < m_day.Capacity()) m_day.MarkPoint(point, static_cast<int>(group));
    }
  }
}

QRect CCutMajorIndexTrend::MarkerStrip() const {
  if (m_trend == nullptr) return {};
  const QRect area = m_trend->GetPainterRect();
  return QRect(area.x(), area.y(), area.width(), kInfoMarkerStripHeight);
}

int CCutMajorIndexTrend::MarkedPointNear(int a) const {
  return FindMarkedPointNear(a, m_day.DataCount(), [this](int point) { return m_day.MarkGroup(point); });
}

std::string CCutMajorIndexTrend::MarkerTipText(int a) const {
  const int point = MarkedPointNear(a);
  return InfoMarkerText(m_info, m_day.MarkGroup(point), point,
                        [this](const foundation::InfoRecord& item) { return ItemPoint(item); });
}

int CCutMajorIndexTrend::OnMouseOverMarker(std::uint32_t, QPoint point, views::CZQView* view) {
  if (view == nullptr || m_trend == nullptr || m_day.DataCount() == 0 || m_info.empty()) return 0;
  if (!MarkerStrip().contains(point)) return 0;
  const int a = m_trend->PointFromPosition(point.x(), point.y(), true);
  if (a < 0) return 0;
  const std::string text = MarkerTipText(a);
  if (text.empty()) return 0;
  return view->ShowChartTip(kIndexInfoTipId, kIndexInfoTipTitle, {}, text);
}

int CCutMajorIndexTrend::OpenInfoBrowser(int point, views::CZQView* view) {
  if (!InfoBrowser() || m_stockRecord == nullptr) return 0;
  const int group = m_day.MarkGroup(point);
  const foundation::InfoRecord* item = nullptr;
  if (group >= 0 && group < static_cast<int>(m_info.size()) && !m_info[static_cast<std::size_t>(group)].items.empty()) {
    item = &m_info[static_cast<std::size_t>(group)].items.front();
  }
  return InfoBrowser()(item, m_stockRecord->Code(), view);
}

int CCutMajorIndexTrend::OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (m_trend == nullptr || m_day.DataCount() == 0 || !MarkerStrip().contains(QPoint(x, y))) {
    return CCutBase::OnLButtonDblClk(flags, x, y, view);
  }
  // The cursor point when it carries items, else the marked point nearest it.
  int point = m_cursor >= 0 ? m_cursor : m_trend->PointFromPosition(x, y, true);
  if (m_day.MarkGroup(point) < 0) point = MarkedPointNear(point);
  const int group = m_day.MarkGroup(point);
  if (group < 0 || group >= static_cast<int>(m_info.size()) || m_info[static_cast<std::size_t>(group)].items.empty()) {
    return 0;
  }
  return OpenInfoBrowser(point, view) != 0 ? 1 : 0;
}

int CCutMajorIndexTrend::RecalcLayout(const QRect& rect, views::CZQView* view, int mode) {
  if (m_trend == nullptr) return 0;
  int trendHeight = rect.height() / 3 * 2;
  const QRect trendRect = m_trend->GetObjectRect();
  if (mode != 0 && !trendRect.isEmpty()) {
    const QRect both = trendRect.united(m_volume->GetObjectRect());
    if (both.height() > 0) {
      const float share = static_cast<float>(trendRect.height()) / static_cast<float>(both.height());
      trendHeight = static_cast<int>(static_cast<float>(rect.height()) * share);
    }
  }
  m_trend->SetRectInView(QRect(rect.x(), rect.y(), rect.width(), trendHeight), view);
  m_volume->SetRectInView(QRect(rect.x(), rect.y() + trendHeight, rect.width(), rect.height() - trendHeight), view);
  if (m_divider != nullptr) {
    m_divider->SetRectInView(QRect(rect.x(), rect.y() + trendHeight, rect.width(), kDividerHeight), nullptr);
  }
  FeedPanes(0, nullptr);
  m_oldRect = rect;
  CCutBase::RecalcLayout(rect, view, mode);
  if (view != nullptr) view->InvalidateObject(this);
  return 1;
}

bool CCutMajorIndexTrend::SetRectInView(const QRect& rect, views::CZQView* view) {
  CZQDrawObj::SetRectInView(rect, view);
  // A docked data window keeps its height across the cut's whole width.
  RecalcLayout(PlacePinnedFloatBox(rect, view, true), view, 0);
  return true;
}

int CCutMajorIndexTrend::GetDisplayMode() const { return IsLeadingPage() ? 1 : CCutBase::GetDisplayMode(); }

void CCutMajorIndexTrend::SetDisplayMode(int value) {
  if (IsLeadingPage() || value == CCutBase::GetDisplayMode()) return;
  CCutBase::SetDisplayMode(value);
  m_titleMode = value > 0 ? 1 : 0;
  if (m_trend == nullptr) return;
  if (CIndicatorPainterBase* painter = m_trend->Painter()) {
    if (m_titleMode != 0) painter->SetState(kIndexScaleModeBits);
    else painter->ClearState(kIndexScaleModeBits);
  }
  RecalcLayout(m_rect, OwnView(), 1);
}

void CCutMajorIndexTrend::Refresh(views::CZQView* view, int a, int b) {
  CCutBase::Refresh(view, a, b);
  HighlightTitleInActiveView(m_trend, view);
}

int CCutMajorIndexTrend::DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) {
  if (m_stockRecord == nullptr) return 0;
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::ColorRef inverse = config != nullptr ? config->Color(kIndexTitleBackground).GetInverseColor() : 0xFFFFFF;
  const views::CZQView* view = OwnView();
  const settings::CodeRecord* record = view != nullptr ? view->GetCodeRecord() : nullptr;
  std::string name = m_stockRecord->Name();
  if (record != nullptr && record->kind == kLeadingPageShanghai) name = "上证领先";
  if (record != nullptr && record->kind == kLeadingPageShenzhen) name = "深证领先";
  std::vector<CDrawTechKLine::TitleItem> items = {{name, inverse}, {"分时", CDrawTechKLine::ItemColour(kIndexTitlePrice)}};
  if (IsLeadingPage()) {
    items.push_back({"领先", CDrawTechKLine::ItemColour(kIndexTitleLeading)});
    items.push_back({"多空", CDrawTechKLine::ItemColour(kIndexTitleLongShort)});
  }
  items.push_back({"成交量", CDrawTechKLine::ItemColour(kIndexTitleVolume)});
  return pane.DrawTitleLine(dc, items);
}

}  // namespace charts
