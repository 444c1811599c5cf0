#include "settings/FinanceAccess.h"

#include <utility>

#include "platform/CheckedSize.h"

namespace settings {
namespace {

FinanceAccess& Access() {
  static FinanceAccess access;
  return access;
}

}  // namespace

void InstallFinanceAccess(FinanceAccess access) { Access() = std::move(access); }

const FinanceAccess& GetFinanceAccess() { return Access(); }

std::int64_t FinanceValueOrMissing(double value) {
  std::int64_t whole = 0;
  return platform::CheckedFromDouble(value, whole) ? whole : kMissingFinanceValue;
}

}  // namespace settings
