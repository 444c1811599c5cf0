#include "grids/reports/HotSectorRows.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "grids/controls/CColumnPropertyTable.h"
#include "grids/reports/HotSectorLoader.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "platform/VirtualKeys.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"

namespace grids {
namespace {

// 117 is the default cell mask.
constexpr std::int32_t kPercentFlags = 117 | 0x20000 | 0x40000 | 0x800;
constexpr std::int32_t kNumberFlags = 117 | 0x10000 | 0x100;
constexpr std::size_t kSortTextBytes = 64;

constexpr HotSectorColumn kColumns[] = {
    {11364, "涨幅(%)", "BK_ZHANGDIEFUDU", 2, 10057, kPercentFlags, 10057},
    {11365, "权涨幅(%)", "BK_Q_ZHANGDIEFUDU", 2, 10057, kPercentFlags, 10057},
    {11366, "成交量", "BK_Vol", -1, 10051, kNumberFlags, 10051},
    {11367, "成交金额", "BK_Amount", -1, 10067, kNumberFlags, 10067},
    {11368, "成交比率(%)", "BK_Deal", -1, 0, kNumberFlags, 10122},
    {11369, "换手率(%)", "BK_HuanShouLv", -1, 10122, kNumberFlags, 10122},
    {11370, "市盈率", "BK_ShiYing", -1, 10124, kNumberFlags, 10124},
    {11371, "领涨股票", "BK_LingZhang", -1, 0, kNumberFlags, 0},
    {11372, "领跌股票", "BK_LingDie", -1, 0, kNumberFlags, 0},
    {11373, "股票数", "BK_Num", 3, 0, kNumberFlags, 0},
};

// Texts sort as the GBK text they are on disk and on the wire, by at most 64 bytes.
std::string SortKey(const std::string& text) {
  std::string gbk = platform::Utf8ToGbk(text);
  if (gbk.size() > kSortTextBytes) gbk.resize(kSortTextBytes);
  return gbk;
}

}  // namespace

std::span<const HotSectorColumn> HotSectorColumns() { return kColumns; }

const HotSectorColumn* FindHotSectorColumn(std::string_view caption) {
  for (const HotSectorColumn& column : kColumns) {
    if (caption == column.caption) return &column;
  }
  return nullptr;
}

std::int32_t HotSectorColumnFlags(std::string_view caption) {
  const HotSectorColumn* column = FindHotSectorColumn(caption);
  if (column == nullptr) return -1;
  if (column->flagsFrom != 0) {
    const std::int32_t* flags = GetColumnPropertyFlags(column->flagsFrom);
    if (flags != nullptr && *flags != kUnset) return *flags;
  }
  return column->defaultFlags;
}

std::int32_t HotSectorColumnColourItem(std::string_view caption) {
  const HotSectorColumn* column = FindHotSectorColumn(caption);
  if (column == nullptr || column->colourFrom == 0) return -1;
  const CColumnProperty* property = FindColumnProperty(column->colourFrom);
  if (property == nullptr || property->captionColour == kUnset) return -1;
  return property->captionColour & 0xFFFF;
}

std::vector<std::string> GroupSectorNames(const std::string& group) {
  std::vector<std::string> names;
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return names;
  if (group == kAllSystemSectors) {
    config->GetBlockNames(kReportSectorMask, &names);
    return names;
  }
  config->GetIniKeys(&group, names, settings::GetUserBlockDefPath());
  if (names.empty()) config->GetIniKeys(&group, names, settings::GetBlockDefPath());
  return names;
}

std::vector<unsigned> GroupSectorIndices(const std::vector<std::string>& names, const SectorQuoteSet& set) {
  std::vector<unsigned> indices;
  for (const std::string& name : names) {
    const int index = set.FindSectorIndex(name);
    if (index >= 0) indices.push_back(static_cast<unsigned>(index));
  }
  return indices;
}

std::vector<marketdata::CBlockReportEntry*> GroupRows(std::span<const unsigned> indices, const SectorQuoteSet& set) {
  std::vector<marketdata::CBlockReportEntry*> rows;
  for (const unsigned index : indices) {
    if (index >= set.Sectors().size() || set.Sectors()[index] == nullptr) continue;
    // A sector without members has no statistics (the calculation passes it over): no row.
    if (set.Sectors()[index]->members.empty()) continue;
    auto* record = dynamic_cast<marketdata::CBlockReportEntry*>(
        marketdata::FindStockInMarket(set.Sectors()[index]->name, marketdata::kFindByName));
    // The look-up matches a name's beginning: only the sector of exactly that name is its row.
    if (record != nullptr && record->GetName() == set.Sectors()[index]->name) rows.push_back(record);
  }
  return rows;
}

std::vector<foundation::StockCode> CollectAllMemberStocks(const SectorQuoteSet& set) {
  std::vector<foundation::StockCode> codes;
  std::set<std::string> seen;
  for (const auto& sector : set.Sectors()) {
    if (sector == nullptr) continue;
    for (const foundation::CStockRecord& member : sector->members) {
      if (seen.insert(member.GetCodeText()).second) codes.push_back(member.Code());
    }
  }
  return codes;
}

bool IsNowDataAnswerFor(std::span<const std::byte> answer, std::uint32_t key) {
  if (answer.size() < 16) return false;
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  std::uint32_t answerKey = 0;
  reader.ReadU16LE(type);
  reader.Seek(4);
  reader.ReadU32LE(answerKey);
  return type == kNowDataPacket && answerKey == key;
}

ReportStart DecideReportStart(std::uint32_t command, bool usable, bool offline) {
  if (command == kCommandRecompute) return offline ? ReportStart::kOfflineShow : ReportStart::kCompute;
  if (usable || offline) return ReportStart::kShow;
  return ReportStart::kCompute;
}

bool IsReportIgnoredKey(int key, bool control) {
  const int f1 = platform::vk::kF1;
  if (key == f1 || key == f1 + 1 || key == f1 + 4 || key == f1 + 9) return true;
  return control && key == 'P';
}

bool SortsAsText(std::int32_t columnId) {
  return columnId == kNameColumn || columnId == kCodeColumn || columnId == kLeadingGainerColumn || columnId == kLeadingLoserColumn;
}

bool SortSectorRows(std::vector<std::size_t>& rows, std::int32_t columnId, bool ascending,
                    const std::function<std::string(std::size_t row, std::int32_t id)>& text,
                    const std::function<double(std::size_t row, std::int32_t id)>& number) {
  if (columnId == kSequenceColumn) return false;
  if (SortsAsText(columnId)) {
    std::vector<std::pair<std::string, std::size_t>> keyed;
    keyed.reserve(rows.size());
    for (const std::size_t row : rows) keyed.emplace_back(SortKey(text ? text(row, columnId) : std::string()), row);
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
      return ascending ? a.first < b.first : b.first < a.first;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].second;
    return true;
  }
  std::vector<std::pair<double, std::size_t>> keyed;
  keyed.reserve(rows.size());
  for (const std::size_t row : rows) keyed.emplace_back(number ? number(row, columnId) : 0.0, row);
  std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
    return ascending ? a.first < b.first : b.first < a.first;
  });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].second;
  return true;
}

}  // namespace grids
