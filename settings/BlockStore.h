#pragma once
// The sector store: where sector files live, which sector names may become files and definition
// keys, and the operations on sectors beside the members of CSysConfig (CSysConfig.h).
//
// A sector is a named list of instruments kept in "<name>.blk" in the sector folder; the
// definition files "block.def" (system sectors, one section per category) and "UsrDefblock.def"
// (user sectors) list the names. A name that could leave the sector folder or break a definition
// line is refused by every operation. User-interface thread only, except where said otherwise.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CStockRecord.h"

namespace settings {

class CSysConfig;

inline constexpr std::string_view kFavouritesBlockName = "自选板块";
inline constexpr std::string_view kUserBlockSection = "自定义板块";
inline constexpr std::string_view kScreeningBlockName = "条件选股";
inline constexpr std::string_view kBlockDefFileName = "block.def";
inline constexpr std::string_view kUserBlockDefFileName = "UsrDefblock.def";
inline constexpr std::string_view kUserBlockInfoFileName = "UsrblockInfo.dat";
inline constexpr std::string_view kFormerNamesFileName = "oldname.ini";

// How many sector changes the program has begun: every writer of sectors counts one before it
// writes. Holders of sector contents compare it to rebuild what they keep.
std::uint64_t GetBlockChangeCount();

// Member-file tags (first 32-bit number of the file).
inline constexpr std::int32_t kBlockCodesTag = 888;   // 8-byte codes; the only form written
inline constexpr std::int32_t kBlockEntriesTag = 1974;  // 44-byte entries, read only

// Kind masks of CSysConfig::GetBlockNames (only the low four bits count).
inline constexpr int kBlockKindUser = 241;    // the favourites, then the user sectors
inline constexpr int kBlockKindSystem = 242;  // the sectors of "block.def"
inline constexpr int kBlockKindFiles = 243;   // the favourites, then every member file

// The operations of CSysConfig::UpdateBlock.
enum class BlockOperation : int {
  kAdd = 0,                 // one record, or the current page's records
  kAddList = 1,             // a list of records
  kClear = 2,               // empty the sector (creating it), optionally filed under a category
  kDelete = 3,              // delete the member file and the user definition key
  kRemoveFromCategory = 4,  // take the name out of a category section
  kFileUnderCategory = 5,   // enter the name in a category section
  kReplaceList = 6,         // the list becomes the members, written in one piece (creating the sector)
};

// A report-style list that sector code fills: rows are appended at the next index.
class BlockListControl {
 public:
  virtual ~BlockListControl() = default;
  virtual void DeleteAllItems() = 0;
  // Appends a row with its text, image index and item data (null for a name row).
  virtual void AppendRow(std::string_view text, int image, foundation::CStockRecord* itemData) = 0;
};

// The sector folder (path kind 0), with its trailing '/'.
std::string GetBlockFolder();
// "block.def" and "UsrDefblock.def" in the sector folder.
std::string GetBlockDefPath();
std::string GetUserBlockDefPath();

// Whether a sector name, trimmed of surrounding blanks, can name a member file in the sector
// folder and a key of a definition file: not empty, at most 200 bytes, no path separator, not "."
// or "..", no control character, no '=', not starting with '[' or ';'.
bool IsValidBlockName(std::string_view name);
// The member file of a sector: the sector folder + the trimmed name + ".blk"; empty for a name
// that IsValidBlockName refuses.
std::string GetBlockFilePath(std::string_view name);

// Case-insensitive equality of sector names (ASCII letters folded).
bool SameBlockName(std::string_view a, std::string_view b);

// The registered messages of the sector store: "Compile Data" and "DOWNLOAD_ZQ_MESSAGE".
std::uint32_t CompileDataMessage();
std::uint32_t DownloadZqMessage();

// Takes the first member equal to each record (same market type and code text) out of the
// sector's member file and writes it back whole; every other entry, including codes the store does
// not know, stays in its place. Returns the number of members removed; 0 (file unchanged) for a
// refused name, a missing or unreadable file, or a file not in the 888 form.
int RemoveBlockMembers(CSysConfig& config, std::string_view name,
                       std::span<const foundation::CStockRecord* const> records);

// Renames a sector: moves its member file to the new name (refused when a file of that name
// exists already, so no sector is written over) and renames its key in every section of the
// definition file that lists it. False, with nothing changed, for a refused or unchanged name or
// when the member file cannot be moved.
bool RenameBlock(CSysConfig& config, std::string_view oldName, std::string_view newName,
                 const std::string& definitionFile);

// Set arithmetic over the members of two sectors, in the order the sector tools show: union is
// the first sector's members followed by those of the second that the first does not hold;
// difference the first's members that the second does not hold; intersection the second's
// members that the first holds. Two names that are equal (letter case aside) give the first
// sector's members for union and intersection and nothing for difference. Members the store
// does not know are left out. The result replaces out; returns its size.
enum class BlockArithmetic : int { kUnion = 0, kDifference = 1, kIntersection = 2 };
int CombineBlocks(CSysConfig& config, std::string_view first, std::string_view second,
                  BlockArithmetic operation, std::vector<foundation::CStockRecord*>& out);

}  // namespace settings
