#include "charts/trend/IntradayRequests.h"

#include <vector>

#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"

namespace charts {
namespace {

constexpr int kIndexKindShanghai = 18;
constexpr int kIndexKindShenzhen = 27;

void WriteRequestHead(platform::ByteWriter& writer, std::uint16_t type, std::int8_t tag, std::uint32_t key,
                      const foundation::StockCode& code, std::uint16_t units) {
  writer.WriteU16LE(type);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, code);
  writer.WriteU16LE(units);
  writer.WriteU16LE(0);
}

}  // namespace

std::uint16_t GetTrendRequestType(const foundation::StockCode& code) {
  const int kind = marketdata::GetIndexKind(code);
  return kind == kIndexKindShanghai || kind == kIndexKindShenzhen ? kTrendOfDayRatio : kTrendOfDay;
}

childframe::RequestBuffer BuildDayTrendRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                               const foundation::StockCode& code, std::int32_t day, bool multiDay) {
  childframe::RequestBuffer request(multiDay ? 40 : 36);
  platform::ByteWriter writer(request);
  WriteRequestHead(writer, type, tag, key, code, 2);
  foundation::WriteStockCode(writer, code);
  writer.WriteI32LE(day);
  return writer.Ok() ? request : childframe::RequestBuffer{};
}

childframe::RequestBuffer BuildLineSetRequest(std::int8_t tag, std::uint32_t key, const foundation::StockCode& code,
                                              int which, const CEtfLineSet& set) {
  std::vector<std::int16_t> ids;
  std::uint16_t type = kTrendLineSet2;
  int m = 4;
  if (which == 1) {
    const std::vector<std::int16_t> listed = set.ListLineIds(std::max(1, set.Size()));
    if (listed.empty()) return {};
    type = kTrendLineSet1;
    ids = {1, 0};
    ids.insert(ids.end(), listed.begin(), listed.end());
    m = static_cast<int>(listed.size()) + 2;
  } else {
    for (const std::int16_t id : set.RequestedIds()) ids.push_back(id);
  }
  const int units = (2 * m + 10) / 8 + 1;
  childframe::RequestBuffer request(20 + 8 * static_cast<std::size_t>(units));
  platform::ByteWriter writer(request);
  WriteRequestHead(writer, type, tag, key, code, static_cast<std::uint16_t>(units));
  foundation::WriteStockCode(writer, code);
  writer.WriteI16LE(static_cast<std::int16_t>(ids.size()));
  for (const std::int16_t id : ids) writer.WriteI16LE(id);
  return writer.Ok() ? request : childframe::RequestBuffer{};
}

}  // namespace charts
