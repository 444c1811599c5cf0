#pragma once
// The signed-in user's rights: function numbers the user may use and the texts of the login
// answer. Created empty with the configuration object; the login handling fills it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/RightStyleBits.h"

namespace settings {

class CUserRights : public foundation::UserRightsQuery {
 public:
  CUserRights() = default;

  // The flag of values[3] that grants every function.
  static constexpr std::int32_t kAllRights = 0x1000;

  // A right is granted when the flag word holds kAllRights or its function number has an entry.
  bool HasRight(int functionNumber) const override;
  void Grant(int functionNumber, std::int32_t value = 1) { functions[functionNumber] = value; }
  void Clear();
  // Takes the user's rights text of a sign-in ("|"-separated items NAME=VALUE): "FunList" adds its
  // ";"-separated function numbers, "QQ" sets values[2], "TechListGroup" texts[3], "MoniMoney"
  // texts[4], "JiaoYiParam" its first ";"-separated part to texts[5] and the others to textList.
  // The "QQ" word, texts 0, 3, 4 and 5 and the list are emptied first; granted functions stay.
  void FillFromRightsText(std::string_view text);

  std::unordered_map<int, std::int32_t> functions;
  std::int32_t values[4] = {0, 0, 0, 0};
  std::string texts[7];
  std::vector<std::string> textList;
  std::uint8_t smallFlag = 0;
  std::int32_t smallValue = 0;
};

}  // namespace settings
