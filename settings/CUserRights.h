#pragma once
// The signed-in user's rights: function numbers the user may use and the texts of the login
// answer. Created empty with the configuration object; the login handling fills it.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/WindowHelpers.h"

namespace settings {

class CUserRights : public foundation::UserRightsQuery {
 public:
  CUserRights() = default;

  // A right is granted when its function number has an entry.
  bool HasRight(int functionNumber) const override;
  void Grant(int functionNumber, std::int32_t value = 1) { functions[functionNumber] = value; }
  void Clear();

  std::unordered_map<int, std::int32_t> functions;
  std::int32_t values[4] = {0, 0, 0, 0};
  std::string texts[7];
  std::vector<std::string> textList;
  std::uint8_t smallFlag = 0;
  std::int32_t smallValue = 0;
};

}  // namespace settings
