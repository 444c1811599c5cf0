#pragma once
// Keeping and saving what the information browser shows: the favourites file "最近收藏.fav" of the
// information favourites folder, the file name a title suggests, and the rewriting of a local list
// file without the rows the user deleted. The browser's own tool commands (CDlgZQInfoDataBrowse::
// OnToolCommand and its helpers) are defined in InfoFavourites.cpp.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "info/browse/InfoBrowseRecords.h"

namespace info {

inline constexpr char kFavouritesAdded[] = "成功加入资讯收藏夹!";
inline constexpr char kFavouritesNotAdded[] = "加入资讯收藏夹失败!";
inline constexpr char kNoRightToSave[] = "无权保存。";
inline constexpr char kClearAllQuestion[] = "是否清空所有数据?";

// The full path of "最近收藏.fav" (the folder is made); empty when the folder cannot be named.
std::string InfoFavouritesFile();

// A title as a proposed file name: split like a path into folder, name and extension, the name cut
// before its first / \ : * ? " < > |, and the parts joined again.
std::string CleanFileNameText(std::string_view title);

// The 520-byte record the file holds for `record` (same title, case ignored, date and time), or
// none.
std::vector<std::byte> FindKeptInfoRecord(std::span<const std::byte> record, const std::string& file);

// The bytes of a list file that keeps `records` in their order (records not 520 bytes long are
// left out).
std::string JoinInfoFileRecords(const std::vector<std::span<const std::byte>>& records);

}  // namespace info
