#include "settings/SectorCodes.h"

#include "foundation/CStockRecord.h"
#include "settings/CSysConfig.h"

namespace settings {

bool ReadSectorMemberCodes(const std::string& sector, std::vector<std::string>& codes) {
  codes.clear();
  std::vector<foundation::CStockRecord*> records;
  GetSysConfig()->ReadBlockMembers(&records, sector, 0);
  for (const foundation::CStockRecord* record : records) {
    if (record != nullptr) codes.push_back(record->GetCodeText());
  }
  return !codes.empty();
}

}  // namespace settings
