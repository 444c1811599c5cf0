#pragma once
// The bytes the download benchmarks hand the 数据下载 dialog: a run of 40-byte day bars dated one
// after another, and a data-maintenance answer (0x0403) of one instrument's bars.

#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/StockCode.h"

namespace benchdownload {

inline std::string Bars(std::uint32_t firstDate, int count) {
  std::string bars(static_cast<std::size_t>(count) * 40, '\0');
  for (int i = 0; i < count; ++i) {
    const std::uint32_t date = firstDate + static_cast<std::uint32_t>(i);
    std::memcpy(bars.data() + static_cast<std::size_t>(i) * 40, &date, 4);
  }
  return bars;
}

// The answer of sub-code `subCode` (1: the bars of the instrument) carrying `bars`.
inline std::string Answer(std::int16_t subCode, const foundation::StockCode& code, const std::string& bars) {
  std::string p(26, '\0');
  p[0] = 0x03;
  p[1] = 0x04;
  const auto bytes = code.ToBytes();
  std::memcpy(p.data() + 8, bytes.data(), 8);
  std::memcpy(p.data() + 16, &subCode, 2);
  p[18] = 16;
  const auto length = static_cast<std::uint32_t>(bars.size());
  std::memcpy(p.data() + 22, &length, 4);
  return p + bars;
}

}  // namespace benchdownload
