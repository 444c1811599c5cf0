#pragma once
// Request batching: the one road by which cuts, figures, tables and the page frames hand over the
// requests of one refresh. A batch splits its requests by connection kind and joins the requests
// of one kind into a combined packet (0x8FFE), sent at once or held for 150 ms so that a burst of
// refreshes sends only its newest batch.
//
// Combined packet: bytes 0-17 the head (type 0x8FFE, tag 0, the option bits in byte 3, bytes
// 4-15 zero, the request count at 16), one u16 length per request from 18, then the requests back
// to back; with the sub-header switch on, each request is preceded by a 16-byte sub-header
// {u16 0x0904, u16 0, u32 request length, u32 tick count in ms, u32 0} that its length counts.
//
// Deferred batches are kept per owner: a newer batch of an owner replaces that owner's pending
// batch (or, with kBatchKeepPending, is dropped when the pending one has its tag), and batches of
// other owners are never dropped for it. When the first pending batch comes due, every pending
// batch leaves together, joined by kind. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "childframe/CodeListRequest.h"

namespace childframe {

// Flags of SendRequestBatch; every bit is also handed on to SendRequestPacket.
inline constexpr std::uint32_t kBatchNoCodeLists = 0x0100;     // the groups carry no code lists
inline constexpr std::uint32_t kBatchOptionBitsOne = 0x0200;   // option bits 1 in every packet
inline constexpr std::uint32_t kBatchNoListPackets = 0x0800;   // no code-list packets at all
inline constexpr std::uint32_t kBatchSendNow = 0x1000;         // no deferral
inline constexpr std::uint32_t kBatchKeepPending = 0x2000;     // keep a pending batch of the tag

inline constexpr int kBatchDeferralMs = 150;
inline constexpr std::uint16_t kSubHeaderType = 0x0904;
inline constexpr std::size_t kSubHeaderBytes = 16;
inline constexpr std::size_t kCombinedHeadBytes = 18;

using RequestList = std::vector<RequestBuffer>;

// The process-wide sub-header switch: off at start; the quote connection may turn it on.
void SetSubHeaderSwitch(bool on);
bool GetSubHeaderSwitch();

// Builds the combined packet of the requests (with code lists over `items` appended after them
// when asked) and empties `requests`. With `out` the packet goes there; otherwise it is sent on
// the kind with the flags. 0 when there was no request (nothing built or sent).
int BuildCombinedPacket(std::int8_t tag, RequestList& requests, const StockItemList& items,
                        bool withCodeLists, std::uint32_t flags, int kind, std::int32_t optionBits,
                        RequestBuffer* out = nullptr);

// Sends, at once on kind 1 with tag 0 and flags 0, a combined packet of an empty code-list and an
// empty refresh-list request.
void SendEmptyCodeLists();

// Hands over the requests of one refresh. Takes every buffer: on return `requests` holds only
// empty entries. `owner` names the requester whose newer deferred batch replaces its older one
// (null: the shared anonymous owner). Always 1.
int SendRequestBatch(std::int8_t tag, RequestList& requests, const StockItemList& items,
                     std::uint32_t flags, const void* owner = nullptr);

// Deferred batches waiting for their time.
std::size_t PendingBatchCount();
// Sends every pending batch now (the deferral timer's work).
void SendPendingBatches();
// Drops every pending batch unsent (at shutdown).
void DiscardPendingBatches();

}  // namespace childframe
