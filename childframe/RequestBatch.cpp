#include "childframe/RequestBatch.h"

#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <tuple>

#include "foundation/PacketTypes.h"
#include "childframe/RequestSender.h"
#include "foundation/CommManager.h"
#include "platform/ByteWriter.h"
#include "platform/Window.h"

namespace childframe {

using foundation::PacketType;
using foundation::ToWord;
namespace {

using Clock = std::chrono::steady_clock;

bool g_subHeaders = false;

// The requests of one connection kind in one batch.
struct CRequestGroup {
  std::int8_t tag = 0;
  RequestList requests;
  bool withCodeLists = true;
  std::uint32_t flags = 0;
  int kind = 1;
};

// One call's requests.
struct CRequestBatch {
  std::map<int, CRequestGroup> groups;  // by kind
  std::uint32_t flags = 0;
  std::int32_t optionBits = 0;
  StockItemList items;
  // A deferred batch points its items at its own copies: the requester (a page's cut) may be gone
  // before the batch leaves.
  std::vector<std::unique_ptr<foundation::CStockRecord>> ownedItems;
  const void* owner = nullptr;
  Clock::time_point due;

  void KeepOwnItems() {
    ownedItems.clear();
    ownedItems.reserve(items.size());
    for (const foundation::CStockRecord*& item : items) {
      if (item == nullptr) continue;
      ownedItems.push_back(std::make_unique<foundation::CStockRecord>(*item));
      item = ownedItems.back().get();
    }
  }

  bool HasTag(std::int8_t tag) const {
    return std::any_of(groups.begin(), groups.end(),
                       [tag](const auto& entry) { return entry.second.tag == tag; });
  }
  std::int32_t PacketOptionBits() const {
    return (flags & kBatchOptionBitsOne) != 0 ? 1 : optionBits;
  }
};

std::vector<std::unique_ptr<CRequestBatch>>& Pending() {
  static std::vector<std::unique_ptr<CRequestBatch>> pending;
  return pending;
}

constexpr platform::TimerId kDeferralTimer = 1;

// The earliest due time of the pending batches; there must be one.
Clock::time_point FirstDue() {
  Clock::time_point first = Pending().front()->due;
  for (const auto& batch : Pending()) first = std::min(first, batch->due);
  return first;
}

void ArmTimer();

// The hidden window whose timer sends the deferred batches.
class CRequestTimerWindow : public platform::Window {
 protected:
  void OnTimer(platform::TimerId id) override {
    if (id != kDeferralTimer) return;
    KillTimer(id);
    if (Pending().empty()) return;
    // A batch leaves no earlier than promised, however early the tick came.
    if (Clock::now() < FirstDue()) {
      ArmTimer();
      return;
    }
    SendPendingBatches();
  }
};

platform::Window* TimerWindow() {
  // Made on first use and kept for the run: it must outlive every pending batch.
  static platform::Window* window = [] {
    auto* w = new CRequestTimerWindow;
    w->setObjectName(QStringLiteral("RequestTimerWindow"));
    return w;
  }();
  return window;
}

// Re-arms the timer for the earliest due batch.
void ArmTimer() {
  platform::Window* window = TimerWindow();
  if (Pending().empty()) {
    window->KillTimer(kDeferralTimer);
    return;
  }
  // Rounded up, so the tick does not come a fraction of a millisecond before the time.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(FirstDue() - Clock::now());
  window->SetTimer(kDeferralTimer, static_cast<int>(std::max<std::int64_t>(wait.count(), 1)));
}

std::uint32_t TickCount() {
  static QElapsedTimer started = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<std::uint32_t>(started.elapsed());
}

// The signed value of the two option bits: 0 and 1 stay, 2 and 3 become -2 and -1.
std::int8_t SignedOptionBits(std::byte kindByte) {
  const int bits = std::to_integer<int>(kindByte) & 0x03;
  return static_cast<std::int8_t>(bits >= 2 ? bits - 4 : bits);
}

void SendGroup(const CRequestGroup& group, RequestList& requests, const StockItemList& items,
               std::uint32_t batchFlags, std::int32_t optionBits) {
  const bool withLists = (batchFlags & kBatchNoListPackets) == 0 && group.withCodeLists;
  BuildCombinedPacket(group.tag, requests, items, withLists, group.flags, group.kind, optionBits);
}

}  // namespace

void SetSubHeaderSwitch(bool on) { g_subHeaders = on; }
bool GetSubHeaderSwitch() { return g_subHeaders; }

int BuildCombinedPacket(std::int8_t tag, RequestList& requests, const StockItemList& items,
                        bool withCodeLists, std::uint32_t flags, int kind, std::int32_t optionBits,
                        RequestBuffer* out) {
  if (withCodeLists) {
    RequestBuffer list = BuildCodeListRequest(items, tag, kind);
    if (!list.empty()) requests.push_back(std::move(list));
    RequestBuffer refresh = BuildCodeListRequestEx(items, tag, kind);
    if (!refresh.empty()) requests.push_back(std::move(refresh));
  }
  const std::size_t n = requests.size();
  if (n < 1) return 0;
  const std::size_t extra = g_subHeaders ? kSubHeaderBytes : 0;
  // A count or a length beyond its 16-bit field would make the table lie about the parts: such
  // entries go as empty parts.
  const std::size_t count = std::min<std::size_t>(n, 0xFFFF);
  platform::ByteWriter writer;
  writer.WriteU16LE(ToWord(PacketType::Combined));
  writer.WriteU8(0);
  writer.WriteU8(g_subHeaders ? 0 : static_cast<std::uint8_t>(optionBits));
  writer.WriteZeros(12);
  writer.WriteU16LE(static_cast<std::uint16_t>(count));
  auto carried = [&](const RequestBuffer& r) { return !r.empty() && r.size() + extra <= 0xFFFF; };
  for (std::size_t i = 0; i < count; ++i) {
    writer.WriteU16LE(carried(requests[i]) ? static_cast<std::uint16_t>(requests[i].size() + extra) : 0);
  }
  const std::uint32_t ticks = TickCount();
  for (std::size_t i = 0; i < count; ++i) {
    const RequestBuffer& r = requests[i];
    if (!carried(r)) continue;
    if (g_subHeaders) {
      writer.WriteU16LE(kSubHeaderType);
      writer.WriteU16LE(0);
      writer.WriteU32LE(static_cast<std::uint32_t>(r.size()));
      writer.WriteU32LE(ticks);
      writer.WriteU32LE(0);
    }
    writer.WriteBytes(r);
  }
  requests.clear();
  RequestBuffer packet = writer.TakeBytes();
  if (out != nullptr) {
    *out = std::move(packet);
  } else {
    SendRequestPacket(packet, flags, kind);
  }
  return 1;
}

void SendEmptyCodeLists() {
  RequestList none;
  BuildCombinedPacket(0, none, {}, true, 0, 1, 0);
}

int SendRequestBatch(std::int8_t tag, RequestList& requests, const StockItemList& items,
                     std::uint32_t flags, const void* owner) {
  TimerWindow();
  auto batch = std::make_unique<CRequestBatch>();
  batch->flags = flags;
  batch->items = items;
  batch->owner = owner;
  foundation::CCommManager& manager = foundation::GetCommManager();
  for (RequestBuffer& request : requests) {
    if (request.empty()) continue;
    const int kind = manager.GetRequestKind(request);
    if (kind == -1 || request.size() > 0xFFFF) {
      request.clear();
      continue;
    }
    const std::int8_t bits = SignedOptionBits(request[foundation::RequestHeader::kKindOffset]);
    request[foundation::RequestHeader::kKindOffset] = static_cast<std::byte>(static_cast<std::uint8_t>(bits));
    batch->optionBits |= static_cast<std::int32_t>(bits);
    const int groupKind = (kind >= 2 && kind <= 6) ? kind : 1;
    CRequestGroup& group = batch->groups[groupKind];
    group.requests.push_back(std::move(request));
    group.withCodeLists = (flags & kBatchNoCodeLists) == 0;
    group.flags = flags;
    group.kind = groupKind;
    group.tag = tag;
    request.clear();
  }
  for (RequestBuffer& request : requests) request.clear();

  if ((flags & kBatchNoListPackets) == 0) {
    if (batch->groups.empty() && !items.empty()) {
      for (int kind : {1, 2, 4, 5, 6}) {
        RequestList none;
        BuildCombinedPacket(tag, none, items, true, flags, kind, batch->PacketOptionBits());
      }
      return 1;
    }
    SendEmptyCodeLists();
  }
  if ((flags & kBatchSendNow) != 0) {
    for (auto& [kind, group] : batch->groups) {
      SendGroup(group, group.requests, items, flags, batch->PacketOptionBits());
    }
    return 1;
  }
  if (batch->groups.empty()) return 1;
  auto& pending = Pending();
  auto mine = std::find_if(pending.begin(), pending.end(),
                           [owner](const auto& b) { return b->owner == owner; });
  if (mine != pending.end()) {
    if ((flags & kBatchKeepPending) != 0 && (*mine)->HasTag(tag)) return 1;
    pending.erase(mine);
  }
  batch->KeepOwnItems();
  batch->due = Clock::now() + std::chrono::milliseconds(kBatchDeferralMs);
  pending.push_back(std::move(batch));
  ArmTimer();
  return 1;
}

std::size_t PendingBatchCount() { return Pending().size(); }

void SendPendingBatches() {
  std::vector<std::unique_ptr<CRequestBatch>> due;
  due.swap(Pending());
  ArmTimer();
  // Batches of equal flags leave in one packet per kind, in the order they were made; the code
  // lists cover the instruments of all of them.
  struct Joined {
    const CRequestGroup* newest = nullptr;
    RequestList requests;
    StockItemList items;
    std::int32_t optionBits = 0;
  };
  std::map<std::pair<std::uint32_t, int>, Joined> joined;
  std::vector<std::pair<std::uint32_t, int>> order;
  for (const auto& batch : due) {
    for (auto& [kind, group] : batch->groups) {
      const auto key = std::make_pair(batch->flags, kind);
      auto [it, fresh] = joined.try_emplace(key);
      if (fresh) order.push_back(key);
      Joined& j = it->second;
      j.newest = &group;
      for (RequestBuffer& r : group.requests) j.requests.push_back(std::move(r));
      group.requests.clear();
      for (const foundation::CStockRecord* item : batch->items) j.items.push_back(item);
      j.optionBits |= batch->PacketOptionBits();
    }
  }
  for (const auto& key : order) {
    Joined& j = joined[key];
    SendGroup(*j.newest, j.requests, j.items, key.first, j.optionBits);
  }
}

void DiscardPendingBatches() {
  Pending().clear();
  ArmTimer();
}

}  // namespace childframe
