#include "settings/CUserRights.h"

namespace settings {

bool CUserRights::HasRight(int functionNumber) const { return functions.contains(functionNumber); }

void CUserRights::Clear() { *this = CUserRights(); }

}  // namespace settings
