#pragma once
// The members of a sector as the sector statistics read them, and where they come from: either
// the list that argument node 0 carries (attached by the caller, for example the sector report),
// or, when node 0 is a text constant naming a sector, the sector reader that the application
// installs at start-up (until then a named sector has no members).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/ExprNode.h"

namespace formula {

// One member's real-time figures. Prices are in units of 1/priceUnit, as the quote tables keep
// them; the volume is in shares unless handWord is positive (then in hands).
struct SectorMember {
  StockCode code;
  double open = 0.0;
  double last = 0.0;
  std::uint32_t volume = 0;
  float amount = 0.0f;
  std::int32_t handWord = 0;
  // The previous close of the code's record in the code tables; none when it has no record.
  std::optional<double> previousClose;
  // 10 to the power of the code's price decimals.
  double priceUnit = 1.0;
};

// The member list that an argument node carries.
class SectorMemberList : public NodeAttachment {
 public:
  std::vector<SectorMember> members;
};

// Reads the members of the named sector; false when the sector cannot be read.
using SectorMemberReader = std::function<bool(const std::string& sector, std::vector<SectorMember>& members)>;
// Installs the reader (an empty one uninstalls). Call at start-up, before any calculation.
void InstallSectorMemberReader(SectorMemberReader reader);

// The members that node 0 carries or names; false when it does neither.
bool ReadSectorMembers(const ExprNode* node, std::vector<SectorMember>& members);

}  // namespace formula
