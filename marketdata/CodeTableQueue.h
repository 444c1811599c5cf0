#pragma once
// The queue of code-table packets (type 0x0101) waiting for the data-initialisation worker, which
// takes one a second. It is bounded by packets and by bytes, and a newer packet for the same
// markets takes the place of the queued one, so that a server sending tables faster than they are
// built cannot make it grow: when a packet does not fit, the oldest ones go first. Not
// thread-safe: its owner locks it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "foundation/StockCode.h"

namespace marketdata {

// The child frame's copy of one code-table answer.
struct CodeTableQueueItem {
  std::vector<std::byte> answer;  // the whole answer, head included
  std::uint32_t ownerToken = 0;   // the frame that received it; 0 for none
};

class CodeTableQueue {
 public:
  static constexpr std::size_t kMaxPackets = 8;
  static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

  enum class PushResult {
    kQueued,    // added at the end
    kReplaced,  // took the place of the queued packet(s) of the same markets
    kRefused,   // larger than the whole queue may hold: dropped
  };

  // Adds a packet; older packets may be dropped to make room (DroppedCount counts them, TakeDropped
  // names them).
  PushResult Push(CodeTableQueueItem item);
  // The oldest packet; false when none waits.
  bool Take(CodeTableQueueItem& item);
  void Clear();

  bool Empty() const { return m_entries.empty(); }
  std::size_t Count() const { return m_entries.size(); }
  std::size_t Bytes() const { return m_bytes; }
  // Packets dropped for room since the queue was made.
  std::size_t DroppedCount() const { return m_dropped; }
  // The names (DescribePacket) of the packets dropped for room, or refused, since the last call.
  std::vector<std::string> TakeDropped();

  // The market types of the records a packet holds, in order (those before a record that does not
  // fit the bytes).
  static std::vector<foundation::MarketType> MarketsOf(const std::vector<std::byte>& packet);
  // The markets of a packet as the run log names them: "上海(1100)、深圳(1200)"; "?" for a packet
  // without a readable market record.
  static std::string DescribePacket(const std::vector<std::byte>& packet);

 private:
  struct Entry {
    CodeTableQueueItem item;
    std::vector<foundation::MarketType> markets;
  };

  std::deque<Entry> m_entries;
  std::size_t m_bytes = 0;
  std::size_t m_dropped = 0;
  std::vector<std::string> m_droppedNames;
};

}  // namespace marketdata
