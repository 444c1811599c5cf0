#pragma once
// The member codes of a named sector as the formula functions over sectors read them (the sector
// averages of history finance): the codes of the members that the configuration's sector files
// hold and the code tables know, in file order.

#include <string>
#include <vector>

namespace settings {

// False (codes empty) when the sector has no known member.
bool ReadSectorMemberCodes(const std::string& sector, std::vector<std::string>& codes);

}  // namespace settings
