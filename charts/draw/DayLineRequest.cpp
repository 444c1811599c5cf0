#include "charts/draw/DayLineRequest.h"

#include <algorithm>

#include "platform/ByteWriter.h"

namespace charts {

DayLineRequest::DayLineRequest(std::span<const std::byte> source, const foundation::StockCode& stock) : code(stock) {
  header.type = kType;
  header.count = 3;
  std::copy_n(source.begin(), std::min(source.size(), body.size()), body.begin());
}

bool DayLineRequest::Write(platform::ByteWriter& writer) const {
  const auto codeBytes = code.ToBytes();
  return header.Write(writer) && writer.WriteBytes(body) && writer.WriteBytes(codeBytes);
}

}  // namespace charts
