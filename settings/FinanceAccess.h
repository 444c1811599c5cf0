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

void InstallFinanceAccess(FinanceAccess access);
const FinanceAccess& GetFinanceAccess();

}  // namespace settings
