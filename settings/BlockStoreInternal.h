#pragma once
// Shared inside the sector store only: reading member files and comparing member codes.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/StockCode.h"

namespace settings::blockstore {

// A member file is read whole; larger files are refused rather than read.
inline constexpr std::size_t kMaxMemberFileBytes = std::size_t{16} << 20;

// The file's bytes; false (bytes untouched) when it is missing, unreadable or too large.
bool ReadMemberFile(const std::string& path, std::string& bytes);

// The code text without the blanks that pad it.
std::string TrimmedCodeText(const foundation::StockCode& code);

// Whether a member code answers a membership question about `wanted`: never for a null code;
// by code text, letter case aside, when either market type is 0 (a code of any market);
// otherwise by market type and code text.
bool MemberMatches(const foundation::StockCode& member, const foundation::StockCode& wanted);

// The codes of a file in the 888 form; false for any other form.
bool ParseCodes(std::string_view bytes, std::vector<foundation::StockCode>& codes);

// The bytes of a file in the 888 form holding the codes.
std::string WriteCodes(const std::vector<foundation::StockCode>& codes);

// The member codes of a sector file in any of its forms, in file order (a legacy file is
// rewritten in the 888 form first); false when the file yields none.
bool ReadMemberCodes(const std::string& path, std::vector<foundation::StockCode>& codes);

// Membership questions answered as MemberMatches would, over a set of codes, without a pass over
// the members for every question.
class MemberIndex {
 public:
  MemberIndex() = default;
  explicit MemberIndex(const std::vector<foundation::StockCode>& codes);
  bool Contains(const foundation::StockCode& wanted) const;
  void Add(const foundation::StockCode& code);

 private:
  std::unordered_set<std::string> m_exact;      // market type and code text
  std::unordered_set<std::string> m_texts;      // folded code text of every member
  std::unordered_set<std::string> m_anyMarket;  // folded code text of members of market type 0
};

// Sends "Compile Data" (wParam 45) to the main host's notification window, when there is one,
// before a sector changes.
void NotifyBlockChange();

}  // namespace settings::blockstore
