#pragma once
// What the configuration reads of the finance data: shell/Startup.cpp installs the finance data
// of marketdata/.
// Every look-up finds nothing until then.

#include <cstdint>
#include <functional>

#include "foundation/StockCode.h"

namespace settings {

// The finance layer's marker of a missing value.
inline constexpr std::int32_t kMissingFinanceValue = -2147483647 - 1;

struct FinanceAccess {
  // The record of a code (null when none), a field of it (kMissingFinanceValue when missing), and
  // the tradable share count times 100 (kMissingFinanceValue when none).
  std::function<const void*(const foundation::StockCode& code)> findFinanceRecord;
  std::function<double(const void* record, int fieldId)> financeFloat;
  std::function<std::int64_t(const foundation::StockCode& code)> financeValue;
};

// A finance value as the 64-bit number the columns and formulas take: truncated toward zero, or
// kMissingFinanceValue for one that no 64-bit number holds (NaN, an infinity, a value of a
// damaged file), whose plain conversion would be undefined.
std::int64_t FinanceValueOrMissing(double value);

void InstallFinanceAccess(FinanceAccess access);
const FinanceAccess& GetFinanceAccess();

}  // namespace settings
