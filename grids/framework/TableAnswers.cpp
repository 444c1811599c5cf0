// The table's answers: which "ORV Comm Data" answers are the table's, and how sorted pages, list
// answers, data lists and pushed updates become row texts. Answers come from outside: every count
// and record length is checked against the bytes received, and a walk stops at the first record
// that does not fit.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "charts/model/AnswerHelpers.h"
#include "childframe/RequestTag.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/TableAnswers.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "settings/CSysConfig.h"

namespace grids {
namespace {

using Bytes = std::span<const std::byte>;

constexpr std::size_t kHead = 20;
constexpr std::size_t kRecordHead = marketdata::kRealTimeCommonBytes;
constexpr std::uint16_t kCellFlagsList = 0x18;
constexpr std::uint16_t kCellFlagsDataList = 0x3C;

std::uint32_t g_answerOptions = 0;

std::int32_t I32At(Bytes bytes, std::size_t at) {
  platform::ByteReader reader(bytes);
  std::int32_t value = 0;
  reader.Seek(at);
  return reader.ReadI32LE(value) ? value : 0;
}

std::int16_t I16At(Bytes bytes, std::size_t at) {
  platform::ByteReader reader(bytes);
  std::int16_t value = 0;
  reader.Seek(at);
  return reader.ReadI16LE(value) ? value : 0;
}

std::uint16_t TypeOf(Bytes answer) { return static_cast<std::uint16_t>(I16At(answer, 0)); }

bool CodeAt(Bytes bytes, std::size_t at, foundation::StockCode& code) {
  if (at + foundation::StockCode::kSize > bytes.size()) return false;
  platform::ByteReader reader(bytes.subspan(at));
  return foundation::ReadStockCode(reader, code);
}

// The now-data length of a real-time record of the code; 0 for a class without one.
std::size_t NowDataLength(const foundation::StockCode& code) { return marketdata::GetRealTimeTypeSize(code); }

// The fields of a pushed sub-kind and their record length.
struct PushLayout {
  std::size_t length = 0;
  int firstField = 0;
  int values = 0;
};

PushLayout LayoutOf(std::int16_t subKind) {
  switch (subKind) {
    case 'd': return {20, 10138, 3};
    case 'e': return {18, 10128, 5};
    case 'j': return {56, 10204, 12};
    case 'k': return {56, 10216, 12};
    case 'l': return {44, 10228, 9};
    case 'f': return {8, 0, 0};
    default: return {};
  }
}

// The filler arguments of a stock's row from a real-time record (none for a push).
RowFillArgs FillArgsOf(int row, const foundation::CStockRecord* stock, Bytes record, std::uint16_t cellFlags) {
  RowFillArgs args;
  args.row = row;
  args.stock = stock;
  args.priceUnit = std::max(1, marketdata::GetPriceUnitOfCode(&stock->Code()));
  args.priceDecimals = settings::GetPriceDecimals(stock->Code());
  args.prevClose = stock->PreviousClose();
  if (record.size() >= kRecordHead) {
    args.nowData = record.data() + kRecordHead;
    args.nowDataSize = record.size() - kRecordHead;
    args.tradeData = record.data() + 8;
  }
  args.cellFlags = cellFlags;
  return args;
}

}  // namespace

void SetAnswerOptionWord(std::uint32_t word) { g_answerOptions = word; }
std::uint32_t GetAnswerOptionWord() { return g_answerOptions; }

void UpdatePrevCloseFromRecord(std::span<const std::byte> record, const foundation::CStockRecord* stock) {
  if (stock == nullptr || (g_answerOptions & kAnswerOptionPrevClose) == 0 || record.size() < kRecordHead) return;
  const std::int32_t previous = I32At(record, 24);
  // The code tables own the records; the answer only corrects their previous close.
  if (previous != 0 && previous != stock->PreviousClose()) {
    const_cast<foundation::CStockRecord*>(stock)->SetPreviousClose(previous);
  }
}

std::size_t DataListRecordLength(std::size_t answerLength, int count) {
  if (count < 2 || answerLength <= kHead) return 0;
  const std::size_t body = answerLength - kHead;
  const std::size_t n = static_cast<std::size_t>(count);
  if (body % n != 0 || body / n <= kRecordHead) return 0;
  return body / n;
}

platform::LResult CZQGridTable::OnCommDataMsg(platform::WParam, platform::LParam lParam) {
  if (const auto* event = reinterpret_cast<const CommEvent*>(lParam)) OnCommData(*event);
  return 0;
}

bool CZQGridTable::IsOwnAnswer(Bytes answer) const {
  return answer.size() >= 8 && static_cast<platform::LiveToken>(I32At(answer, 4)) == m_identity;
}

bool CZQGridTable::IsAnswerTagAccepted(std::int8_t tag, std::uint16_t type) const {
  return !(type == 0x0A01 && tag != childframe::AdvanceRequestTag(0));
}

void CZQGridTable::OnCommData(const CommEvent& event) {
  if (event.state != comm_event::kAnswerComplete || event.answer == nullptr || event.totalLength < 2) return;
  if (event.receivedLength > 0 && event.receivedLength < event.totalLength) return;
  const Bytes answer(event.answer, static_cast<std::size_t>(event.totalLength));
  if (!charts::IsCurrentAnswer(answer)) return;
  const std::uint16_t type = TypeOf(answer);
  if (type == 0x0AAA) {
    OnDataList(answer, {}, 0, &event);
    return;
  }
  if (type == 0x0A01) {
    // The server's trade stream (key 0x0A01) holds trades, which only the big-order tables read.
    if (I32At(answer, 4) == 0x0A01) return;
    const std::int32_t count = I32At(answer, 16);
    if (count > 0 && answer.size() > kHead) OnDataList(answer, answer.subspan(kHead), count, &event);
    return;
  }
  // Pushes name no requester (key 0) or this table; any other answer must carry the table's key.
  if (!IsOwnAnswer(answer) && !(type == 0x0509 && I32At(answer, 4) == 0)) return;
  switch (type) {
    case 0x0203: {
      const std::int16_t count = I16At(answer, 16);
      const PageEntry* page = GetCurrentPage();
      if (count < 1 || page == nullptr) return;
      const std::int16_t total = I16At(answer, 18);
      const int fixed = GetFixedRowCount();
      if (total > 0 && total != GetStockRowCount() - fixed) {
        if (IsVirtualMode()) SetVirtualRowCount(total + 1, 1, 0);
        m_stockRows.resize(static_cast<std::size_t>(total) + 1, nullptr);
      } else if (count < page->last - page->first + 1) {
        const int lastRow = page->first + count;
        if (IsVirtualMode()) SetVirtualRowCount(lastRow, lastRow - 1, 0);
      }
      OnSortedPage(&event, answer);
      if (m_linkedWindow == 0) NotifyLinkedViews(GetFocusStock(), true);
      return;
    }
    case 0x0201:
    case 0x0E05: {
      const std::int16_t count = I16At(answer, 16);
      if (count >= 1 && answer.size() > kHead) {
        OnListAnswer(answer, answer.subspan(kHead), count, &event);
        if (m_linkedWindow == 0) NotifyLinkedViews(GetFocusStock(), true);
      }
      return;
    }
    case 0x0901: {
      const std::int32_t count = I32At(answer, 144);
      if (count >= 1) OnListAnswer(answer, answer, count, &event);
      return;
    }
    case 0x0606:
    case 0x0207: OnListAnswer(answer, {}, 0, &event); return;
    case 0x0509:
      OnPushData(event);
      UpdateAllColumnValueRanges();
      return;
    default: return;
  }
}

void CZQGridTable::OnListAnswer(Bytes answer, Bytes records, int count, const CommEvent*) {
  if (records.empty() || count <= 0) return;
  foundation::StockCode headCode;
  CodeAt(answer, 8, headCode);
  const std::size_t headLength = NowDataLength(headCode);
  std::size_t at = 0;
  bool filled = false;
  const VisibleRows shown(*this);
  for (int i = 0; i < count && at < records.size(); ++i) {
    foundation::StockCode code;
    if (!CodeAt(records, at, code)) break;
    std::size_t now = NowDataLength(code);
    if (now == 0) now = headLength;
    if (now == 0 || at + kRecordHead + now > records.size()) break;
    const Bytes record = records.subspan(at, kRecordHead + now);
    at += kRecordHead + now;
    if (code.marketType == 0 || code.code[0] == 0) continue;
    int row = -1;
    const foundation::CStockRecord* stock = shown.Find(code, &row);
    // The filler reads the now-data of the stock's own class: the record must hold it.
    if (stock == nullptr || row < 0 || NowDataLength(stock->Code()) > now) continue;
    UpdatePrevCloseFromRecord(record, stock);
    RowFillArgs args = FillArgsOf(row, stock, record, kCellFlagsList);
    FillRowByMarket(args);
    CacheRowCells(stock, row);
    filled = true;
  }
  if (!filled) return;
  LayoutColumnWidths();
  if (HasWindow()) Redraw();
}

void CZQGridTable::OnSortedPage(const CommEvent*, Bytes answer) {
  const PageEntry* page = GetCurrentPage();
  if (page == nullptr || !HasWindow() || parentWidget() == nullptr) return;
  const std::int16_t count = I16At(answer, 16);
  if (count < 1 || answer.size() <= kHead) return;
  const Bytes records = answer.subspan(kHead);
  int row = GetFixedRowCount();
  int index = page->first;
  const int focusRow = GetFocusCell().row;
  std::size_t at = 0;
  for (int i = 0; i < count && row < GetRowCount(); ++i) {
    foundation::StockCode code;
    if (!CodeAt(records, at, code)) break;
    const std::size_t now = NowDataLength(code);
    if (now == 0 || at + kRecordHead + now > records.size()) break;
    const Bytes record = records.subspan(at, kRecordHead + now);
    at += kRecordHead + now;
    const foundation::CStockRecord* stock = settings::GetStockInfo(&code, false);
    if (stock == nullptr) continue;
    UpdatePrevCloseFromRecord(record, stock);
    for (int col = 0; col < GetColumnCount(); ++col) {
      CGridCell* cell = GetCell(row, col);
      if (cell == nullptr) continue;
      InitInsertedCell(row, col, *cell, stock, index, 0, nullptr, nullptr);
      if (row == focusRow) cell->state = cell_state::kFocusRow | cell_state::kSelected;
    }
    if (index >= 0 && static_cast<std::size_t>(index) < m_stockRows.size()) {
      m_stockRows[static_cast<std::size_t>(index)] = stock;
    }
    ++index;
    RowFillArgs args = FillArgsOf(row, stock, record, kCellFlagsList);
    FillRowByMarket(args);
    CacheRowCells(stock, row);
    ++row;
  }
  LayoutColumnWidths();
  Redraw();
  if (IsServerSorted()) RestartSortedRefresh();
}

void CZQGridTable::OnDataList(Bytes answer, Bytes records, int count, const CommEvent*) {
  if (records.empty() || count <= 0 || m_stockRows.empty()) return;
  settings::CSysConfig* config = settings::GetSysConfig();
  const bool alternate = config != nullptr && HasStyle(0x100000);
  if (alternate) config->UseAlternateChangeHint(true);
  const std::size_t fixedLength = DataListRecordLength(answer.size(), count);
  std::size_t at = 0;
  const VisibleRows shown(*this);
  for (int i = 0; i < count && at < records.size(); ++i) {
    foundation::StockCode code;
    if (!CodeAt(records, at, code)) break;
    const std::size_t length = fixedLength != 0 ? fixedLength : kRecordHead + NowDataLength(code);
    if (length <= kRecordHead || at + length > records.size()) break;
    const Bytes record = records.subspan(at, length);
    at += length;
    int row = -1;
    const foundation::CStockRecord* stock = shown.Find(code, &row);
    if (stock == nullptr || row < 0 || kRecordHead + NowDataLength(stock->Code()) > length) continue;
    UpdatePrevCloseFromRecord(record, stock);
    RowFillArgs args = FillArgsOf(row, stock, record, kCellFlagsDataList);
    args.hintStyle = config != nullptr ? config->GetChangeHintStyle() : nullptr;
    FillRowByMarket(args);
    CacheRowCells(stock, row);
  }
  if (alternate) config->UseAlternateChangeHint(false);
  if (IsServerSorted() && HasWindow()) {
    const int focusRow = GetFocusCell().row;
    if (focusRow >= GetFixedRowCount() && focusRow < GetRowCount()) SetRowHighlight(nullptr, focusRow, focusRow, false, 0);
    SortByColumn(GetSortColumn(), GetSortAscending(), true);
    UpdateSerialColumn();
    const int after = GetFocusCell().row;
    if (after >= GetFixedRowCount() && after < GetRowCount()) SetRowHighlight(nullptr, after, after, true, 0);
    Redraw();
  }
  if (m_dataListTimer == 0) {
    m_dataListTimer = m_identity;
    SetTimer(m_identity, kDataListRedrawMs);
  } else {
    // The running timer redraws at its tick.
    m_dataListTimer = 0;
    if (HasWindow()) Redraw();
  }
}

void CZQGridTable::OnPushData(const CommEvent& event) {
  if (event.state != comm_event::kAnswerComplete || event.answer == nullptr || event.totalLength < 36) return;
  const Bytes packet(event.answer, static_cast<std::size_t>(event.totalLength));
  if (TypeOf(packet) != 0x0509) return;
  const std::int32_t count = I32At(packet, 32);
  const std::int16_t subKind = I16At(packet, 16);
  if (count <= 0 || subKind < 100) return;
  const PushLayout layout = LayoutOf(subKind);
  if (layout.length == 0) return;
  const Bytes records = packet.subspan(36);
  // Only the records that arrived whole are read.
  const std::size_t whole = std::min<std::size_t>(static_cast<std::size_t>(count), records.size() / layout.length);
  if (subKind == 'f') {
    for (std::size_t i = 0; i < whole && i < m_stockRows.size(); ++i) {
      foundation::StockCode code;
      if (!CodeAt(records, i * layout.length, code)) break;
      if (const foundation::CStockRecord* stock = settings::GetStockInfo(&code, false)) m_stockRows[i] = stock;
    }
    m_rowsReplaced = true;
    return;
  }
  const VisibleRows shown(*this);
  for (std::size_t i = 0; i < whole; ++i) {
    const Bytes record = records.subspan(i * layout.length, layout.length);
    foundation::StockCode code;
    if (!CodeAt(record, 0, code)) break;
    int row = -1;
    const foundation::CStockRecord* stock = shown.Find(code, &row);
    if (stock == nullptr) continue;
    if (row >= GetRowCount()) break;
    UpdateRowFromPush(FillArgsOf(row, stock, {}, kCellFlagsList), packet, record);
  }
  LayoutColumnWidths();
  if (HasWindow()) Redraw();
}

int CZQGridTable::UpdateRowFromPush(const RowFillArgs& args, Bytes packet, Bytes record) {
  const PushLayout layout = LayoutOf(I16At(packet, 16));
  if (layout.values == 0 || record.size() < layout.length) return 0;
  int written = 0;
  const auto write = [&](int fieldId, const char* text) {
    const int col = GetFieldColumn(fieldId);
    if (col < 0) return;
    if (SetCellString(args.row, col, text, args.cellFlags, args.hintStyle) >= 0) ++written;
  };
  char text[64];
  switch (layout.firstField) {
    case 10138:
      for (int i = 0; i < 3; ++i) {
        std::snprintf(text, sizeof text, "%i", I32At(record, 8 + 4 * static_cast<std::size_t>(i)));
        write(10138 + 3 * i, text);
      }
      break;
    case 10128: {
      std::int16_t v[5];
      for (int i = 0; i < 5; ++i) v[i] = I16At(record, 8 + 2 * static_cast<std::size_t>(i));
      // Each value goes to its rising or its falling column by its sign.
      const struct {
        int value;
        bool positive;
        int fieldId;
      } cells[] = {{v[0], true, 10128},  {v[1], true, 10129},  {v[0], false, 10130}, {v[1], false, 10131},
                   {v[2], true, 10132},  {v[3], true, 10133},  {v[4], true, 10134},  {v[2], false, 10135},
                   {v[3], false, 10136}, {v[4], false, 10137}};
      for (const auto& cell : cells) {
        if (cell.positive ? cell.value <= 0 : cell.value >= 0) continue;
        std::snprintf(text, sizeof text, "%i", cell.value);
        write(cell.fieldId, text);
      }
      break;
    }
    default: {
      platform::ByteReader reader(record);
      reader.Seek(8);
      for (int i = 0; i < layout.values; ++i) {
        float value = 0.0F;
        if (!reader.ReadF32LE(value)) break;
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
        if (std::strtod(text, nullptr) == 0.0) continue;
        write(layout.firstField + i, text);
      }
      break;
    }
  }
  return written;
}

int CZQGridTable::FindStockOffsetInAnswer(Bytes answer, const foundation::CStockRecord* stock) const {
  if (stock == nullptr) stock = GetFocusStock();
  if (stock == nullptr || answer.size() < kHead) return -1;
  const std::int32_t count = I32At(answer, 16);
  std::size_t at = kHead;
  for (std::int32_t i = 0; i < count; ++i) {
    foundation::StockCode code;
    if (!CodeAt(answer, at, code) || at + 12 > answer.size()) return -1;
    const std::int32_t k = I32At(answer, at + 8);
    if (k < 0) return -1;
    if (code == stock->Code()) return -static_cast<int>(at - kHead);
    const std::size_t length = 12 + 24 * static_cast<std::size_t>(k);
    if (at + length > answer.size()) return -1;
    at += length;
  }
  return -1;
}

int CZQGridTable::FindStockInAnswer(Bytes answer, Bytes* record, const foundation::CStockRecord* stock,
                                    std::vector<Bytes>* list) const {
  if (stock == nullptr) stock = GetFocusStock();
  if (stock == nullptr || (record == nullptr && list == nullptr)) return -1;
  const charts::RecordSizer sizer = [](Bytes bytes) { return marketdata::RealTimeRowLength(bytes); };
  return static_cast<int>(charts::CollectInAnswer(answer, stock->Code(), sizer, record, list));
}

bool CZQGridTable::IsAnswerForCurrentStock(Bytes answer, const foundation::CStockRecord* stock) const {
  if (stock == nullptr) stock = GetFocusStock();
  foundation::StockCode code;
  if (stock == nullptr || !CodeAt(answer, 8, code)) return false;
  const foundation::CStockRecord* found = marketdata::FindStockOrDefault(&code);
  return found != nullptr && found->Code() == stock->Code();
}

}  // namespace grids
