#pragma once
// The records of the chart-line order tools: the 17516-byte order-line entry with its order plan,
// the inter-process records exchanged with the trading client (told apart by their data kind), the
// order serial numbers, and the per-instrument order-line files "DrawLineExchange/<code>.exchange"
// that keep the placed order lines of a K-line chart.
//
// Every layout is little-endian with fixed byte offsets; records are built in zero-filled buffers
// and read only within the bytes received. Order-line files are written whole to a temporary file
// and renamed into place, so a failed write never loses the entries already stored.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charts/figures/CZQMinuteFigure.h"
#include "charts/kline/TechOrderLines.h"
#include "foundation/CStockRecord.h"

namespace dialogs {

inline constexpr std::size_t kOrderLineEntrySize = 17516;
static_assert(kOrderLineEntrySize == charts::kOrderLineEntryBytes);
inline constexpr std::size_t kOrderPlanSize = 16024;
inline constexpr std::size_t kPlanHeadSize = 285;
inline constexpr std::size_t kPlanElementSize = 201;
inline constexpr std::size_t kPlanListElements = 15;
inline constexpr std::size_t kOrderBlockSize = 544;
inline constexpr std::size_t kAnchorRecordSize = 48;

// Byte offsets in an order-line entry.
namespace entry_at {
inline constexpr std::size_t kStock = 0;
inline constexpr std::size_t kPrice = 52;
inline constexpr std::size_t kPlan = 56;
inline constexpr std::size_t kOrderBlock = 16400;
inline constexpr std::size_t kAnchors = 16944;
inline constexpr std::size_t kCreated = 16992;
inline constexpr std::size_t kPlaced = 17000;
static_assert(kPlaced == charts::kOrderLineValidFlagAt);
inline constexpr std::size_t kStatus = 17004;
inline constexpr std::size_t kStatusWidth = 512;
}  // namespace entry_at

// Byte offsets in an order plan (relative to the plan).
namespace plan_at {
inline constexpr std::size_t kKind = 0;
inline constexpr std::size_t kSerial = 4;
inline constexpr std::size_t kSecondQuantity = 129;
inline constexpr std::size_t kFlags = 141;
inline constexpr std::size_t kSymbol = 353;
inline constexpr std::size_t kSymbolWidth = 256;
inline constexpr std::size_t kDirection = 609;
inline constexpr std::size_t kCondition1 = 613;
inline constexpr std::size_t kCondition2 = 617;
inline constexpr std::size_t kCondition3 = 621;
inline constexpr std::size_t kDeadline = 625;
inline constexpr std::size_t kLists = 629;
inline constexpr std::size_t kAccountKey = 15838;
inline constexpr std::size_t kAccountKeyWidth = 80;
}  // namespace plan_at

// Byte offsets in a plan element.
namespace element_at {
inline constexpr std::size_t kFlags = 0;
inline constexpr std::size_t kQuantity = 136;
inline constexpr std::size_t kSlot = 177;
}  // namespace element_at

inline constexpr std::int32_t kPlanOpen = 201;
inline constexpr std::int32_t kPlanClose = 202;
inline constexpr std::int32_t kPlanFlagClose = 0x80;
inline constexpr std::int32_t kPlanFlagAltOpen = 0x40000;
inline constexpr std::int32_t kPlanFlagAltClose = 0x80000;
inline constexpr std::int32_t kElementOpen = 0x410000;
inline constexpr std::int32_t kElementClose = 0x420000;

// The lists of a plan.
enum class PlanList { A = 0, B = 1, C = 2, D = 3, E = 4 };

// The data kinds of the records.
namespace record_kind {
inline constexpr std::uint32_t kOrderNotice = 208;
inline constexpr std::uint32_t kCodeName = 209;
inline constexpr std::uint32_t kCodeQuery = 211;
inline constexpr std::uint32_t kCodeFileUpdate = 304;
inline constexpr std::uint32_t kUserRecord = 308;
inline constexpr std::uint32_t kCodeFileRecord = 314;
inline constexpr std::uint32_t kOrderLineRecord = 315;
inline constexpr std::uint32_t kOrderBlockRecord = 316;
}  // namespace record_kind

inline constexpr std::size_t kOrderNoticeMinSize = 1110;
inline constexpr std::size_t kCodeQuerySize = 22;
inline constexpr std::size_t kCodeAnswerSize = 162;
inline constexpr std::size_t kOrderLineRecordSize = 2074;
inline constexpr std::size_t kOrderBlockRecordSize = 588;
inline constexpr std::size_t kCodeNameRecordSize = 28;
inline constexpr std::size_t kUserRecordSize = 68;
inline constexpr std::size_t kCodeFileRecordSize = 293;

// One order line: the instrument, the price, the order plan, the client's order block, the line's
// anchors, whether it was placed and the status text. All zero when made.
class OrderLineEntry {
 public:
  OrderLineEntry();
  // An entry of exactly kOrderLineEntrySize bytes; none for any other length.
  static std::optional<OrderLineEntry> FromBytes(std::span<const std::byte> bytes);
  std::span<const std::byte> Bytes() const { return m_bytes; }

  std::int32_t I32(std::size_t offset) const;
  void SetI32(std::size_t offset, std::int32_t value);
  float F32(std::size_t offset) const;
  void SetF32(std::size_t offset, float value);
  std::string Text(std::size_t offset, std::size_t width) const;
  void SetText(std::size_t offset, std::size_t width, std::string_view utf8);
  void CopyIn(std::size_t offset, std::span<const std::byte> bytes);
  std::span<const std::byte> Span(std::size_t offset, std::size_t width) const;

  // The instrument's 52-byte record at the start.
  void SetStockRecord(const foundation::CStockRecord& stock);
  foundation::CStockRecord StockRecord() const;
  // The 6-character code text of the instrument (empty for no instrument).
  std::string CodeText() const;

  float Price() const { return F32(entry_at::kPrice); }
  void SetPrice(float price) { SetF32(entry_at::kPrice, price); }
  bool IsPlaced() const { return I32(entry_at::kPlaced) != 0; }
  void SetPlaced(bool placed) { SetI32(entry_at::kPlaced, placed ? 1 : 0); }
  std::int64_t CreatedTime() const;
  void SetCreatedTime(std::int64_t seconds);
  std::string StatusText() const { return Text(entry_at::kStatus, entry_at::kStatusWidth); }
  void SetStatusText(std::string_view utf8) { SetText(entry_at::kStatus, entry_at::kStatusWidth, utf8); }
  charts::StudyAnchors Anchors() const;
  void SetAnchors(const charts::StudyAnchors& anchors);

  // The plan's fields.
  std::int32_t PlanI32(std::size_t planOffset) const { return I32(entry_at::kPlan + planOffset); }
  void SetPlanI32(std::size_t planOffset, std::int32_t value) { SetI32(entry_at::kPlan + planOffset, value); }
  float PlanF32(std::size_t planOffset) const { return F32(entry_at::kPlan + planOffset); }
  void SetPlanF32(std::size_t planOffset, float value) { SetF32(entry_at::kPlan + planOffset, value); }
  std::int32_t PlanKind() const { return PlanI32(plan_at::kKind); }
  std::int32_t Serial() const { return PlanI32(plan_at::kSerial); }
  std::int32_t Direction() const { return PlanI32(plan_at::kDirection); }
  std::string AccountKey() const { return Text(entry_at::kPlan + plan_at::kAccountKey, plan_at::kAccountKeyWidth); }
  std::string TradingSymbol() const { return Text(entry_at::kPlan + plan_at::kSymbol, plan_at::kSymbolWidth); }
  std::span<const std::byte> PlanHead() const { return Span(entry_at::kPlan, kPlanHeadSize); }
  std::span<const std::byte> OrderBlock() const { return Span(entry_at::kOrderBlock, kOrderBlockSize); }

  // The entry offset of element `index` (0 to 14) of a list.
  static std::size_t ElementOffset(PlanList list, std::size_t index);
  std::int32_t ElementQuantity(PlanList list, std::size_t index) const {
    return I32(ElementOffset(list, index) + element_at::kQuantity);
  }
  // Gives every element of every list its index as slot number.
  void NumberSlots();

  // Placed, and made today or at no recorded time. `today` is yyyymmdd.
  bool IsValid(int today) const;
  bool IsValid() const;

 private:
  std::vector<std::byte> m_bytes;
};

// The 208 notice of the trading client, read from its first bytes.
struct TradeOrderNotice {
  std::int32_t kind = 0;
  std::int32_t serial = 0;
  std::int32_t flags = 0;
  std::int8_t state = 0;
  std::int32_t slot = 0;
  std::int32_t event = 0;
  std::string text;
  std::array<std::byte, kOrderBlockSize> block{};
};
// None when the record is shorter than kOrderNoticeMinSize.
std::optional<TradeOrderNotice> ParseTradeOrderNotice(std::span<const std::byte> record);
// The list the notice's kind and flags select; none for another kind.
std::optional<PlanList> NoticeList(std::int32_t kind, std::int32_t flags);
// The entry offset of the element the notice designates (its list, the element whose slot number
// is the notice's); none when there is none.
std::optional<std::size_t> NoticeElement(const OrderLineEntry& entry, const TradeOrderNotice& notice);

// The 211 query: the dialog's window, the direction, the code (at most 10 characters).
std::vector<std::byte> BuildTradeCodeQuery(std::uint32_t window, std::int32_t direction, std::string_view code);
struct TradeCodeQuery {
  std::uint32_t window = 0;
  std::int32_t direction = 0;
  std::string code;
};
std::optional<TradeCodeQuery> ParseTradeCodeQuery(std::span<const std::byte> record);
// The 211 answer of the client.
struct TradeCodeAnswer {
  std::array<std::byte, kCodeAnswerSize> bytes{};
  std::string first, second, third;
  std::int32_t longQuantity = 0;
  std::int32_t shortQuantity = 0;
};
std::optional<TradeCodeAnswer> ParseTradeCodeAnswer(std::span<const std::byte> record);
std::vector<std::byte> BuildTradeCodeAnswer(std::span<const std::byte> query, std::string_view first,
                                            std::string_view second, std::string_view third,
                                            std::int32_t longQuantity, std::int32_t shortQuantity);

// The 315 order-line record and the 316 order-block record to the client.
std::vector<std::byte> BuildTradeOrderLineRecord(const OrderLineEntry& entry, std::uint32_t toolWindow,
                                                 std::string_view account);
std::vector<std::byte> BuildTradeOrderBlockRecord(const OrderLineEntry& entry, std::uint32_t toolWindow,
                                                  std::string_view account);
// A 208 notice over a plan head (the client's side; the test peer builds it).
std::vector<std::byte> BuildTradeOrderNotice(std::span<const std::byte> planHead, std::int8_t state, std::int32_t slot,
                                             std::int32_t event, std::string_view text,
                                             std::span<const std::byte> block);
// The 209 code-and-name, 304 code-file update, 308 user and 314 code-file records.
std::vector<std::byte> BuildTradeCodeNameRecord(std::string_view code, std::string_view name);
std::vector<std::byte> BuildTradeCodeFileUpdate(std::string_view path);
std::vector<std::byte> BuildTradeUserRecord(std::string_view userName);
std::vector<std::byte> BuildTradeCodeFileRecord(std::int32_t request, std::uint16_t listKind, std::string_view path);

// The next order serial number, kept in the application profile ("画线交易" / "起始编号").
std::int32_t NextOrderSerial();

// The order-line folder ('/'-terminated) and the file of a code; empty for a code that is no
// plain file name.
std::string OrderLineFolder();
std::string OrderLineFilePath(const std::string& folder, std::string_view codeText);

// Appends the entry to its instrument's file; false when it has no code or could not be written.
bool AppendOrderLineEntry(const std::string& folder, const OrderLineEntry& entry);
// Keeps in the file only the valid entries whose serial differs; removes the file when none is
// left. A file that is no whole run of entries is left as it is. False when nothing was changed.
// `today` (yyyymmdd) is the day entries must be made on; 0 takes the local date.
bool RemoveOrderLineEntries(const std::string& folder, std::string_view codeText, std::int32_t serial, int today = 0);
// The valid entries of the code's file; removes a file that has none.
std::vector<OrderLineEntry> ReadValidOrderLines(const std::string& folder, std::string_view codeText);

}  // namespace dialogs
