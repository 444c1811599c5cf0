#pragma once
// The page style bits that follow the user's rights.

#include <cstdint>

namespace foundation {

// What the page style needs of the user's rights object.
class UserRightsQuery {
 public:
  virtual ~UserRightsQuery() = default;
  virtual bool HasRight(int functionNumber) const = 0;
};

// 0x30 when the rights object exists and grants right 20, else 0x35.
std::uint32_t GetRightStyleBits(const UserRightsQuery* rights);

}  // namespace foundation
