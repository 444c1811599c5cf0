// The tick table's answers and its member request: the lists of trades, the pushed rows that
// become trades or member rows, the per-stock trade blocks and the history day's trades. Every
// count is checked against the bytes received before a trade is read.

#include <algorithm>

#include "charts/tables/CDrawRTickDetail.h"
#include "charts/tables/TableHistory.h"
#include "charts/tables/TableTexts.h"
#include "marketdata/StockLookup.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/TradingSessions.h"
#include "settings/CMainHost.h"
#include "settings/CurrentStock.h"

namespace charts {
namespace {

constexpr int kMaxMemberSlots = 20;

// Calls `visit` with every real-time row of an answer (count at byte 16, rows from byte 20); stops
// at the first row that does not fit the bytes.
template <typename Visit>
void ForEachRealTimeRow(AnswerBytes answer, Visit visit) {
  std::int32_t count = 0;
  if (!table_text::ReadI32(answer, 16, count) || count <= 0) return;
  std::size_t offset = 20;
  for (std::int32_t i = 0; i < count && offset < answer.size(); ++i) {
    const std::size_t length = marketdata::RealTimeRowLength(answer.subspan(offset));
    if (length == 0) return;
    visit(answer.subspan(offset, length));
    offset += length;
  }
}

// The number of whole 24-byte trades that the count claims and the bytes hold.
std::size_t TradesHeld(AnswerBytes answer, std::size_t countOffset, std::size_t firstOffset) {
  std::int32_t count = 0;
  if (!table_text::ReadI32(answer, countOffset, count) || count <= 0 || firstOffset > answer.size()) return 0;
  return std::min(static_cast<std::size_t>(count), (answer.size() - firstOffset) / kTickRecordBytes);
}

bool IsIndexLike(foundation::MarketType type) { return foundation::IsIndexOrOtherStock(type); }

}  // namespace

bool CDrawRTickDetail::SkipsTradesWithoutVolume() const {
  const foundation::MarketType type = GetStockRecord()->Code().marketType;
  const foundation::MarketType cls = foundation::GetMarketClass(type);
  return cls != foundation::kMarketClassForex && cls != foundation::kMarketClassForeign &&
         foundation::GetMarketGroup(type) != 0x2300;
}

bool CDrawRTickDetail::HongKongBlocked() const {
  // The configuration has no Hong Kong switch of its own: Hong Kong trades are taken.
  return false;
}

void CDrawRTickDetail::RestartList(const TickTrade& first) {
  m_filledRows = 0;
  m_lastTotal = 0;
  m_lastPrice = 0;
  m_lastCount = 0;
  m_lastBid = first.bid;
  m_lastAsk = first.ask;
  m_lastTime = -1;
}

void CDrawRTickDetail::TakeTradeList(AnswerBytes answer, std::size_t countOffset, std::size_t firstOffset,
                                     std::uint16_t type) {
  const std::size_t held = TradesHeld(answer, countOffset, firstOffset);
  std::size_t start = 0;
  if (type == 0x0305) {
    start = held > static_cast<std::size_t>(kSnapshotTickLimit) ? held - kSnapshotTickLimit : 0;
    const std::int16_t lotField = table_text::I16At(answer, 40 + 104);
    const foundation::StockCode code = GetStockRecord()->Code();
    m_lot = std::max(1, marketdata::GetVolumeUnit(&code, lotField));
  }
  TickTrade first;
  if (held == 0 || !first.Read(answer.subspan(firstOffset + start * kTickRecordBytes))) {
    m_filledRows = 0;
    ResetLast();
    return;
  }
  RestartList(first);
  const bool needVolume = SkipsTradesWithoutVolume();
  for (std::size_t i = start; i < held; ++i) {
    TickTrade trade;
    if (!trade.Read(answer.subspan(firstOffset + i * kTickRecordBytes))) break;
    if (needVolume && trade.volume == 0) continue;
    AddTick(&trade, -1, 0, type);
  }
  m_firstRow = std::max(0, m_filledRows - m_rowsPerGroup + 1);
}

void CDrawRTickDetail::TakeHistoryTrades(AnswerBytes answer) {
  const std::size_t held = TradesHeld(answer, 16, 20);
  TickTrade first;
  TickTrade last;
  m_filledRows = 0;
  if (held == 0 || !first.Read(answer.subspan(20)) || !last.Read(answer.subspan(20 + (held - 1) * kTickRecordBytes))) {
    ResetLast();
    return;
  }
  m_lastTotal = last.volume == 0 ? 0 : first.volume;
  m_lastBid = first.bid;
  m_lastAsk = first.ask;
  m_lastCount = first.count;
  const foundation::StockCode code = GetStockRecord()->Code();
  const std::int32_t close = HistoryPreviousClose(OwnView(), code);
  const bool forex = foundation::GetMarketClass(code.marketType) == foundation::kMarketClassForex;
  for (std::size_t i = 0; i < held; ++i) {
    TickTrade trade;
    if (!trade.Read(answer.subspan(20 + i * kTickRecordBytes))) break;
    if (!forex && trade.volume == 0) continue;
    AddTick(&trade, -1, close, 0x0604);
  }
}

void CDrawRTickDetail::TakePerStock(AnswerBytes answer) {
  const std::int64_t at = FindInLongAnswer(answer, nullptr);
  if (at < 0) return;
  const AnswerBytes block = answer.subspan(20 + static_cast<std::size_t>(at));
  std::int32_t count = 0;
  if (!table_text::ReadI32(block, 8, count) || count <= 0 || block.size() < 12) return;
  const std::size_t held = std::min(static_cast<std::size_t>(count), (block.size() - 12) / kTickRecordBytes);
  TickTrade first;
  if (held == 0 || !first.Read(block.subspan(12))) return;
  m_lastBid = first.bid;
  m_lastAsk = first.ask;
  const foundation::MarketType type = GetStockRecord()->Code().marketType;
  const foundation::MarketType cls = foundation::GetMarketClass(type);
  const bool filtered = cls != foundation::kMarketClassForex && cls != foundation::kMarketClassForeign &&
                        cls != foundation::kMarketClassHongKong && foundation::GetMarketGroup(type) != 0x2300;
  const std::uint16_t answerType = static_cast<std::uint16_t>(table_text::I16At(answer, 0));
  TickTrade trade;
  for (std::size_t i = 0; i < held; ++i) {
    if (!trade.Read(block.subspan(12 + i * kTickRecordBytes))) break;
    if (filtered && ((trade.mark == 3 && trade.count <= m_lastCount) || trade.volume == 0)) continue;
    AddTick(&trade, -1, 0, answerType);
  }
  if (m_display == 2) m_lastCount = trade.count;
}

void CDrawRTickDetail::TakeMembers(AnswerBytes answer, bool needClose) {
  const foundation::MarketType group = foundation::GetMarketGroup(GetStockRecord()->Code().marketType);
  ForEachRealTimeRow(answer, [&](AnswerBytes row) {
    const foundation::StockCode code = foundation::StockCode::FromBytes(row.first<8>());
    if (!IsIndexLike(code.marketType)) return;
    if (!needClose && foundation::GetMarketGroup(code.marketType) != group) return;
    const foundation::CStockRecord* member = marketdata::FindStockOrDefault(&code);
    if (member == nullptr || member->GetName().empty()) return;
    if (needClose && member->PreviousClose() < 1) return;
    SetMemberRow(*member, row.subspan(marketdata::kRealTimeCommonBytes));
  });
}

void CDrawRTickDetail::TakePush(AnswerBytes answer) {
  const foundation::CStockRecord* stock = GetStockRecord();
  const foundation::MarketType type = stock->Code().marketType;
  if (IsIndexLike(type)) {
    TakeMembers(answer, false);
    return;
  }
  AnswerBytes row;
  if (CollectInAnswer(answer, &row, nullptr, nullptr) < 0 || row.size() < marketdata::kRealTimeCommonBytes) return;
  using namespace table_text;
  const AnswerBytes head = row.first(marketdata::kRealTimeCommonBytes);
  const AnswerBytes now = row.subspan(marketdata::kRealTimeCommonBytes);
  TickTrade trade;
  trade.timeIndex = static_cast<std::int16_t>(I16At(head, 8));
  trade.seconds = row.size() > 10 ? static_cast<std::uint8_t>(head[10]) : 0;
  trade.price = I32At(now, 12);
  int lotField = -1;
  switch (foundation::GetMarketClass(type)) {
    case foundation::kMarketClassFutures:
    case foundation::kMarketClassForeign:
      trade.volume = foundation::GetMarketClass(type) == foundation::kMarketClassFutures ? U32At(now, 16) : U32At(head, 12);
      trade.bid = I32At(now, 24);
      trade.ask = I32At(now, 32);
      lotField = I16At(now, 68);
      trade.count = U32At(now, 20);
      break;
    case foundation::kMarketClassForex:
      trade.bid = I32At(now, 16);
      trade.ask = I32At(now, 20);
      break;
    default:
      trade.volume = U32At(now, 16);
      trade.bid = I32At(now, 24);
      trade.ask = I32At(now, 64);
      lotField = I16At(now, 104);
      trade.count = U32At(head, 28);
      break;
  }
  if (lotField >= 0) {
    const foundation::StockCode code = stock->Code();
    m_lot = std::max(1, marketdata::GetVolumeUnit(&code, lotField));
  }
  if (trade.volume > m_lastTotal || (trade.price != m_lastPrice && trade.volume > 1)) {
    AddTick(&trade, -1, 0, static_cast<std::uint16_t>(I16At(answer, 0)));
    m_lastPrice = trade.price;
    m_firstRow = std::max(0, m_filledRows - m_rowsPerGroup);
  }
}

void CDrawRTickDetail::FollowShownDay(views::CZQView* view) {
  const std::int32_t day = IsHistoryDay() ? std::max<std::int32_t>(1, PageHistoryDay(OwnView())) : 0;
  if (day == m_rowsDay) return;
  m_rowsDay = day;
  for (int row = 0; row < FilledRows(); ++row) {
    for (int column = 0; column < ColumnCount(); ++column) SetCellText(column, row, std::string());
  }
  m_filledRows = 0;
  m_firstRow = 0;
  ResetLast();
  if (view != nullptr) RedrawWhole(view);
}

void CDrawRTickDetail::OnDraw(CChartDC& dc, const QRect& rect) {
  FollowShownDay(nullptr);
  CDrawRTable::OnDraw(dc, rect);
}

void CDrawRTickDetail::OnCommData(const CommEvent* event, views::CZQView* view) {
  FollowShownDay(view);
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty() || m_kind < 0) return;
  const foundation::MarketType type = GetStockRecord()->Code().marketType;
  const bool hongKong = foundation::GetMarketClass(type) == foundation::kMarketClassHongKong;
  if (IsAnswerType(answer, 0)) {
    if (IsHistoryDay() || hongKong) return;
    TakePush(answer);
    if (IsVisible()) RedrawWhole(view);
    return;
  }
  if (IsPerStockAnswer(answer)) {
    const bool stock = foundation::GetMarketClass(type) == foundation::kMarketClassStock && !IsIndexLike(type);
    if (IsHistoryDay() || HongKongBlocked() || (stock && m_display != 2)) return;
    TakePerStock(answer);
    ShowNewest(view);
    return;
  }
  if (!IsAnswerForMe(answer) || !IsAnswerForStock(answer, nullptr)) return;
  const std::uint16_t answerType = static_cast<std::uint16_t>(table_text::I16At(answer, 0));
  switch (answerType) {
    case 0x0201:
      if (IsHistoryDay() || !IsIndexLike(type)) return;
      TakeMembers(answer, true);
      break;
    case 0x0601:
    case 0x0603:
    case 0x0B08:
      if (IsHistoryDay() || HongKongBlocked()) return;
      TakeTradeList(answer, 16, 20, answerType);
      break;
    case 0x0305:
      if (IsHistoryDay() || HongKongBlocked()) return;
      TakeTradeList(answer, 152, 156, answerType);
      break;
    case 0x0604:
      if (!IsHistoryDay()) return;
      TakeHistoryTrades(answer);
      break;
    default: return;
  }
  ShowNewest(view);
}

childframe::RequestBuffer CDrawRTickDetail::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int,
                                                         childframe::StockItemList&) {
  const foundation::CStockRecord* own = GetStockRecord();
  settings::CMainHost* host = settings::GetMainHost();
  if (own == nullptr || host == nullptr || !IsIndexLike(own->Code().marketType)) return {};
  settings::CodeRecord record;
  record.kind = 256;
  record.code = own->Code();
  int count = 0;
  std::vector<foundation::CStockRecord*> members;
  host->GetStocksOfCodeRecord(&record, count, &members, nullptr);
  // The count is a 16-bit field of the request.
  const int n = static_cast<int>(std::min<std::size_t>(members.size(), 0x7FFF));
  if (n <= 0) return {};
  std::vector<std::byte> bytes = RealTimeRequestHead(tag, static_cast<std::int16_t>(n));
  bytes.resize(20 + 8 * static_cast<std::size_t>(n));
  const bool skipsMiddle = foundation::GetMarketGroup(own->Code().marketType) == 0x1200;
  int written = 0;
  for (int j = 1; j < n && written < kMaxMemberSlots; ++j) {
    if (members[static_cast<std::size_t>(j)] == nullptr || (skipsMiddle && j >= 6 && j <= 18)) continue;
    const auto code = members[static_cast<std::size_t>(j)]->Code().ToBytes();
    std::copy(code.begin(), code.end(), bytes.begin() + 20 + 8 * static_cast<std::ptrdiff_t>(j - 1));
    ++written;
  }
  return {bytes.begin(), bytes.end()};
}

}  // namespace charts
