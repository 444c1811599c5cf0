#pragma once
// Filling a sector from a text file of instrument codes, and the same text written from a list.
// One line per instrument, lines ending in CR LF, fields separated by one blank: the market type
// in decimal, the code (its first 6 characters count), then anything (the name when exported).
// Text is GBK on disk.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/StockCode.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace commands {

// The sector that an import fills when no report table names another.
inline constexpr std::string_view kDefaultImportSector = "自选股";

// The codes named by the lines of an import file, in file order (duplicates kept); lines with
// fewer than two fields are skipped.
std::vector<foundation::StockCode> ParseSectorCodes(std::string_view bytes);
// The lines of an export of the records (market type, code, name).
std::string FormatSectorCodes(std::span<const foundation::CStockRecord* const> records);

// Makes the known instruments of an import file the members of the sector; their number. A file
// that names no instrument the code tables know leaves the sector as it was: 0.
int ImportSectorCodes(std::string_view sector, std::string_view bytes);

// The sector that command 30066 fills: the current tab of the active page's report table when a
// report table names one (the table installs the question), else "自选股".
using ImportTargetHook = std::function<std::string(childframe::CZQChildFrame& frame)>;
ImportTargetHook InstallImportTargetHook(ImportTargetHook hook);

// Command 30066: asks for the file (proposing `fileName`), reads it and fills the sector. "导入板块失败,
// 请重试!" when the file cannot be read; the number of members written (0 when nothing changed).
int ImportSectorFile(childframe::CZQChildFrame& frame, std::string_view fileName);

}  // namespace commands
