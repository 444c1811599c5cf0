#pragma once
// The checks of the contact fields of the information forms: does a text look like an e-mail
// address, like a telephone or mobile number. They answer yes or no; the forms show their own
// messages. Lengths count bytes, blanks and dashes included.

#include <string_view>

namespace info {

// Two characters or more before the one "@", two or more after it with a "." among them. A
// maximum length of 0 or less means no limit; a text of the limit or longer is refused.
bool IsEmailAddress(std::string_view text, int maxLength);

// Digits with blanks and dashes between them, at least one digit. A minimum length of 0 or less
// means none. Unless the prefix check is off the number begins with 13, 14, 15, 17, 18 or 19.
bool IsMobileNumber(std::string_view text, int minLength, bool prefixCheckOff);

}  // namespace info
