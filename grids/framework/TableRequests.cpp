// The table's requests: the sorted page with which the server sorts a whole market or list and
// returns one page (0x0203), the list request of the real-time rows on screen (0x0E05), the
// stock-list request of other parts of the program (0x0201), and how they are sent.

#include <algorithm>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestTag.h"
#include "foundation/CommManager.h"
#include "foundation/InfoSites.h"
#include "foundation/PacketTypes.h"
#include "grids/controls/CGridColumn.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/TableRequests.h"
#include "marketdata/FinanceData.h"
#include "platform/ByteWriter.h"

namespace grids {
namespace {

using childframe::RequestBuffer;

constexpr std::uint16_t kSortedPageType = 0x0203;
constexpr std::uint16_t kListType = 0x0E05;
constexpr std::uint16_t kStockListType = 0x0201;
constexpr std::uint16_t kReportInfoType = 0x0502;
constexpr std::size_t kRequestHeadBytes = foundation::RequestHeader::kSize;
// Batch modes: no sort column, sorted, and the deferred refresh of a sorted page.
constexpr std::uint32_t kBatchPlain = 1;
constexpr std::uint32_t kBatchSorted = 2;
constexpr std::uint32_t kBatchDeferredRefresh = 6146;

void PutU16(RequestBuffer& buffer, std::size_t at, std::uint16_t value) {
  platform::ByteWriter writer{std::span<std::byte>(buffer)};
  writer.Seek(at);
  writer.WriteU16LE(value);
}

void PutI32(RequestBuffer& buffer, std::size_t at, std::int32_t value) {
  platform::ByteWriter writer{std::span<std::byte>(buffer)};
  writer.Seek(at);
  writer.WriteI32LE(value);
}

void PutCode(RequestBuffer& buffer, std::size_t at, const foundation::StockCode& code) {
  platform::ByteWriter writer{std::span<std::byte>(buffer)};
  writer.Seek(at);
  foundation::WriteStockCode(writer, code);
}

void PutHead(RequestBuffer& buffer, std::uint16_t type, std::int8_t tag, std::uint32_t key) {
  PutU16(buffer, 0, type);
  buffer[2] = static_cast<std::byte>(tag);
  PutI32(buffer, 4, static_cast<std::int32_t>(key));
}

// The float sent with a stock for the fields the server takes from the client: the tradable
// share capital (10122) or the earnings per share x 1000 (10124); 0 when unknown.
float ClientSortValue(const foundation::CStockRecord* stock, int fieldId) {
  if (stock == nullptr) return 0.0F;
  const marketdata::FinanceRecord* record = marketdata::FindFinanceRecord(&stock->Code());
  if (record == nullptr) return 0.0F;
  double value = fieldId == field::kTurnover ? marketdata::GetFinanceValue(record, &stock->Code())
                                             : marketdata::GetFinanceFloat(record, field::kEarnings);
  if (value == -2147483648.0 || value == 0.0) value = 0.0;
  if (fieldId == field::kPriceEarnings) value *= 1000.0;
  return static_cast<float>(value);
}

}  // namespace

std::uint16_t ColumnGroupBits(const CZQGridTable& table) {
  std::uint16_t bits = 0;
  for (const auto& column : table.ColumnObjects()) {
    const int id = column->GetFieldId();
    if (id >= 10204 && id <= 10215) bits |= 0x10;
    if (id >= 10216 && id <= 10227) bits |= 0x20;
    if (id >= 10228 && id <= 10236) bits |= 0x40;
  }
  return bits;
}

RequestBuffer BuildStockListRequest(const std::vector<const foundation::CStockRecord*>& stocks, std::int8_t tag,
                                    std::uint32_t key, std::vector<const foundation::CStockRecord*>* out) {
  const std::size_t n = std::min(stocks.size(), std::size_t{0x7FFF});
  if (n == 0) return {};
  RequestBuffer buffer(kRequestHeadBytes + 8 * n, std::byte{0});
  PutHead(buffer, kStockListType, tag, key);
  PutU16(buffer, 16, static_cast<std::uint16_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const foundation::CStockRecord* stock = stocks[i];
    if (out != nullptr) out->push_back(stock);
    if (stock != nullptr) PutCode(buffer, kRequestHeadBytes + 8 * i, stock->Code());
  }
  if (n == 1 && stocks[0] != nullptr) PutCode(buffer, 8, stocks[0]->Code());
  return buffer;
}

bool CZQGridTable::GetRequestKind(settings::CodeRecord& record, int fieldId, int* count, int* kind) {
  const int fixed = GetFixedRowCount();
  const bool withFloats = fieldId == field::kTurnover || fieldId == field::kPriceEarnings;
  int n = 0;
  int k = -1;
  switch (record.flags & 0x0F00) {
    case 0x100:
    case 0x400:
      n = withFloats ? GetStockRowCount() - fixed : 0;
      k = record.code.marketType;
      if ((k & 0x40) != 0) k = (k & 0x000F) | 0x1300;
      break;
    case 0x200:
      n = GetStockRowCount() - fixed;
      k = 0x800;
      record.flags = (record.flags & ~0x0F00) | 0x300;
      break;
    case 0x300:
      // The second code list when the table was given one, else its own rows.
      n = static_cast<int>(m_requestCodes.size() > static_cast<std::size_t>(fixed) ? m_requestCodes.size()
                                                                                  : m_stockRows.size()) -
          fixed;
      k = 0x800;
      break;
    default: break;
  }
  if (count != nullptr) *count = std::max(0, n);
  if (kind != nullptr) *kind = k;
  return k != -1;
}

RequestBuffer CZQGridTable::MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                            childframe::RequestList* requests) {
  // 1. The report information of the table (every market's: its key is the key format itself).
  if (pageMode != -1 && pageMode != -2 && requests != nullptr && stockList != nullptr) {
    RequestBuffer info = foundation::BuildInfoFileRequest(nullptr, static_cast<std::uint8_t>(tag), kReportInfoType,
                                                          foundation::kInfoKeyReports, 0, nullptr, {},
                                                          foundation::kInfoKeyReports, foundation::kInfoPathFile);
    if (info.size() >= kRequestHeadBytes + 16) {
      PutI32(info, kRequestHeadBytes + 4, 0);
      PutI32(info, kRequestHeadBytes + 8, 0);
      PutI32(info, kRequestHeadBytes + 12, 1);
      requests->push_back(std::move(info));
    }
  }
  // 2. Sorted.
  const int sortCol = GetSortColumn();
  const CGridColumn* sortColumn = sortCol >= 0 ? ColumnAt(sortCol) : nullptr;
  if (sortColumn != nullptr) {
    const int fieldId = sortColumn->GetFieldId();
    if (IsLocalSortField()) {
      if (pageMode != -2) {
        const PageEntry* page = GetCurrentPage();
        GetSortCache().Sort(page != nullptr ? page->first : 0, page != nullptr ? page->last : 0, &m_stockRows, fieldId,
                            GetSortAscending());
        OnPageChanged(GetCurrentPage());
      }
      SetSortColumn(-1, GetSortAscending());
      RequestBuffer listRequest = MakeDataRequest(tag, pageMode, stockList, requests);
      SetSortColumn(sortCol, GetSortAscending());
      return listRequest;
    }
    int n = 0;
    int kind = -1;
    const PageEntry* page = GetCurrentPage();
    const PageEntry* firstPage = GetPageEntry(0);
    if (!GetRequestKind(m_market, fieldId, &n, &kind) || page == nullptr || firstPage == nullptr) {
      SetSortColumn(-1, GetSortAscending());
      if (HasWindow()) Redraw();
      return {};
    }
    const int fixed = GetFixedRowCount();
    const bool floats = (fieldId == field::kTurnover || fieldId == field::kPriceEarnings) && stockList == nullptr;
    // Units of 8 bytes after the head: the 16 body bytes and 8 spare, the listed codes (0x800)
    // or the sector's name from body byte 20 (0x400), then the floats with 4 spare bytes. The name
    // of a sector gets the room of its 32 bytes, and its floats follow it instead of overwriting it.
    const std::size_t count = static_cast<std::size_t>(n);
    std::size_t units = 3;
    std::size_t floatsAt = 16;
    if (kind == 0x800) {
      units = count + 3;
      floatsAt = 16 + 8 * count;
    } else if (kind == 0x400) {
      units = std::max<std::size_t>((36 * count + 24 + 7) / 8, (20 + settings::CodeRecord::kNameBytes + 7) / 8);
      floatsAt = 20 + settings::CodeRecord::kNameBytes;
    }
    if (floats) units += (4 * count + 4 + 7) / 8;
    RequestBuffer buffer(kRequestHeadBytes + 8 * units, std::byte{0});
    PutHead(buffer, kSortedPageType, tag, m_identity);
    if (kind == 0x800 || kind == 0x400) buffer[3] = static_cast<std::byte>((static_cast<unsigned>(buffer[3]) & 3U) | 4U);
    PutU16(buffer, 16, static_cast<std::uint16_t>(units));
    PutU16(buffer, 18, static_cast<std::uint16_t>(6 | ColumnGroupBits(*this)));
    const std::size_t body = kRequestHeadBytes;
    PutU16(buffer, body, static_cast<std::uint16_t>(kind));
    PutU16(buffer, body + 2, static_cast<std::uint16_t>(page->first - fixed));
    PutU16(buffer, body + 4, static_cast<std::uint16_t>(firstPage->last - firstPage->first + 1));
    buffer[body + 6] = static_cast<std::byte>(GetSortAscending() ? 0 : 1);
    PutI32(buffer, body + 8, fieldId == 10126 ? field::kPrevClose : fieldId);
    PutU16(buffer, body + 12, static_cast<std::uint16_t>(n));
    if (kind == 0x800) {
      // The second code list when it holds the rows, else the stock rows themselves (a sector by
      // name lists its members there).
      const auto& codes = m_requestCodes.size() >= static_cast<std::size_t>(fixed + n) ? m_requestCodes : m_stockRows;
      for (int i = 0; i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(fixed + i);
        if (at < codes.size() && codes[at] != nullptr) {
          PutCode(buffer, body + 16 + 8 * static_cast<std::size_t>(i), codes[at]->Code());
        }
      }
    } else if (kind == 0x400) {
      std::memcpy(buffer.data() + body + 20, m_market.name.data(), m_market.name.size());
    }
    if (floats) {
      platform::ByteWriter writer{std::span<std::byte>(buffer)};
      writer.Seek(body + floatsAt);
      for (int i = 0; i < n; ++i) writer.WriteF32LE(ClientSortValue(GetStockAt(fixed + i), fieldId));
    }
    if (stockList != nullptr) {
      const CGridCellRange visible = GetVisibleNonFixedCellRange();
      for (int r = visible.minRow; r >= 0 && r <= visible.maxRow; ++r) {
        if (const foundation::CStockRecord* stock = GetRowStock(r)) stockList->push_back(stock);
      }
    }
    return buffer;
  }
  // 3. The list request of the rows on screen.
  if (m_stockRows.empty()) return {};
  const int first = GetVisibleNonFixedRange().row;
  int count = std::min(GetVisibleRowCount(), GetRowCount() - first);
  if (first < 0 || count < 1) return {};
  if (IsMultiGroup()) count *= GetColumnGroupCount();
  count += 1;
  std::vector<const foundation::CStockRecord*> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (int r = first; r < first + count; ++r) rows.push_back(r < GetRowCount() ? GetRowStock(r) : nullptr);
  const std::uint16_t wanted = static_cast<std::uint16_t>(6 | ColumnGroupBits(*this) | 8);
  RequestBuffer result;
  if ((m_market.flags & 0x0F00) == 0x300) {
    // A list that may mix markets: one request per connection kind that serves some of its rows.
    for (const int kind : {1, 2, 4, 5, 6}) {
      std::vector<const foundation::CStockRecord*> ofKind;
      for (const foundation::CStockRecord* stock : rows) {
        if (stock != nullptr && foundation::GetCommManager().GetServingKindOfStock(&stock->Code()) == kind) {
          ofKind.push_back(stock);
        }
      }
      if (ofKind.empty()) continue;
      const std::size_t m = ofKind.size();
      RequestBuffer request(8 * m + 36, std::byte{0});
      PutHead(request, kListType, tag, m_identity);
      PutU16(request, 16, static_cast<std::uint16_t>(m + 1));
      for (std::size_t i = 0; i < m; ++i) {
        PutCode(request, kRequestHeadBytes + 8 * i, ofKind[i]->Code());
        if (stockList != nullptr) stockList->push_back(ofKind[i]);
      }
      if (requests != nullptr) requests->push_back(std::move(request));
    }
    if (requests == nullptr || requests->empty()) return {};
    result = std::move(requests->back());
    requests->pop_back();
  } else {
    result.assign(8 * static_cast<std::size_t>(count) + 28, std::byte{0});
    PutHead(result, kListType, tag, m_identity);
    PutU16(result, 16, static_cast<std::uint16_t>(count));
    bool headCode = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] == nullptr) continue;
      PutCode(result, kRequestHeadBytes + 8 * i, rows[i]->Code());
      if (!headCode) {
        PutCode(result, 8, rows[i]->Code());
        headCode = true;
      }
      if (stockList != nullptr) stockList->push_back(rows[i]);
    }
  }
  PutU16(result, 18, wanted);
  PutI32(result, 4, static_cast<std::int32_t>(m_identity));
  return result;
}

void CZQGridTable::RequestData(int, int, int, int) {
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestList requests;
  childframe::StockItemList rows;
  RequestBuffer buffer = MakeDataRequest(tag, 0, &rows, &requests);
  if (buffer.empty()) return;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  requests.insert(requests.begin(), std::move(buffer));
  // The rows on screen are the instruments the server pushes to the page.
  const bool sorted = GetSortColumn() >= 0 && ColumnAt(GetSortColumn()) != nullptr;
  childframe::SendRequestBatch(tag, requests, rows, sorted ? kBatchSorted : kBatchPlain, this);
}

childframe::StockItemList CZQGridTable::ShownRowStocks() const {
  childframe::StockItemList shown;
  const CGridCellRange visible = GetVisibleNonFixedCellRange();
  for (int r = visible.minRow; r >= 0 && r <= visible.maxRow; ++r) {
    if (const foundation::CStockRecord* stock = GetRowStock(r)) shown.push_back(stock);
  }
  return shown;
}

int CZQGridTable::RequestSortedPage(int, int, int requestWhenEmpty) {
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestList requests;
  RequestBuffer buffer = MakeDataRequest(tag, -1, nullptr, &requests);
  if (buffer.empty()) {
    if (requestWhenEmpty != 0) RequestData(-1, -1, 1, 0);
    return 0;
  }
  requests.insert(requests.begin(), std::move(buffer));
  // The batch's code lists name the instruments the server pushes to the page: the rows on
  // screen stay among them while the list is sorted.
  childframe::SendRequestBatch(tag, requests, ShownRowStocks(), childframe::kBatchSendNow, this);
  return 1;
}

int CZQGridTable::RequestDeferredRefresh() {
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestList requests;
  RequestBuffer buffer = MakeDataRequest(tag, -1, nullptr, &requests);
  if (buffer.empty()) return 0;
  requests.insert(requests.begin(), std::move(buffer));
  childframe::SendRequestBatch(tag, requests, ShownRowStocks(), kBatchDeferredRefresh, this);
  return 1;
}

}  // namespace grids
