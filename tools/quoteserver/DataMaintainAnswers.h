#pragma once
// The data-maintenance requests (0x0403) as the test quote server answers them: the list of its
// markets, and for a download one answer per instrument with the bars its store keeps of the
// period and range asked for, then the closing answer. Other operations (deleting or changing the
// server's bars, current-day files) are answered with the closing answer only: the test server
// keeps its store as it is.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"

namespace quoteserver {

inline constexpr std::uint16_t kDataMaintainType = 0x0403;
// The most codes a download request may name; more are not believed.
inline constexpr std::uint32_t kMaxMaintainCodes = 4096;

struct MaintainedMarket {
  foundation::MarketType type = 0;
  std::string name;  // UTF-8
  std::vector<foundation::StockCode> instruments;
};

// The answers to one data-maintenance request; none for a request too short for its head or
// whose code count passes its bytes.
std::vector<std::string> AnswerDataMaintain(std::span<const std::byte> request,
                                            const std::vector<MaintainedMarket>& markets);

}  // namespace quoteserver
