#pragma once
// The market request (packet type 0x0F01, 297 bytes) that asks the server for a market that is
// not available locally. It leaves through the request batching of the chart layer, which
// installs its sender at start-up.
//
//   offset  size  content
//   0       2     0x0F01
//   2       1     request tag
//   3       5     zero
//   8       8     the code asked for, or market type 0x1000 with a zero code
//   16      2     34 (the body length 269 / 8 + 1)
//   18      2     zero
//   20      269   body: zero except the 32-bit value at body byte 260
//   289     8     zero

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "foundation/StockCode.h"

namespace settings {

inline constexpr std::uint16_t kMarketRequestType = 0x0F01;
inline constexpr std::size_t kMarketRequestSize = 297;
inline constexpr std::size_t kMarketRequestBodyOffset = 20;
inline constexpr std::size_t kMarketRequestBodySize = 269;
inline constexpr std::size_t kMarketRequestValueOffset = 260;  // in the body

std::vector<std::byte> BuildMarketRequest(const foundation::StockCode* code, std::uint32_t value, std::uint8_t tag);

struct MarketRequestSender {
  // Moves the process-wide request tag on and returns the new tag.
  std::function<std::uint8_t()> advanceTag;
  // Sends a batch of one packet under the tag.
  std::function<void(std::uint8_t tag, std::span<const std::byte> packet)> send;
  // Whether a market type is in the market-request map: a market that is asked of the server.
  // The map belongs to the page frame's start-up requests, which install this test; until then
  // no market type is known.
  std::function<bool(foundation::MarketType type)> isKnownMarketType;
};
void InstallMarketRequestSender(MarketRequestSender sender);

// Whether the market type is one asked of the server; never for type 0 or without a sender.
bool IsKnownMarketType(foundation::MarketType type);

// Builds the request under a new tag and sends it; false when no sender is installed.
bool RequestMarketData(const foundation::StockCode* code, std::uint32_t value);

}  // namespace settings
