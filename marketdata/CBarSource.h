#pragma once
// CBarSource: a place the data installation reads day bars from, one instrument at a time (an
// exchange file, another program's day file, a folder of bar files). Open once, ask for as many
// instruments as needed, destroy.
#include <atomic>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"

namespace marketdata {

class CBarSource {
 public:
  virtual ~CBarSource() = default;
  // true when the source can serve. keepRunning, when given, is cleared by the user to stop a
  // long opening early.
  virtual bool Open(const std::string& path, const std::atomic<int>* keepRunning) = 0;
  // The instrument's bars into out (emptied first); false when the source has none for it.
  // priceUnit: the instrument's price unit (1 when 0 or less).
  virtual bool ReadBars(const foundation::StockCode& code, int priceUnit, std::vector<DayRecord>& out) = 0;
  // false when the source ended before its data did (a file cut short or damaged part-way): what
  // it serves is then only a part of it.
  virtual bool IsComplete() const { return true; }
};

}  // namespace marketdata
