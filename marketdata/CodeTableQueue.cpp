#include "marketdata/CodeTableQueue.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "marketdata/CodeTablePacket.h"
#include "platform/ByteReader.h"

namespace marketdata {
namespace {

constexpr std::size_t kMarketTypeOffset = 20;  // in a market record, after the 20-byte name

// Whether every market of `older` is also in `newer`: the newer packet then holds all it held.
bool Covers(const std::vector<foundation::MarketType>& newer,
            const std::vector<foundation::MarketType>& older) {
  if (older.empty()) return false;
  return std::all_of(older.begin(), older.end(), [&](foundation::MarketType type) {
    return std::find(newer.begin(), newer.end(), type) != newer.end();
  });
}

}  // namespace

std::vector<foundation::MarketType> CodeTableQueue::MarketsOf(const std::vector<std::byte>& packet) {
  std::vector<MarketRecordView> records;
  SplitCodeTablePacket(packet, records);
  std::vector<foundation::MarketType> markets;
  for (const MarketRecordView& record : records) {
    platform::ByteReader reader(record.bytes);
    std::uint16_t type = 0;
    if (reader.Seek(kMarketTypeOffset) && reader.ReadU16LE(type)) markets.push_back(type);
  }
  return markets;
}

std::string CodeTableQueue::DescribePacket(const std::vector<std::byte>& packet) {
  std::vector<MarketRecordView> records;
  SplitCodeTablePacket(packet, records);
  std::string text;
  for (const MarketRecordView& record : records) {
    platform::ByteReader reader(record.bytes);
    std::string name;
    std::uint16_t type = 0;
    if (!reader.ReadGbkText(kMarketTypeOffset, name) || !reader.ReadU16LE(type)) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(type));
    if (!text.empty()) text += "、";
    text += name + "(" + hex + ")";
  }
  return text.empty() ? std::string("?") : text;
}

std::vector<std::string> CodeTableQueue::TakeDropped() { return std::exchange(m_droppedNames, {}); }

CodeTableQueue::PushResult CodeTableQueue::Push(CodeTableQueueItem item) {
  const std::size_t size = item.answer.size();
  if (size > kMaxBytes) {
    m_droppedNames.push_back(DescribePacket(item.answer));
    return PushResult::kRefused;
  }
  Entry entry;
  entry.markets = MarketsOf(item.answer);
  entry.item = std::move(item);

  // The newer table of the same markets goes where the first older one waited.
  std::optional<std::size_t> slot;
  for (std::size_t i = 0; i < m_entries.size();) {
    if (!Covers(entry.markets, m_entries[i].markets)) {
      ++i;
      continue;
    }
    m_bytes -= m_entries[i].item.answer.size();
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    if (!slot) slot = i;
  }
  while (!m_entries.empty() &&
         (m_entries.size() + 1 > kMaxPackets || m_bytes + size > kMaxBytes)) {
    m_bytes -= m_entries.front().item.answer.size();
    m_droppedNames.push_back(DescribePacket(m_entries.front().item.answer));
    m_entries.pop_front();
    ++m_dropped;
    if (slot && *slot > 0) --*slot;
  }
  m_bytes += size;
  if (slot) {
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(*slot), std::move(entry));
    return PushResult::kReplaced;
  }
  m_entries.push_back(std::move(entry));
  return PushResult::kQueued;
}

bool CodeTableQueue::Take(CodeTableQueueItem& item) {
  if (m_entries.empty()) return false;
  m_bytes -= m_entries.front().item.answer.size();
  item = std::move(m_entries.front().item);
  m_entries.pop_front();
  return true;
}

void CodeTableQueue::Clear() {
  m_entries.clear();
  m_bytes = 0;
}

}  // namespace marketdata
