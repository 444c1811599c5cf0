#pragma once
// Writing a sector's member file in the current form ("<name>.blk" in the sector folder: the
// int32 888, then one 8-byte StockCode per member), whole (temporary file and rename).
#include <span>
#include <string_view>

#include "foundation/StockCode.h"

namespace marketdata {

// false for a name that is not a plain file name once trimmed, or when the file cannot be written.
bool WriteSectorCodes(std::string_view name, std::span<const foundation::StockCode> codes);

}  // namespace marketdata
