#include "charts/panels/CCutMulIndex.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "platform/Archive.h"
#include "settings/CurrentStock.h"
#include "views/CZQView.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kMulIndexRegistered = platform::RegisterRuntimeClass(&CCutMulIndex::kRuntimeClass);

constexpr int kMulNameColour = 6;
constexpr int kMulUpColour = 9;
constexpr int kMulDownColour = 10;
constexpr int kMulFlatColour = 11;
// The first three records of the index type are the market's main indices, which other pages show.
constexpr int kMulSkippedIndices = 3;
// The painter bits of the panes: no right-hand scale, and the pane in a group of six.
constexpr std::uint32_t kMulNoRightScale = 0x40040;
constexpr std::uint32_t kMulPaneBits = 0x20000;
// The pane insets: the title line above, the time texts below.
const QMargins kMulPaneInsets(0, 30, 0, 10);

std::string MulFixed(std::int64_t value, int unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value) / unit);
  return text;
}

// "2D01" stands in the index list but is no classification index.
bool MulIsExcludedCode(const foundation::CStockRecord& record) {
  std::string text = record.GetCodeText();
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text == "2D01";
}

// The right or bottom edge of a pane from its left or top edge: a third or a half of the extent,
// or the pane's share of the old area when proportions are kept.
int MulEdge(int start, int extent, int parts, int oldSize, int oldTotal, bool keep) {
  if (!keep || oldSize <= 0 || oldTotal <= 0) return start + extent / parts;
  const float ratio = static_cast<float>(oldSize) / static_cast<float>(oldTotal);
  return start + static_cast<int>(static_cast<float>(extent) * ratio);
}

}  // namespace

const platform::CRuntimeClass CCutMulIndex::kRuntimeClass =
    platform::MakeRuntimeClass<CCutMulIndex>("CCutMulIndex", &CCutBase::kRuntimeClass);

CCutMulIndex::CCutMulIndex() { SetName("[大盘-分类指数走势]"); }

CCutMulIndex::CCutMulIndex(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view)
    : CCutBase(rect) {
  SetName("[大盘-分类指数走势]");
  CreateLayout(view);
  PickIndices(stock);
  InitPanes();
}

CCutMulIndex::~CCutMulIndex() = default;

void CCutMulIndex::CreateLayout(views::CZQView* view) {
  SetView(view);
  if (m_panes[0] != nullptr) return;
  for (std::size_t index = 0; index < m_panes.size(); ++index) {
    auto pane = std::make_unique<CDrawTMajorIndexTrend>(QRect(), kMulPaneInsets, 0);
    if (pane->Painter() != nullptr) {
      pane->Painter()->ClearState(kMulNoRightScale);
      pane->Painter()->SetState(kMulPaneBits);
    }
    pane->SetParent(this);
    pane->SetView(view);
    m_panes[index] = pane.get();
    AddPane(std::move(pane));
  }
  m_zoomStep = m_panes[0]->ZoomLevel();
  auto divider = std::make_unique<CDrawHorzSplitter>(QRect(), view, this);
  for (std::size_t index = 0; index < 3; ++index) {
    divider->AddUpperPane(m_panes[index]->GetId());
    divider->AddLowerPane(m_panes[index + 3]->GetId());
  }
  divider->ApplyLinks(view);
  divider->RestoreId(kFirstDividerId, kHorzDividerKind);
  m_rowDivider = divider.get();
  AddDrawObject(std::move(divider));
  // Between the first and second columns, and between the second and third.
  for (std::size_t n = 0; n < m_columnDividers.size(); ++n) {
    auto column = std::make_unique<CDrawVertSplitter>(QRect(), view, this);
    column->AddLeftPane(m_panes[n]->GetId());
    column->AddLeftPane(m_panes[n + 3]->GetId());
    column->AddRightPane(m_panes[n + 1]->GetId());
    column->AddRightPane(m_panes[n + 4]->GetId());
    column->ApplyLinks(view);
    column->RestoreId(kFirstVertDividerId + static_cast<std::uint32_t>(n), kVertDividerKind);
    m_columnDividers[n] = column.get();
    AddDrawObject(std::move(column));
  }
}

bool CCutMulIndex::PickIndices(const foundation::CStockRecord* stock) {
  m_records = {};
  m_listed = false;
  if (stock == nullptr) return false;
  const foundation::MarketType type = stock->Code().marketType;
  const marketdata::CMarketTable* table = marketdata::GetMarketTable(type);
  if (table == nullptr) return false;
  std::size_t slot = 0;
  // The walk stays inside the index type: the records after it are no indices.
  const int first = marketdata::GetTypeFirstIndex(type);
  const int end = std::min(table->GetArraySize(), first + marketdata::GetTypeStockCount(type));
  for (int at = first + kMulSkippedIndices; at >= 0 && at < end && slot < m_records.size(); ++at) {
    const foundation::CStockRecord* record = table->GetStockAt(at);
    if (record == nullptr || record->Name().empty() || MulIsExcludedCode(*record)) continue;
    m_records[slot++] = *record;
  }
  m_listed = true;
  return true;
}

int CCutMulIndex::UnitOf(int index) const {
  const int unit = marketdata::GetPriceUnitOfCode(&m_records[static_cast<std::size_t>(index)].Code());
  return unit > 0 ? unit : 1000;
}

void CCutMulIndex::InitPanes() {
  if (!m_listed || m_panes[0] == nullptr) return;
  for (std::size_t slot = 0; slot < m_panes.size(); ++slot) {
    const foundation::CStockRecord& record = m_records[slot];
    m_panes[slot]->SetPriceUnit(UnitOf(static_cast<int>(slot)), settings::GetPriceDecimals(record.Code()), false);
    // A slot without an index, or a market without its type entry, ends the set-up here.
    if (record.Code().IsNull() || marketdata::GetMarketTypeEntry(record.Code().marketType) == nullptr) return;
    const int points = marketdata::GetTrendPointCount(record.Code().marketType);
    if (points <= 0) return;
    m_panes[slot]->SetTimeAxis(points);
    if (points != m_days[slot].Capacity()) m_days[slot].Allocate(points, MinuteDay::Indicator::kNone);
    m_days[slot].Clear();
    FeedPane(static_cast<int>(slot), 0, nullptr);
    m_panes[slot]->SetPreClose(record.PreviousClose());
  }
}

void CCutMulIndex::FeedPane(int index, int firstIndex, views::CZQView* view) {
  const auto slot = static_cast<std::size_t>(index);
  m_panes[slot]->OnUpdate(m_days[slot].PriceBlock(firstIndex, m_records[slot].PreviousClose()), view);
}

void CCutMulIndex::SetCutStock(const foundation::CStockRecord*) {
  InitPanes();
  RequestData();
}

childframe::RequestList CCutMulIndex::BuildTrendRequests(std::int8_t tag, childframe::StockItemList* items) const {
  childframe::RequestList requests;
  if (!m_listed || m_panes[0] == nullptr) return requests;
  for (std::size_t slot = 0; slot < m_panes.size(); ++slot) {
    if (m_records[slot].Code().IsNull()) continue;
    childframe::RequestBuffer request =
        BuildMinuteRequest(kMinuteAnswerPrices, tag, m_panes[slot]->RequestKey(), m_records[slot].Code());
    if (request.empty()) continue;
    requests.push_back(std::move(request));
    if (items != nullptr) items->push_back(&m_records[slot]);
  }
  return requests;
}

void CCutMulIndex::RequestData() {
  if (OwnView() == nullptr || !m_listed) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::StockItemList items;
  childframe::RequestList requests = BuildTrendRequests(tag, &items);
  if (requests.empty()) return;
  childframe::SendRequestBatch(tag, requests, items, 1, this);
}

void CCutMulIndex::OnCommData(const CommEvent* event, views::CZQView* view) {
  if (!m_listed || m_panes[0] == nullptr || event == nullptr || event->state != comm_event::kAnswerComplete ||
      event->answer == nullptr || event->totalLength <= 0) {
    return;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  if (!IsCurrentAnswer(answer)) return;
  bool taken = false;
  if (IsAnswerType(answer, 0)) {
    taken = TakeRealTimeRows(answer, view);
  } else if (IsAnswerType(answer, kMinuteAnswerPrices)) {
    taken = TakeTrendAnswer(answer, view);
  }
  if (taken) Refresh(view, 0, 0);
}

bool CCutMulIndex::TakeRealTimeRows(AnswerBytes answer, views::CZQView* view) {
  bool taken = false;
  for (int index = 0; index < kPaneCount; ++index) {
    const auto slot = static_cast<std::size_t>(index);
    MinuteDay& day = m_days[slot];
    AnswerBytes row;
    MinuteUpdate update;
    if (m_records[slot].Code().IsNull() || day.Capacity() == 0) continue;
    if (CollectInAnswer(answer, &row, &m_records[slot], nullptr) < 0 || !ReadMinuteUpdate(row, update)) continue;
    // Minutes past the day are ignored.
    if (update.minute >= day.Capacity()) continue;
    const int before = day.DataCount();
    if (before == 0 && update.minute > 0) {
      // A day without points yet starts from the previous close, which the gap then repeats.
      MinuteUpdate first;
      first.price = m_records[slot].PreviousClose();
      day.TakeUpdate(first);
    }
    if (!day.TakeUpdate(update)) continue;
    FeedPane(index, before - 1, view);
    taken = true;
  }
  return taken;
}

bool CCutMulIndex::TakeTrendAnswer(AnswerBytes answer, views::CZQView* view) {
  if (answer.size() < foundation::RequestHeader::kCountOffset) return false;
  const std::uint32_t key = foundation::PacketKeyOf(answer);
  const foundation::StockCode code = foundation::StockCode::FromBytes(answer.subspan<8, 8>());
  for (int index = 0; index < kPaneCount; ++index) {
    const auto slot = static_cast<std::size_t>(index);
    if (key != m_panes[slot]->RequestKey() || m_records[slot].Code().IsNull() ||
        !foundation::IsSameStockCode(&code, &m_records[slot].Code())) {
      continue;
    }
    // The answer's count is cut to the records present and to the trading day.
    if (!m_days[slot].TakeMinuteAnswer(answer, m_records[slot].PreviousClose(), false)) return false;
    FeedPane(index, 0, view);
    return true;
  }
  return false;
}

int CCutMulIndex::RecalcLayout(const QRect& rect, views::CZQView* view, int mode) {
  if (m_panes[0] == nullptr) return CCutBase::RecalcLayout(rect, view, mode);
  const bool keep = mode != 0;
  const int width = rect.width(), height = rect.height();
  const QRect oldArea = m_panes[0]->GetObjectRect().united(m_panes[5]->GetObjectRect());
  std::array<QRect, kPaneCount> old;
  for (std::size_t index = 0; index < old.size(); ++index) old[index] = m_panes[index]->GetObjectRect();
  const bool keepFirst = keep && !old[0].isEmpty();
  const int right = rect.x() + width - 2;
  const int bottom = rect.y() + height;
  // Edges of the top row, then of the bottom row; each pane sizes from its own old rectangle.
  const int row = MulEdge(rect.y(), height, 2, old[0].height(), oldArea.height(), keepFirst);
  const int column0 = MulEdge(rect.x(), width, 3, old[0].width(), oldArea.width(), keepFirst);
  const int column1 = MulEdge(column0, width, 3, old[1].width(), oldArea.width(), keep && !old[1].isEmpty());
  const int lower0 = MulEdge(rect.x(), width, 3, old[3].width(), oldArea.width(), keep && !old[3].isEmpty());
  const int lower1 = MulEdge(lower0, width, 3, old[4].width(), oldArea.width(), keep && !old[4].isEmpty());
  const QRect rects[kPaneCount] = {
      QRect(QPoint(rect.x(), rect.y()), QPoint(column0 - 1, row - 1)),
      QRect(QPoint(column0, rect.y()), QPoint(column1 - 1, row - 1)),
      QRect(QPoint(column1, rect.y()), QPoint(right - 1, row - 1)),
      QRect(QPoint(rect.x(), row), QPoint(lower0 - 1, bottom - 1)),
      QRect(QPoint(lower0, row), QPoint(lower1 - 1, bottom - 1)),
      QRect(QPoint(lower1, row), QPoint(right - 1, bottom - 1)),
  };
  for (std::size_t index = 0; index < m_panes.size(); ++index) m_panes[index]->SetRectInView(rects[index], view);
  // The dividers lie on the pane edges and set the final edges of their panes.
  if (auto* divider = dynamic_cast<CDrawHorzSplitter*>(FindChild(kFirstDividerId))) {
    divider->SetRectInView(QRect(rect.x(), row, width, kDividerHeight), nullptr);
    divider->ApplyLinks(view);
  }
  for (std::uint32_t n = 0; n < 2; ++n) {
    if (auto* divider = dynamic_cast<CDrawVertSplitter*>(FindChild(kFirstVertDividerId + n))) {
      const int x = n == 0 ? column0 : column1;
      divider->SetRectInView(QRect(x, rect.y(), kDividerHeight, height), nullptr);
      divider->ApplyLinks(view);
    }
  }
  for (int index = 0; index < kPaneCount; ++index) {
    if (m_days[static_cast<std::size_t>(index)].Capacity() > 0) FeedPane(index, 0, nullptr);
  }
  m_oldRect = m_rect;
  CCutBase::RecalcLayout(rect, view, mode);
  if (view != nullptr) view->InvalidateObject(this);
  return 1;
}

bool CCutMulIndex::SetRectInView(const QRect& rect, views::CZQView* view) {
  CZQDrawObj::SetRectInView(rect, view);
  // A resized cut returns to equal columns and rows.
  RecalcLayout(rect, view, 0);
  return true;
}

int CCutMulIndex::OnKeyDown(int key, int, views::CZQView* view) {
  if (key == kTrendKeyUp) Zoom(1, view);
  if (key == kTrendKeyDown) Zoom(-1, view);
  return 0;
}

void CCutMulIndex::Zoom(int delta, views::CZQView* view) {
  const int step = m_zoomStep == -1 ? 0 : m_zoomStep + delta;
  if (step < 0 || step > kMaxTrendZoomLevel || step == m_zoomStep || m_panes[0] == nullptr) return;
  m_zoomStep = step;
  for (CDrawTMajorIndexTrend* pane : m_panes) pane->SetZoomLevel(step, view);
  m_oldRect = m_rect;
  if (view != nullptr) view->InvalidateObject(this);
}

void CCutMulIndex::SetCursorPos(int index, views::CZQView* view) {
  if (index == m_cursor) return;
  m_cursor = index;
  if (index < 0 || m_panes[0] == nullptr) return;
  for (CDrawTMajorIndexTrend* pane : m_panes) pane->MoveCursor(index, view);
  if (view != nullptr) view->InvalidateObject(this);
}

int CCutMulIndex::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  if (m_panes[0] == nullptr) return CCutBase::OnCursorKey(key, repeat, flags, view);
  if (m_panes[0]->OnCursorKey(key, repeat, flags, view) != 0) return 1;
  const int last = m_days[0].DataCount() - 1;
  const int first = m_panes[0]->FirstVisible();
  if (key == kTrendKeyEscape) {
    SetCursorPos(-1, view);
    return 0;
  }
  int target = m_cursor;
  if (!StepTrendCursor(key, (flags & childframe::kKeyModifierCtrl) != 0, m_cursor, first, m_panes[0]->VisibleCount(),
                       last, target)) {
    return key == kTrendKeyLeft ? 0 : CCutBase::OnCursorKey(key, repeat, flags, view);
  }
  if (last < 0) return 0;
  SetCursorPos(target, view);
  if (m_panes[0]->FirstVisible() != first && view != nullptr) {
    m_oldRect = m_rect;
    view->InvalidateObject(this);
  }
  return 1;
}

bool CCutMulIndex::IndexTitle(int index, TitleValues& out) const {
  const auto slot = static_cast<std::size_t>(index);
  const MinuteDay& day = m_days[slot];
  if (day.DataCount() < 1 || day.Records().empty()) return false;
  const std::int32_t value = day.Records()[static_cast<std::size_t>(day.DataCount() - 1)].price;
  const std::int32_t base = m_records[slot].PreviousClose();
  const int unit = UnitOf(index);
  // An item whose number is 0 shows no number.
  out.value = value != 0 ? MulFixed(value, unit) : std::string();
  const std::int64_t change = std::llabs(static_cast<std::int64_t>(value) - base);
  out.change = change != 0 ? MulFixed(change, unit) : std::string();
  out.colourItem = value < base ? kMulDownColour : (value == base ? kMulFlatColour : kMulUpColour);
  return true;
}

int CCutMulIndex::DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) {
  const auto found = std::find(m_panes.begin(), m_panes.end(), &pane);
  if (found == m_panes.end()) return 0;
  const int index = static_cast<int>(found - m_panes.begin());
  std::vector<CDrawTechKLine::TitleItem> items = {
      {m_records[static_cast<std::size_t>(index)].Name(), CDrawTechKLine::ItemColour(kMulNameColour)}};
  TitleValues values;
  if (IndexTitle(index, values)) {
    if (!values.value.empty()) items.push_back({values.value, CDrawTechKLine::ItemColour(values.colourItem)});
    if (!values.change.empty()) items.push_back({values.change, CDrawTechKLine::ItemColour(values.colourItem)});
  }
  return pane.DrawTitleLine(dc, items);
}

bool CCutMulIndex::Serialize(platform::Archive& archive) {
  if (!CCutBase::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    for (foundation::CStockRecord& record : m_records) record.Serialize(archive);
    return archive.Ok();
  }
  // A short record refuses the page whole: the cut keeps the indices it had.
  std::array<foundation::CStockRecord, kPaneCount> read;
  for (foundation::CStockRecord& record : read) {
    if (!record.Serialize(archive)) return false;
  }
  CreateLayout(OwnView());
  m_records = std::move(read);
  m_listed = true;
  InitPanes();
  return true;
}

}  // namespace charts
