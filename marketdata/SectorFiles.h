#pragma once
// The member lists of sectors, read from "<name>.blk" in the sector folder. The current form is
// the int32 888 followed by one 8-byte StockCode per member; the legacy form begins with the
// int16 165 and holds one 12-byte entry per member from byte 4, with the 6 code characters at
// bytes 2 to 7 of the entry. A legacy file is rewritten in the current form when it is read.
// The sector name is trimmed of surrounding blanks and reduced to a plain file name.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/CStockRecord.h"

namespace marketdata {

inline constexpr std::int32_t kSectorFileTag = 888;
inline constexpr std::int16_t kLegacySectorFileTag = 165;

// The codes of a current-form file: their number, 0 (codes untouched) for an empty name, a
// missing or short file, another form, or no whole code after the tag.
int ReadSectorCodes(std::vector<foundation::StockCode>& codes, std::string_view name);

// The member records of a sector (each code resolved with the default stock as fall-back),
// appended to out when given; their number.
int LoadSectorMembers(std::vector<foundation::CStockRecord*>* out, std::string_view name);

// As LoadSectorMembers, with more outputs. With test set: 1 as soon as a member's code equals
// `code`, else 0, collecting nothing. Otherwise each member's record, name and code text are
// appended to the lists given; a member without a record is counted (its code text appended)
// only when a code-text list is given.
int ReadSectorFile(std::vector<foundation::CStockRecord*>* out, std::string_view name, bool test,
                   const foundation::StockCode* code, std::vector<std::string>* names,
                   std::vector<std::string>* codeTexts);

// The codes of the bytes of a current-form file, appended to codes (no whole code: none); false
// (codes untouched) for bytes that do not begin with the current tag.
bool ParseSectorCodes(std::string_view bytes, std::vector<foundation::StockCode>& codes);

// The current-form bytes of a legacy file's bytes (at least the 4-byte head), every member kept in
// its place: with the market type of the first table that knows its code, else with market type
// 0, which later look-ups search in every market. Trailing bytes short of an entry are dropped.
std::string ConvertLegacySectorBytes(std::string_view bytes);

}  // namespace marketdata
