#include "settings/FinanceAccess.h"

#include <utility>

namespace settings {
namespace {

FinanceAccess& Access() {
  static FinanceAccess access;
  return access;
}

}  // namespace

void InstallFinanceAccess(FinanceAccess access) { Access() = std::move(access); }

const FinanceAccess& GetFinanceAccess() { return Access(); }

}  // namespace settings
