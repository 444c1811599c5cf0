#include "dialogs/tools/OrderLineRecords.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <algorithm>
#include <cstring>

#include "foundation/DirectoryOps.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace dialogs {
namespace {

constexpr std::size_t kListBytes = kPlanElementSize * kPlanListElements;
// The largest order-line file read: the entries the chart reads at most.
constexpr std::size_t kMaxOrderLineFileBytes = kOrderLineEntrySize * charts::kMaxOrderLineEntries;

void PutI32(std::vector<std::byte>& out, std::size_t at, std::int32_t value) {
  platform::ByteWriter(std::span(out).subspan(at, 4)).WriteI32LE(value);
}

void PutBytes(std::vector<std::byte>& out, std::size_t at, std::span<const std::byte> bytes, std::size_t width) {
  const std::size_t n = std::min(bytes.size(), width);
  if (n > 0) std::memcpy(out.data() + at, bytes.data(), n);
}

void PutText(std::vector<std::byte>& out, std::size_t at, std::size_t width, std::string_view utf8) {
  platform::ByteWriter(std::span(out).subspan(at, width)).WriteGbkText(utf8, width);
}

void PutRawText(std::vector<std::byte>& out, std::size_t at, std::size_t width, std::string_view bytes) {
  PutBytes(out, at, std::as_bytes(std::span(bytes.data(), bytes.size())), width);
}

std::int32_t GetI32(std::span<const std::byte> bytes, std::size_t at) {
  std::int32_t value = 0;
  platform::ByteReader(bytes.subspan(at, 4)).ReadI32LE(value);
  return value;
}

int TodayDate() {
  const QDate today = QDate::currentDate();
  return today.year() * 10000 + today.month() * 100 + today.day();
}

int LocalDateOf(std::int64_t seconds) {
  const QDate date = QDateTime::fromSecsSinceEpoch(seconds).date();
  return date.year() * 10000 + date.month() * 100 + date.day();
}

// The file's entries; none when it is missing or not a whole run of entries.
std::optional<std::vector<OrderLineEntry>> ReadEntries(const std::string& path) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxOrderLineFileBytes) != platform::FileReadResult::kOk) {
    return std::nullopt;
  }
  if (bytes.size() % kOrderLineEntrySize != 0) return std::nullopt;
  std::vector<OrderLineEntry> entries;
  const auto all = std::as_bytes(std::span(bytes.data(), bytes.size()));
  for (std::size_t at = 0; at < all.size(); at += kOrderLineEntrySize) {
    entries.push_back(*OrderLineEntry::FromBytes(all.subspan(at, kOrderLineEntrySize)));
  }
  return entries;
}

bool WriteEntries(const std::string& path, const std::vector<OrderLineEntry>& entries) {
  std::vector<std::byte> bytes;
  bytes.reserve(entries.size() * kOrderLineEntrySize);
  for (const OrderLineEntry& entry : entries) bytes.insert(bytes.end(), entry.Bytes().begin(), entry.Bytes().end());
  return platform::WriteFileAtomically(path, std::span<const std::byte>(bytes));
}

}  // namespace

OrderLineEntry::OrderLineEntry() : m_bytes(kOrderLineEntrySize) {}

std::optional<OrderLineEntry> OrderLineEntry::FromBytes(std::span<const std::byte> bytes) {
  if (bytes.size() != kOrderLineEntrySize) return std::nullopt;
  OrderLineEntry entry;
  std::memcpy(entry.m_bytes.data(), bytes.data(), bytes.size());
  return entry;
}

std::int32_t OrderLineEntry::I32(std::size_t offset) const { return GetI32(m_bytes, offset); }
void OrderLineEntry::SetI32(std::size_t offset, std::int32_t value) { PutI32(m_bytes, offset, value); }

float OrderLineEntry::F32(std::size_t offset) const {
  float value = 0;
  platform::ByteReader(std::span(m_bytes).subspan(offset, 4)).ReadF32LE(value);
  return value;
}

void OrderLineEntry::SetF32(std::size_t offset, float value) {
  platform::ByteWriter(std::span(m_bytes).subspan(offset, 4)).WriteF32LE(value);
}

std::string OrderLineEntry::Text(std::size_t offset, std::size_t width) const {
  return platform::GbkFieldToUtf8(std::span<const std::byte>(m_bytes).subspan(offset, width));
}

void OrderLineEntry::SetText(std::size_t offset, std::size_t width, std::string_view utf8) {
  // The last byte of a text field stays a terminator.
  std::fill_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), width, std::byte{0});
  PutText(m_bytes, offset, width - 1, utf8);
}

void OrderLineEntry::CopyIn(std::size_t offset, std::span<const std::byte> bytes) {
  PutBytes(m_bytes, offset, bytes, kOrderLineEntrySize - std::min(offset, kOrderLineEntrySize));
}

std::span<const std::byte> OrderLineEntry::Span(std::size_t offset, std::size_t width) const {
  return std::span<const std::byte>(m_bytes).subspan(offset, width);
}

void OrderLineEntry::SetStockRecord(const foundation::CStockRecord& stock) {
  platform::ByteWriter writer{std::span(m_bytes).first(foundation::CStockRecord::kRawSize)};
  stock.WriteRaw(writer);
}

foundation::CStockRecord OrderLineEntry::StockRecord() const {
  foundation::CStockRecord stock;
  platform::ByteReader reader(std::span<const std::byte>(m_bytes).first(foundation::CStockRecord::kRawSize));
  stock.ReadRaw(reader);
  return stock;
}

std::string OrderLineEntry::CodeText() const {
  const foundation::CStockRecord stock = StockRecord();
  return stock.Code().IsNull() ? std::string() : stock.GetCodeText();
}

std::int64_t OrderLineEntry::CreatedTime() const {
  std::int64_t value = 0;
  platform::ByteReader(Span(entry_at::kCreated, 8)).ReadI64LE(value);
  return value;
}

void OrderLineEntry::SetCreatedTime(std::int64_t seconds) {
  platform::ByteWriter(std::span(m_bytes).subspan(entry_at::kCreated, 8)).WriteI64LE(seconds);
}

charts::StudyAnchors OrderLineEntry::Anchors() const {
  charts::StudyAnchors anchors;
  platform::ByteReader reader(Span(entry_at::kAnchors, kAnchorRecordSize));
  reader.ReadF64LE(anchors.firstTime);
  reader.ReadF64LE(anchors.firstValue);
  reader.ReadF64LE(anchors.secondTime);
  reader.ReadF64LE(anchors.secondValue);
  return anchors;
}

void OrderLineEntry::SetAnchors(const charts::StudyAnchors& anchors) {
  std::fill_n(m_bytes.begin() + entry_at::kAnchors, kAnchorRecordSize, std::byte{0});
  platform::ByteWriter writer{std::span(m_bytes).subspan(entry_at::kAnchors, kAnchorRecordSize)};
  writer.WriteF64LE(anchors.firstTime);
  writer.WriteF64LE(anchors.firstValue);
  writer.WriteF64LE(anchors.secondTime);
  writer.WriteF64LE(anchors.secondValue);
}

std::size_t OrderLineEntry::ElementOffset(PlanList list, std::size_t index) {
  return entry_at::kPlan + plan_at::kLists + static_cast<std::size_t>(list) * kListBytes +
         std::min(index, kPlanListElements - 1) * kPlanElementSize;
}

void OrderLineEntry::NumberSlots() {
  for (int list = 0; list < 5; ++list) {
    for (std::size_t index = 0; index < kPlanListElements; ++index) {
      SetI32(ElementOffset(static_cast<PlanList>(list), index) + element_at::kSlot, static_cast<std::int32_t>(index));
    }
  }
}

bool OrderLineEntry::IsValid(int today) const {
  if (!IsPlaced()) return false;
  const std::int64_t created = CreatedTime();
  return created == 0 || LocalDateOf(created) == today;
}

bool OrderLineEntry::IsValid() const { return IsValid(TodayDate()); }

std::optional<TradeOrderNotice> ParseTradeOrderNotice(std::span<const std::byte> record) {
  if (record.size() < kOrderNoticeMinSize) return std::nullopt;
  TradeOrderNotice notice;
  notice.kind = GetI32(record, 0);
  notice.serial = GetI32(record, 4);
  notice.flags = GetI32(record, 141);
  notice.state = static_cast<std::int8_t>(record[285]);
  notice.slot = GetI32(record, 302);
  notice.event = GetI32(record, 306);
  notice.text = platform::GbkFieldToUtf8(record.subspan(310, 256));
  std::memcpy(notice.block.data(), record.data() + 566, kOrderBlockSize);
  return notice;
}

std::optional<PlanList> NoticeList(std::int32_t kind, std::int32_t flags) {
  switch (kind) {
    case kPlanOpen: return (flags & kPlanFlagAltOpen) != 0 ? PlanList::C : PlanList::A;
    case kPlanClose: return (flags & kPlanFlagAltClose) != 0 ? PlanList::D : PlanList::B;
    case 203: return PlanList::C;
    case 204: return PlanList::D;
    default: return std::nullopt;
  }
}

std::optional<std::size_t> NoticeElement(const OrderLineEntry& entry, const TradeOrderNotice& notice) {
  const std::optional<PlanList> list = NoticeList(notice.kind, notice.flags);
  if (!list) return std::nullopt;
  for (std::size_t index = 0; index < kPlanListElements; ++index) {
    const std::size_t at = OrderLineEntry::ElementOffset(*list, index);
    if (entry.I32(at + element_at::kSlot) == notice.slot) return at;
  }
  return std::nullopt;
}

std::vector<std::byte> BuildTradeCodeQuery(std::uint32_t window, std::int32_t direction, std::string_view code) {
  std::vector<std::byte> out(kCodeQuerySize);
  PutI32(out, 0, static_cast<std::int32_t>(window));
  PutI32(out, 4, direction);
  PutRawText(out, 12, 10, code);
  return out;
}

std::optional<TradeCodeQuery> ParseTradeCodeQuery(std::span<const std::byte> record) {
  if (record.size() < kCodeQuerySize) return std::nullopt;
  TradeCodeQuery query;
  query.window = static_cast<std::uint32_t>(GetI32(record, 0));
  query.direction = GetI32(record, 4);
  query.code = platform::GbkFieldToUtf8(record.subspan(12, 10));
  return query;
}

std::optional<TradeCodeAnswer> ParseTradeCodeAnswer(std::span<const std::byte> record) {
  if (record.size() < kCodeAnswerSize) return std::nullopt;
  TradeCodeAnswer answer;
  std::memcpy(answer.bytes.data(), record.data(), kCodeAnswerSize);
  answer.first = platform::GbkFieldToUtf8(record.subspan(58, 32));
  answer.second = platform::GbkFieldToUtf8(record.subspan(90, 32));
  answer.third = platform::GbkFieldToUtf8(record.subspan(122, 32));
  answer.longQuantity = GetI32(record, 154);
  answer.shortQuantity = GetI32(record, 158);
  return answer;
}

std::vector<std::byte> BuildTradeCodeAnswer(std::span<const std::byte> query, std::string_view first,
                                            std::string_view second, std::string_view third,
                                            std::int32_t longQuantity, std::int32_t shortQuantity) {
  std::vector<std::byte> out(kCodeAnswerSize);
  PutBytes(out, 0, query, kCodeQuerySize);
  PutText(out, 58, 31, first);
  PutText(out, 90, 31, second);
  PutText(out, 122, 31, third);
  PutI32(out, 154, longQuantity);
  PutI32(out, 158, shortQuantity);
  return out;
}

std::vector<std::byte> BuildTradeOrderLineRecord(const OrderLineEntry& entry, std::uint32_t toolWindow,
                                                 std::string_view account) {
  std::vector<std::byte> out(kOrderLineRecordSize);
  PutI32(out, 0, 2);
  PutBytes(out, 4, entry.PlanHead(), kPlanHeadSize);
  PutI32(out, 289, static_cast<std::int32_t>(toolWindow));
  PutText(out, 469, 1055, account);
  PutI32(out, 1525, 1);
  PutBytes(out, 1529, entry.OrderBlock(), kOrderBlockSize);
  return out;
}

std::vector<std::byte> BuildTradeOrderBlockRecord(const OrderLineEntry& entry, std::uint32_t toolWindow,
                                                  std::string_view account) {
  std::vector<std::byte> out(kOrderBlockRecordSize);
  PutI32(out, 0, static_cast<std::int32_t>(toolWindow));
  PutI32(out, 4, entry.Serial());
  PutText(out, 8, 31, account);
  PutI32(out, 40, 1);
  PutBytes(out, 44, entry.OrderBlock(), kOrderBlockSize);
  return out;
}

std::vector<std::byte> BuildTradeOrderNotice(std::span<const std::byte> planHead, std::int8_t state, std::int32_t slot,
                                             std::int32_t event, std::string_view text,
                                             std::span<const std::byte> block) {
  std::vector<std::byte> out(kOrderNoticeMinSize);
  PutBytes(out, 0, planHead, kPlanHeadSize);
  out[285] = static_cast<std::byte>(state);
  PutI32(out, 302, slot);
  PutI32(out, 306, event);
  PutText(out, 310, 255, text);
  PutBytes(out, 566, block, kOrderBlockSize);
  return out;
}

std::vector<std::byte> BuildTradeCodeNameRecord(std::string_view code, std::string_view name) {
  std::vector<std::byte> out(kCodeNameRecordSize);
  PutText(out, 0, 6, code);
  PutText(out, 7, 20, name);
  return out;
}

std::vector<std::byte> BuildTradeCodeFileUpdate(std::string_view path) {
  const std::string gbk = platform::Utf8ToGbk(path);
  const auto bytes = std::as_bytes(std::span(gbk.data(), gbk.size()));
  return {bytes.begin(), bytes.end()};
}

std::vector<std::byte> BuildTradeUserRecord(std::string_view userName) {
  std::vector<std::byte> out(kUserRecordSize);
  PutText(out, 4, 63, userName);
  return out;
}

std::vector<std::byte> BuildTradeCodeFileRecord(std::int32_t request, std::uint16_t listKind, std::string_view path) {
  std::vector<std::byte> out(kCodeFileRecordSize);
  platform::ByteWriter(std::span(out).subspan(0, 2)).WriteU16LE(3848);
  PutI32(out, 4, request);
  platform::ByteWriter(std::span(out).subspan(20, 2)).WriteU16LE(listKind);
  const std::string gbk = platform::Utf8ToGbk(path);
  const std::size_t length = platform::GbkPrefixLength(gbk, 255);
  PutI32(out, 24, static_cast<std::int32_t>(length));
  PutRawText(out, 28, length, gbk);
  return out;
}

std::int32_t NextOrderSerial() {
  const std::string path = frame::AppProfilePath();
  if (path.empty()) return 1;
  const int next = platform::ReadProfileInt(path, "画线交易", "起始编号", 0) + 1;
  platform::WriteProfileString(path, "画线交易", "起始编号", std::to_string(next));
  return next;
}

std::string OrderLineFolder() { return foundation::GetPathByKind(foundation::path_kind::kDrawLineExchange); }

std::string OrderLineFilePath(const std::string& folder, std::string_view codeText) {
  const std::string name = std::string(codeText) + ".exchange";
  if (codeText.empty() || folder.empty() || !foundation::IsPlainFileName(name)) return {};
  return folder + name;
}

bool AppendOrderLineEntry(const std::string& folder, const OrderLineEntry& entry) {
  const std::string path = OrderLineFilePath(folder, entry.CodeText());
  if (path.empty()) return false;
  std::vector<OrderLineEntry> entries;
  if (platform::IsRegularFile(path)) {
    std::optional<std::vector<OrderLineEntry>> stored = ReadEntries(path);
    if (stored) {
      entries = std::move(*stored);
    } else {
      // A damaged file goes aside as its damaged copy (named in the run log), never mixed with the
      // new entry, which starts the file again.
      std::vector<std::vector<std::byte>> raw;
      charts::ReadOrderLineFile(folder, std::string(entry.CodeText()), raw);
      if (platform::IsRegularFile(path)) return false;
    }
  }
  entries.push_back(entry);
  foundation::CreateDirectoryPath(folder);
  return WriteEntries(path, entries);
}

bool RemoveOrderLineEntries(const std::string& folder, std::string_view codeText, std::int32_t serial, int today) {
  const std::string path = OrderLineFilePath(folder, codeText);
  if (path.empty()) return false;
  std::optional<std::vector<OrderLineEntry>> stored = ReadEntries(path);
  if (!stored) return false;
  if (today == 0) today = TodayDate();
  std::vector<OrderLineEntry> kept;
  for (OrderLineEntry& entry : *stored) {
    if (entry.IsValid(today) && entry.Serial() != serial) kept.push_back(std::move(entry));
  }
  if (kept.empty()) return std::remove(path.c_str()) == 0;
  return WriteEntries(path, kept);
}

std::vector<OrderLineEntry> ReadValidOrderLines(const std::string& folder, std::string_view codeText) {
  std::vector<std::vector<std::byte>> raw;
  std::vector<OrderLineEntry> entries;
  if (charts::ReadOrderLineFile(folder, std::string(codeText), raw) != charts::OrderLineFileState::Loaded) return entries;
  const int today = TodayDate();
  for (const std::vector<std::byte>& bytes : raw) {
    std::optional<OrderLineEntry> entry = OrderLineEntry::FromBytes(bytes);
    if (entry && entry->IsValid(today)) entries.push_back(std::move(*entry));
  }
  return entries;
}

}  // namespace dialogs
