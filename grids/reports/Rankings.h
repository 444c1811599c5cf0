#pragma once
// The rankings of quote report tables: the fixed sequence that ranking pages step through, the
// ranking items of the application profile ("排名菜单项目", one 76-byte record per key, the key
// its name), and the step from one ranking field to the next or the previous one.

#include <array>
#include <string>
#include <vector>

#include "grids/controls/RankingMenus.h"

namespace grids {

// A ranking item: field id, the commands of its two variants (the first sorts with direction 0,
// the second with direction 1) and their captions.
using RankingItemRecord = RankingMenuItem;

// The rankings of a ranking page in order: 涨幅%, 振幅, 总手, 量比, 金额, 委比. The first is the one
// a ranking page starts with.
inline constexpr std::array<int, 6> kRankingSequence = {10057, 10070, 10051, 10060, 10067, 10071};

// The items of the profile's ranking section in key order; items that cannot be read are skipped.
std::vector<RankingItemRecord> ReadRankingItems(const std::string& profile);

// The item whose first or second command is the command, with the direction it asks for (0 for
// the first, 1 for the second variant); null when none.
const RankingItemRecord* FindRankingItem(const std::vector<RankingItemRecord>& items, int commandId, int* direction);

// The ranking field after (next) or before the current one, wrapping round: on a ranking page
// whose field is in kRankingSequence, along that sequence; else along the items' fields. -1 when
// the field is in neither list or the list is empty.
int StepRankingField(int current, bool next, bool rankingPage, const std::vector<RankingItemRecord>& items);

}  // namespace grids
