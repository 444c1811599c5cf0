#include "charts/trend/CCutMajorIndexADLBBI.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "platform/Archive.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kIndexCutRegistered = platform::RegisterRuntimeClass(&CCutMajorIndexADLBBI::kRuntimeClass);

constexpr std::uint32_t kIndexCutTrendBits = 0x40;
constexpr std::uint32_t kIndexCutVolumeBits = 0x88080;
constexpr std::uint32_t kIndexCutIndicatorBits = 0xA8080;
// The trend painter's state in title mode: left scale on, top band fixed.
constexpr std::uint32_t kIndexCutTitleModeBits = 0x20020;
// The data window's flag for cursor values.
constexpr int kIndexCutDataWindowFlag = 1;
// Keys.
// Colour items of the title line.
constexpr int kIndexCutBackground = 4;
constexpr int kIndexCutPriceLine = 30;
constexpr int kIndexCutVolumeText = 25;
constexpr int kIndexCutBuySellText = 27;
constexpr int kIndexCutAdlText = 28;
constexpr int kIndexCutLongShortText = 29;

MinuteDay::Indicator IndicatorOfKind(int kind) {
  switch (kind) {
    case 21: return MinuteDay::Indicator::kAdl;
    case kBreadthLongShort: return MinuteDay::Indicator::kLongShort;
    case kBreadthBuySell: return MinuteDay::Indicator::kBuySell;
    default: return MinuteDay::Indicator::kNone;
  }
}

}  // namespace

int BreadthPageKind(int pageCode) { return pageCode >= 30 && pageCode <= 32 ? pageCode - 9 : pageCode; }

const platform::CRuntimeClass CCutMajorIndexADLBBI::kRuntimeClass =
    platform::MakeRuntimeClass<CCutMajorIndexADLBBI>("CCutMajorIndexADLBBI", &CCutBase::kRuntimeClass);

CCutMajorIndexADLBBI::CCutMajorIndexADLBBI() { SetName("[大盘-分时走势]"); }

CCutMajorIndexADLBBI::CCutMajorIndexADLBBI(const QRect& rect, views::CZQView* view,
                                           const foundation::CStockRecord* stock, int pageCode)
    : CCutBase(rect), m_pageCode(pageCode) {
  SetName("[大盘-分时走势]");
  AddStyle(1);
  SetView(view);
  CreatePanes();
  SetStockRecord(stock);
}

CCutMajorIndexADLBBI::~CCutMajorIndexADLBBI() = default;

void CCutMajorIndexADLBBI::CreatePanes() {
  auto trend = std::make_unique<CDrawTMajorIndexTrend>(QRect(), QMargins(60, 20, 60, 0), kIndexCutTrendBits);
  trend->SetParent(this);
  m_trend = trend.get();
  m_zoomLevel = m_trend->ZoomLevel();
  AddPane(std::move(trend));
  auto volume = std::make_unique<CDrawTVolume>(QRect(), QMargins(60, 18, 60, 0), kIndexCutVolumeBits);
  volume->SetParent(this);
  m_volume = volume.get();
  AddPane(std::move(volume));
  const int kind = BreadthPageKind(m_pageCode);
  std::unique_ptr<CMinuteIndicatorPane> indicator;
  switch (kind) {
    case 21:
      m_requestType = kMinuteAnswerAdl;
      indicator = std::make_unique<CDrawTMajorIndexADL>(QRect(), QMargins(60, 3, 60, 18));
      break;
    case kBreadthLongShort:
      m_requestType = kMinuteAnswerLongShort;
      indicator = MakeBreadthPane(kind, QRect(), QMargins(60, 18, 60, 18));
      break;
    case kBreadthBuySell:
      m_requestType = kMinuteAnswerBuySell;
      indicator = MakeBreadthPane(kind, QRect(), QMargins(60, 18, 60, 18));
      break;
    default: return;
  }
  if (m_volume->Painter() != nullptr) m_volume->Painter()->ClearState(kIndexCutVolumeBits);
  if (indicator != nullptr) {
    indicator->SetParent(this);
    if (indicator->Painter() != nullptr) indicator->Painter()->SetState(kIndexCutIndicatorBits);
    m_indicator = indicator.get();
    AddPane(std::move(indicator));
  }
  if (m_indicator == nullptr) return;
  // The dividers between the trend and volume panes and between the volume and indicator panes.
  const std::pair<CZQBase*, CZQBase*> neighbours[] = {{m_trend, m_volume}, {m_volume, m_indicator}};
  for (int n = 0; n < 2; ++n) {
    auto divider = std::make_unique<CDrawHorzSplitter>(QRect(), OwnView(), this);
    divider->AddUpperPane(neighbours[n].first->GetId());
    divider->AddLowerPane(neighbours[n].second->GetId());
    divider->RestoreId(kFirstDividerId + static_cast<std::uint32_t>(n), kHorzDividerKind);
    m_dividers[n] = divider.get();
    AddDrawObject(std::move(divider));
  }
}

CZQMinuteFigure* CCutMajorIndexADLBBI::GetSecondCursorPane() const {
  if (m_indicator != nullptr) return m_indicator;
  return m_volume;
}

void CCutMajorIndexADLBBI::SetStockRecord(const foundation::CStockRecord* record) {
  if (record == nullptr) return;
  CZQDrawObj::SetStockRecord(record);
  const foundation::StockCode& code = m_stockRecord->Code();
  if (m_trend != nullptr) {
    const int unit = marketdata::GetPriceUnitOfCode(&code);
    m_trend->SetPriceUnit(unit > 0 ? unit : 1000, settings::GetPriceDecimals(code), false);
  }
  if (m_volume != nullptr) m_volume->SetPriceUnit(1, 0, false);
  m_preClose = m_stockRecord->PreviousClose();
  const int points = marketdata::GetTrendPointCount(code.marketType);
  if (points <= 0) return;
  SetTimeAxis(points);
  m_cursor = -1;
  if (m_indicator != nullptr) {
    m_indicator->SetPriceUnit(BreadthPageKind(m_pageCode) == kBreadthBuySell ? 100 : 1, 0, false);
  }
  FeedPanes(0, nullptr);
  if (m_trend != nullptr) m_trend->SetPreClose(m_preClose);
  if (OwnView() != nullptr) OwnView()->InvalidateObject(this);
}

void CCutMajorIndexADLBBI::SetCutStock(const foundation::CStockRecord* stock) {
  SetStockRecord(stock);
  RequestData();
}

void CCutMajorIndexADLBBI::SetTimeAxis(int points) {
  if (points > 0) m_day.Allocate(points, IndicatorOfKind(BreadthPageKind(m_pageCode)));
  m_day.Clear();
  for (CDrawTechKLine* pane : {static_cast<CDrawTechKLine*>(m_indicator), static_cast<CDrawTechKLine*>(m_trend),
                               static_cast<CDrawTechKLine*>(m_volume)}) {
    if (pane != nullptr) pane->SetTimeAxis(m_day.Capacity());
  }
}

void CCutMajorIndexADLBBI::FeedPanes(int firstIndex, views::CZQView* view) {
  if (m_trend != nullptr) m_trend->OnUpdate(m_day.PriceBlock(firstIndex, m_preClose), view);
  if (m_volume != nullptr) m_volume->SetVolumeData(m_day.VolumeBlock(firstIndex, m_preClose), view);
  if (m_indicator != nullptr) m_indicator->SetIndicatorData(m_day.IndicatorBlock(firstIndex, m_preClose), view);
}

childframe::RequestBuffer CCutMajorIndexADLBBI::BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag,
                                                             int, childframe::StockItemList& items) {
  if (stock == nullptr) stock = m_stockRecord.get();
  if (stock == nullptr) return {};
  items.push_back(stock);
  return BuildMinuteRequest(m_requestType, tag, RequestKey(), stock->Code());
}

void CCutMajorIndexADLBBI::RequestData() {
  if (OwnView() == nullptr || m_stockRecord == nullptr) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::StockItemList items;
  childframe::RequestList requests;
  requests.push_back(BuildRequest(nullptr, tag, 0, items));
  if (requests.back().empty()) return;
  childframe::SendRequestBatch(tag, requests, items, 1, this);
}

void CCutMajorIndexADLBBI::OnCommData(const CommEvent* event, views::CZQView* view) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0) {
    return;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  // A code-list answer is everyone's: the cut takes the row of its own index from it.
  if (IsAnswerType(answer, 0)) {
    if (TakeCodeListUpdate(answer)) Refresh(view, 0, 0);
    return;
  }
  if (!AcceptsAnswer(event)) return;
  if (!IsAnswerType(answer, m_requestType) || m_stockRecord == nullptr) return;
  if (!m_day.TakeMinuteAnswer(answer, m_stockRecord->PreviousClose())) return;
  m_preClose = m_stockRecord->PreviousClose();
  FeedPanes(0, view);
  Refresh(view, 0, 0);
}

bool CCutMajorIndexADLBBI::TakeCodeListUpdate(AnswerBytes answer) {
  if (m_day.DataCount() == 0 || m_day.Capacity() == 0) return false;
  AnswerBytes row;
  if (CollectInAnswer(answer, &row, nullptr, nullptr) < 0) return false;
  MinuteUpdate update;
  if (!ReadMinuteUpdate(row, update)) return false;
  const int before = m_day.DataCount();
  if (!m_day.TakeUpdate(update)) return false;
  FeedPanes(before - 1, OwnView());
  return true;
}

int CCutMajorIndexADLBBI::RecalcLayout(const QRect& rect, views::CZQView* view, int mode) {
  const bool keep = mode != 0;
  const QRect old = m_oldRect;
  auto share = [&](CZQBase* pane, int fallback) {
    if (keep && pane != nullptr && !pane->GetObjectRect().isEmpty() && old.height() > 0) {
      return pane->GetObjectRect().height() * rect.height() / old.height();
    }
    return fallback;
  };
  const int trendHeight = share(m_trend, rect.height() / 2);
  const int volumeHeight = share(m_volume, rect.height() / 4);
  int top = rect.y();
  if (m_trend != nullptr) m_trend->SetRectInView(QRect(rect.x(), top, rect.width(), trendHeight), view);
  top += trendHeight;
  const int bottom = rect.y() + rect.height();
  const int volumeBottom = m_indicator != nullptr ? top + volumeHeight : bottom;
  if (m_volume != nullptr) m_volume->SetRectInView(QRect(rect.x(), top, rect.width(), volumeBottom - top), view);
  if (m_indicator != nullptr) {
    m_indicator->SetRectInView(QRect(rect.x(), volumeBottom, rect.width(), bottom - volumeBottom), view);
  }
  const int dividerTops[] = {top, volumeBottom};
  for (int n = 0; n < 2; ++n) {
    if (m_dividers[n] != nullptr) m_dividers[n]->SetRectInView(QRect(rect.x(), dividerTops[n], rect.width(), kDividerHeight), nullptr);
  }
  FeedPanes(0, nullptr);
  m_oldRect = m_rect;
  CCutBase::RecalcLayout(rect, view, mode);
  if (view != nullptr) view->InvalidateObject(this);
  return 1;
}

bool CCutMajorIndexADLBBI::SetRectInView(const QRect& rect, views::CZQView* view) {
  CZQDrawObj::SetRectInView(rect, view);
  RecalcLayout(PlacePinnedFloatBox(rect, view, false), view, 0);
  return true;
}

void CCutMajorIndexADLBBI::SetDisplayMode(int value) {
  CCutBase::SetDisplayMode(value);
  const std::uint8_t mode = value != 0 ? 1 : 0;
  if (mode == m_titleMode) return;
  m_titleMode = mode;
  if (m_trend == nullptr) return;
  if (CIndicatorPainterBase* painter = m_trend->Painter()) {
    if (mode != 0) painter->SetState(kIndexCutTitleModeBits);
    else painter->ClearState(kIndexCutTitleModeBits);
  }
  RecalcLayout(m_rect, OwnView(), 1);
}

void CCutMajorIndexADLBBI::Refresh(views::CZQView* view, int a, int b) {
  CCutBase::Refresh(view, a, b);
  HighlightTitleInActiveView(m_trend, view);
}

int CCutMajorIndexADLBBI::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) {
  // The pane under the point is the one the cursor keys and handles go to.
  m_activePane = dynamic_cast<CDrawTechKLine*>(GetPaneAtPoint(point));
  // A drag of a divider or a study keeps the cursor where it is.
  if (m_activePane != nullptr && (m_editPane == nullptr || select)) {
    const int index = m_activePane->PointFromPosition(point.x(), point.y(), true);
    settings::CSysConfig* config = settings::GetSysConfig();
    const bool crossOn = config != nullptr && config->TestFlags(kCrossCursorOn, 0);
    if (crossOn && index >= 0 && index < m_day.DataCount()) MoveCursor(index, view);
  }
  return CCutBase::HitTest(point, view, select, mouseFlags);
}

int CCutMajorIndexADLBBI::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (m_activePane == nullptr) return 0;
  if (handle < 0) return m_activePane->MoveHandle(handle, point, view);
  const int b = m_activePane->PointFromPosition(point.x(), point.y(), true) + 1;
  if (b > 0 && b <= m_day.DataCount() && b - 1 != m_cursor) MoveCursor(b - 1, view);
  return 1;
}

void CCutMajorIndexADLBBI::MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) {
  // A divider or line-study edit keeps its own handling; other handles move the cursor.
  if (m_editPane != nullptr || handle == kWholeHandle) {
    CCutBase::MoveHandleTo(handle, point, view, message);
    return;
  }
  MoveHandle(handle, point, view);
}

Qt::CursorShape CCutMajorIndexADLBBI::GetHandleCursor(int handle) const {
  if (m_editPane != nullptr) return CCutBase::GetHandleCursor(handle);
  if (handle < 0 && handle != kWholeHandle && m_activePane != nullptr) return m_activePane->GetHandleCursor(handle);
  return Qt::CrossCursor;
}

std::vector<std::string> CCutMajorIndexADLBBI::CursorValues(int index) {
  if (m_stockRecord == nullptr || index < 0 || index >= m_day.DataCount() ||
      index >= static_cast<int>(m_day.Records().size()) || index >= static_cast<int>(m_day.Volumes().size())) {
    return {};
  }
  const foundation::StockCode& code = m_stockRecord->Code();
  // The time: "+hh:mm" for a minute of the index's trading day, else as the axis writes it.
  std::string time;
  std::string axis;
  FormatAxisText(axis, index, 0.0, 0);
  const long t = axis.empty() ? -1 : std::strtol(axis.c_str(), nullptr, 10);
  const marketdata::CMarketTable* table = marketdata::FindMarketTable(code.marketType);
  char text[48];
  if (t >= 0 && table != nullptr && t / 10000 == table->Head().date % 10000) {
    std::snprintf(text, sizeof text, "+%02ld:%02ld", (t / 100) % 100, t % 100);
    time = text;
  } else {
    FormatAxisText(time, index, 0.0, kLabelTime);
  }
  const int unit = std::max(1, marketdata::GetPriceUnitOfCode(&code));
  const int decimals = std::clamp<int>(settings::GetPriceDecimals(code), 0, 6);
  const std::int32_t price = m_day.Records()[static_cast<std::size_t>(index)].price;
  const double change = price != 0 ? static_cast<double>(price - m_preClose) / unit : 0.0;
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(price) / unit);
  std::string priceText = text;
  std::snprintf(text, sizeof text, "%.*f", decimals, change);
  std::string changeText = text;
  return {time, priceText, changeText, std::to_string(m_day.Volumes()[static_cast<std::size_t>(index)])};
}

void CCutMajorIndexADLBBI::MoveCursor(int index, views::CZQView* view) {
  if (index == m_cursor) return;
  m_cursor = index;
  if (index < 0) {
    // The view's data window goes with the cursor.
    if (view != nullptr) view->SetCursorMode(0);
    return;
  }
  if (m_indicator != nullptr) m_indicator->MoveCursor(index, view);
  if (m_trend != nullptr) m_trend->MoveCursor(index, view);
  if (m_volume != nullptr) m_volume->MoveCursor(index, view);
  if (view != nullptr) {
    const std::vector<std::string> values = CursorValues(index);
    if (!values.empty()) view->ShowCursorValues(values, kIndexCutDataWindowFlag);
    view->InvalidateObject(this);
  }
}

int CCutMajorIndexADLBBI::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  const bool ctrl = (flags & childframe::kKeyModifierCtrl) != 0;
  const int last = m_day.DataCount() - 1;
  const int first = m_trend != nullptr ? m_trend->FirstVisible() : 0;
  const int lastVisible = m_trend != nullptr ? first + m_trend->VisibleCount() - 1 : last;
  settings::CSysConfig* config = settings::GetSysConfig();
  switch (key) {
    case kTrendKeyEscape:
      if (config != nullptr) config->ClearFlags(kCrossCursorOn, 0);
      if (m_cursor < 0) return 0;
      MoveCursor(-1, view);
      return 1;
    case kTrendKeyUp:
    case kTrendKeyDown: return OnKeyDown(key, static_cast<int>(flags), view);
    default: break;
  }
  if (last < 0) return 0;
  int target = m_cursor;
  if (m_cursor < 0) {
    switch (key) {
      case kTrendKeyEnd: target = std::min(lastVisible, last); break;
      case kTrendKeyHome: target = first; break;
      case kTrendKeyLeft: target = std::min(lastVisible, last); break;
      case kTrendKeyRight: target = first; break;
      default: return 0;
    }
    if ((key == kTrendKeyLeft || key == kTrendKeyRight) && config != nullptr) config->SetFlags(kCrossCursorOn, 0);
  } else if (!StepTrendCursor(key, ctrl, m_cursor, first, m_trend != nullptr ? m_trend->VisibleCount() : last + 1, last,
                              target)) {
    return 0;
  }
  MoveCursor(target, view);
  return 1;
}

int CCutMajorIndexADLBBI::OnKeyDown(int key, int, views::CZQView* view) {
  if (key != kTrendKeyUp && key != kTrendKeyDown) return 0;
  const int level = std::clamp(std::max(0, m_zoomLevel) + (key == kTrendKeyUp ? 1 : -1), 0, kMaxTrendZoomLevel);
  if (level == m_zoomLevel) return 1;
  m_zoomLevel = level;
  for (CDrawTechKLine* pane : {static_cast<CDrawTechKLine*>(m_trend), static_cast<CDrawTechKLine*>(m_volume),
                               static_cast<CDrawTechKLine*>(m_indicator)}) {
    if (pane != nullptr) pane->SetZoomLevel(level, view);
  }
  if (view != nullptr) view->InvalidateObject(this);
  return 1;
}

int CCutMajorIndexADLBBI::DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) {
  if (m_stockRecord == nullptr) return 0;
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::ColorRef inverse = config != nullptr ? config->Color(kIndexCutBackground).GetInverseColor() : 0xFFFFFF;
  std::vector<CDrawTechKLine::TitleItem> items = {
      {m_stockRecord->Name(), inverse},
      {"分时", CDrawTechKLine::ItemColour(kIndexCutPriceLine)},
      {"成交量", CDrawTechKLine::ItemColour(kIndexCutVolumeText)},
  };
  switch (BreadthPageKind(m_pageCode)) {
    case kBreadthBuySell: items.push_back({"买卖力道", CDrawTechKLine::ItemColour(kIndexCutBuySellText)}); break;
    case kBreadthLongShort: items.push_back({"多空指标", CDrawTechKLine::ItemColour(kIndexCutLongShortText)}); break;
    case 21: items.push_back({"ADL 指标", CDrawTechKLine::ItemColour(kIndexCutAdlText)}); break;
    default: break;
  }
  return pane.DrawTitleLine(dc, items);
}

std::string CCutMajorIndexADLBBI::GetNameAt(QPoint point) const {
  return m_trend != nullptr ? m_trend->GetNameAt(point) : CCutBase::GetNameAt(point);
}

bool CCutMajorIndexADLBBI::Serialize(platform::Archive& archive) {
  if (!CCutBase::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    archive.WriteLong(m_pageCode);
    return archive.Ok();
  }
  std::int32_t code = 0;
  if (!archive.ReadLong(code)) return false;
  m_pageCode = code;
  return true;
}

}  // namespace charts
