#pragma once
// The bars the K-line tests are built from.

#include <cstdint>

#include "marketdata/DayRecord.h"

namespace charts::testbars {

inline marketdata::DayRecord MakeBar(std::uint32_t date, std::int32_t open, std::int32_t high, std::int32_t low,
                                     std::int32_t close, std::uint32_t volume = 0, std::int32_t amount = 0) {
  marketdata::DayRecord bar;
  bar.date = date;
  bar.open = open;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  bar.volume = volume;
  bar.amount = amount;
  return bar;
}

}  // namespace charts::testbars
