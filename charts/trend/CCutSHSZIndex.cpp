#include "charts/trend/CCutSHSZIndex.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/Archive.h"
#include "settings/CurrentStock.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kShszCutRegistered = platform::RegisterRuntimeClass(&CCutSHSZIndex::kRuntimeClass);

constexpr int kShszNameColour = 6;
constexpr int kShszUpColour = 9;
constexpr int kShszDownColour = 10;
constexpr int kShszFlatColour = 11;

std::string ShszFixed(std::int64_t value, int unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value) / (unit > 0 ? unit : 1000));
  return text;
}

}  // namespace

const platform::CRuntimeClass CCutSHSZIndex::kRuntimeClass =
    platform::MakeRuntimeClass<CCutSHSZIndex>("CCutSHSZIndex", &CCutBase::kRuntimeClass);

CCutSHSZIndex::CCutSHSZIndex() { SetName("[大盘-上证深证走势]"); }

CCutSHSZIndex::CCutSHSZIndex(const QRect& rect, views::CZQView* view) : CCutBase(rect) {
  SetName("[大盘-上证深证走势]");
  SetView(view);
  CreatePanes();
  FindIndexRecords();
}

CCutSHSZIndex::~CCutSHSZIndex() = default;

void CCutSHSZIndex::CreatePanes() {
  for (std::size_t index = 0; index < 2; ++index) {
    auto trend = std::make_unique<CDrawTMajorIndexTrend>(QRect(), QMargins(60, 30, 60, 0), 0x40);
    if (trend->Painter() != nullptr) trend->Painter()->SetState(0x20000);
    trend->SetParent(this);
    m_trend[index] = trend.get();
    AddPane(std::move(trend));
    auto volume = std::make_unique<CDrawTVolume>(QRect(), QMargins(60, 0, 60, 0), 0);
    volume->SetParent(this);
    m_volume[index] = volume.get();
    AddPane(std::move(volume));
  }
  m_zoomLevel = m_trend[0]->ZoomLevel();
  // Dividers under the Shanghai trend, the Shanghai volume and the Shenzhen trend panes.
  CZQBase* const stack[4] = {m_trend[0], m_volume[0], m_trend[1], m_volume[1]};
  for (std::size_t n = 0; n < m_dividers.size(); ++n) {
    auto divider = std::make_unique<CDrawHorzSplitter>(QRect(), OwnView(), this);
    divider->AddUpperPane(stack[n]->GetId());
    divider->AddLowerPane(stack[n + 1]->GetId());
    divider->RestoreId(kFirstDividerId + static_cast<std::uint32_t>(n), kHorzDividerKind);
    m_dividers[n] = divider.get();
    AddDrawObject(std::move(divider));
  }
}

void CCutSHSZIndex::FindIndexRecords() {
  const foundation::CStockRecord* shanghai = marketdata::GetIndexStock(kShanghaiIndexKind);
  const foundation::CStockRecord* shenzhen = marketdata::GetIndexStock(kShenzhenIndexKind);
  m_recordsFound = shanghai != nullptr && shenzhen != nullptr;
  if (m_recordsFound) {
    m_records[0] = std::make_unique<foundation::CStockRecord>(*shanghai);
    m_records[1] = std::make_unique<foundation::CStockRecord>(*shenzhen);
  } else {
    m_records[0].reset();
    m_records[1].reset();
  }
  SetupAxes();
}

int CCutSHSZIndex::UnitOf(int index) const {
  const foundation::CStockRecord* record = m_records[static_cast<std::size_t>(index)].get();
  const int unit = record != nullptr ? marketdata::GetPriceUnitOfCode(&record->Code()) : 0;
  return unit > 0 ? unit : 1000;
}

void CCutSHSZIndex::SetupAxes() {
  if (!m_recordsFound) return;
  for (std::size_t index = 0; index < 2; ++index) {
    const foundation::CStockRecord& record = *m_records[index];
    m_preClose[index] = record.PreviousClose();
    m_trend[index]->SetPriceUnit(UnitOf(static_cast<int>(index)), settings::GetPriceDecimals(record.Code()), false);
    const int points = marketdata::GetTrendPointCount(record.Code().marketType);
    if (points <= 0) return;
    m_trend[index]->SetTimeAxis(points);
    m_volume[index]->SetTimeAxis(points);
    if (points != m_days[index].Capacity()) m_days[index].Allocate(points, MinuteDay::Indicator::kNone);
    m_days[index].Clear();
    FeedPanes(static_cast<int>(index), 0, nullptr);
    m_trend[index]->SetPreClose(m_preClose[index]);
  }
}

void CCutSHSZIndex::SetCutStock(const foundation::CStockRecord*) {
  if (!m_recordsFound) FindIndexRecords();
  RequestData();
}

void CCutSHSZIndex::FeedPanes(int index, int firstIndex, views::CZQView* view) {
  const auto slot = static_cast<std::size_t>(index);
  m_trend[slot]->OnUpdate(m_days[slot].PriceBlock(firstIndex, m_preClose[slot]), view);
  m_volume[slot]->SetVolumeData(m_days[slot].VolumeBlock(firstIndex, m_preClose[slot]), view);
}

void CCutSHSZIndex::RequestData() {
  if (OwnView() == nullptr || !m_recordsFound) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::StockItemList items;
  childframe::RequestList requests;
  for (std::size_t index = 0; index < 2; ++index) {
    childframe::RequestBuffer request =
        BuildMinuteRequest(kMinuteAnswerPrices, tag, m_trend[index]->RequestKey(), m_records[index]->Code());
    if (request.empty()) continue;
    requests.push_back(std::move(request));
    items.push_back(m_records[index].get());
  }
  childframe::SendRequestBatch(tag, requests, items, 1, this);
}

void CCutSHSZIndex::OnCommData(const CommEvent* event, views::CZQView* view) {
  if (!m_recordsFound || event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0) {
    return;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  if (!IsCurrentAnswer(answer)) return;
  bool taken = false;
  if (IsAnswerType(answer, 0)) {
    for (int index = 0; index < 2; ++index) {
      const auto slot = static_cast<std::size_t>(index);
      AnswerBytes row;
      MinuteUpdate update;
      if (CollectInAnswer(answer, &row, m_records[slot].get(), nullptr) < 0 || !ReadMinuteUpdate(row, update)) continue;
      const int before = m_days[slot].DataCount();
      if (!m_days[slot].TakeUpdate(update)) continue;
      FeedPanes(index, before - 1, view);
      taken = true;
    }
  } else if (IsAnswerType(answer, kMinuteAnswerPrices) && answer.size() >= foundation::RequestHeader::kCountOffset) {
    const std::uint32_t key = foundation::PacketKeyOf(answer);
    const foundation::StockCode code = foundation::StockCode::FromBytes(answer.subspan<8, 8>());
    for (int index = 0; index < 2; ++index) {
      const auto slot = static_cast<std::size_t>(index);
      if (key != m_trend[slot]->RequestKey() || !foundation::IsSameStockCode(&code, &m_records[slot]->Code())) continue;
      if (!m_days[slot].TakeMinuteAnswer(answer, m_records[slot]->PreviousClose(), false)) break;
      FeedPanes(index, 0, view);
      taken = true;
      break;
    }
  }
  if (taken) Refresh(view, 0, 0);
}

int CCutSHSZIndex::RecalcLayout(const QRect& rect, views::CZQView* view, int mode) {
  const int sixth = rect.height() / 6;
  const int heights[4] = {sixth * 2, sixth, sixth * 2, rect.height() - sixth * 5};
  const QRect old = m_oldRect;
  CDrawTechKLine* panes[4] = {m_trend[0], m_volume[0], m_trend[1], m_volume[1]};
  int top = rect.y();
  for (int index = 0; index < 4; ++index) {
    int height = heights[index];
    if (mode != 0 && old.height() > 0 && !panes[index]->GetObjectRect().isEmpty() && index < 3) {
      height = panes[index]->GetObjectRect().height() * rect.height() / old.height();
    }
    if (index == 3) height = rect.y() + rect.height() - top;
    panes[index]->SetRectInView(QRect(rect.x(), top, rect.width(), height), view);
    top += height;
    if (index < 3 && m_dividers[static_cast<std::size_t>(index)] != nullptr) {
      m_dividers[static_cast<std::size_t>(index)]->SetRectInView(QRect(rect.x(), top, rect.width(), kDividerHeight), nullptr);
    }
  }
  for (int index = 0; index < 2; ++index) FeedPanes(index, 0, nullptr);
  m_oldRect = m_rect;
  CCutBase::RecalcLayout(rect, view, mode);
  if (view != nullptr) view->InvalidateObject(this);
  return 1;
}

bool CCutSHSZIndex::SetRectInView(const QRect& rect, views::CZQView* view) {
  CZQDrawObj::SetRectInView(rect, view);
  RecalcLayout(rect, view, 0);
  return true;
}

bool CCutSHSZIndex::IndexTitle(int index, TitleValues& out) const {
  const auto slot = static_cast<std::size_t>(index);
  const MinuteDay& day = m_days[slot];
  if (day.DataCount() < 1 || day.Records().empty()) return false;
  const std::int32_t price = day.Records()[static_cast<std::size_t>(day.DataCount() - 1)].price;
  const std::int32_t preClose = m_preClose[slot];
  // Each index in its own price unit.
  const int unit = UnitOf(index);
  out.value = ShszFixed(price, unit);
  out.change = ShszFixed(std::llabs(static_cast<std::int64_t>(price) - preClose), unit);
  out.colourItem = price < preClose ? kShszDownColour : (price == preClose ? kShszFlatColour : kShszUpColour);
  return true;
}

int CCutSHSZIndex::DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) {
  const int index = &pane == m_trend[1] ? 1 : (&pane == m_trend[0] ? 0 : -1);
  if (index < 0 || m_records[static_cast<std::size_t>(index)] == nullptr) return 0;
  std::vector<CDrawTechKLine::TitleItem> items = {
      {m_records[static_cast<std::size_t>(index)]->Name(), CDrawTechKLine::ItemColour(kShszNameColour)}};
  TitleValues values;
  if (IndexTitle(index, values)) {
    items.push_back({values.value, CDrawTechKLine::ItemColour(values.colourItem)});
    items.push_back({values.change, CDrawTechKLine::ItemColour(values.colourItem)});
  }
  return pane.DrawTitleLine(dc, items);
}

void CCutSHSZIndex::MoveCursor(int index, views::CZQView* view) {
  if (index == m_cursor) return;
  m_cursor = index;
  if (index < 0) return;
  for (std::size_t slot = 0; slot < 2; ++slot) {
    m_trend[slot]->MoveCursor(index, view);
    m_volume[slot]->MoveCursor(index, view);
  }
  if (view != nullptr) view->InvalidateObject(this);
}

int CCutSHSZIndex::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  if (m_trend[0]->OnCursorKey(key, repeat, flags, view) != 0) return 1;
  const bool ctrl = (flags & childframe::kKeyModifierCtrl) != 0;
  const int last = m_days[0].DataCount() - 1;
  const int first = m_trend[0]->FirstVisible();
  int target = m_cursor;
  switch (key) {
    case kTrendKeyEscape: MoveCursor(-1, view); return 0;
    case kTrendKeyUp:
    case kTrendKeyDown: {
      const int level = std::clamp(std::max(0, m_zoomLevel) + (key == kTrendKeyUp ? 1 : -1), 0, kMaxTrendZoomLevel);
      if (level != m_zoomLevel) {
        m_zoomLevel = level;
        for (std::size_t slot = 0; slot < 2; ++slot) {
          m_trend[slot]->SetZoomLevel(level, view);
          m_volume[slot]->SetZoomLevel(level, view);
        }
      }
      return 1;
    }
    default:
      if (!StepTrendCursor(key, ctrl, m_cursor, first, m_trend[0]->VisibleCount(), last, target)) return 0;
      break;
  }
  if (last < 0) return 0;
  MoveCursor(target, view);
  return 1;
}

bool CCutSHSZIndex::Serialize(platform::Archive& archive) {
  if (!CCutBase::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    for (const auto& record : m_records) {
      foundation::CStockRecord empty;
      (record != nullptr ? *record : empty).Serialize(archive);
    }
    return archive.Ok();
  }
  std::array<std::unique_ptr<foundation::CStockRecord>, 2> read;
  for (auto& record : read) {
    record = std::make_unique<foundation::CStockRecord>();
    if (!record->Serialize(archive)) return false;
  }
  m_records = std::move(read);
  m_recordsFound = true;
  SetupAxes();
  return true;
}

}  // namespace charts
