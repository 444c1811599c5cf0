#pragma once
// The data-maintenance requests (0x0403) as the test quote server answers them: the list of its
// markets, and for a download one answer per instrument with the bars its store keeps of the
// period and range asked for, then the closing answer. A current-day request (4) gets each asked
// market's current-day files ("real", "bourseinfo", "trend", "stockinfo", "initinfo", "other",
// "cdp", sized by its instruments) as whole file answers; a deletion (16) one acknowledgement per
// instrument; a modification only the closing answer: the test server keeps its store as it is.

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

// A target server's answers to a pushed answer (0x0406: the answer from byte 20, 8 bytes after
// it): for wrapped bars (sub-codes 1 and 8) the repair progress of their code; for the market list
// (0x80) the progress text "市场列表" (sub-code 4); for the closing answer (0x1000) the closing
// answer, the server's process table (0x0C03, rows 1 "quoteserver" and 2 "datamaint") and the
// notice "补数据完成" (0x0104). Nothing for anything else or a packet too short for its frame.
inline constexpr std::uint16_t kPushedDataType = 0x0406;
std::vector<std::string> AnswerPushedData(std::span<const std::byte> request);

// The answers to one data-maintenance request; none for a request too short for its head or
// whose code count passes its bytes.
std::vector<std::string> AnswerDataMaintain(std::span<const std::byte> request,
                                            const std::vector<MaintainedMarket>& markets);

}  // namespace quoteserver
