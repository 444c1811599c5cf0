// The sector definition files, the lists of sector names, the sector quote table (market 0x1400,
// one pseudo-instrument "BKnnnn" per sector) and the former-name table (market 0xF000).

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/AsciiText.h"
#include "foundation/MarketType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextSplit.h"
#include "marketdata/CBlockReportEntry.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/MarketTables.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

namespace fs = std::filesystem;
using foundation::CStockRecord;
using foundation::MarketType;
using marketdata::CMarketTable;

constexpr MarketType kSectorQuoteType = 0x1401;
constexpr MarketType kFormerNameType = 0xF001;
constexpr std::string_view kSectorQuoteName = "热门板块报价表";
constexpr std::string_view kFormerNameMarket = "曾用名";
constexpr int kNameListImage = 9;
// The records of these tables are counted by a 16-bit type entry.
constexpr int kMaxTypeRecords = 32767;
// GBK bytes of a name that its pinyin abbreviation is built from.
constexpr std::size_t kSectorAbbreviationBytes = 8;
constexpr std::size_t kFormerNameBytes = 16;
constexpr std::size_t kFormerNameKeyBytes = 15;

struct FormerNameSection {
  std::string_view name;
  MarketType marketClass;
};
constexpr FormerNameSection kFormerNameSections[] = {
    {"股票曾用名", 0},      {"期货曾用名", 0x4000}, {"外汇曾用名", 0x8000},
    {"外盘曾用名", 0x5000}, {"港股曾用名", 0x2000},
};

QDateTime ModificationTime(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  return info.exists() ? info.lastModified() : QDateTime();
}

// Fills sector record i of the quote table.
void FillSectorRecord(CMarketTable& table, int i, const std::string& name) {
  auto* entry = dynamic_cast<marketdata::CBlockReportEntry*>(table.GetStockAt(i));
  if (entry == nullptr) return;
  char code[8];
  std::snprintf(code, sizeof code, "BK%04d", (i + 1) % 10000);
  entry->SetCode(foundation::StockCode(kSectorQuoteType, code));
  entry->SetLongName(name);
  entry->SetSecondName(
      marketdata::AbbreviationText(marketdata::BuildPinyinAbbreviation(name, kSectorAbbreviationBytes)));
  entry->SetPreviousClose(0);
  entry->SetBaseVolume(0);
  table.AddToIndexes(entry->GetCodeText(), entry->LongName(), entry->GetSecondName(), i);
}

void SetSingleTypeEntry(CMarketTable& table, std::string_view marketName, MarketType type, int count) {
  marketdata::MarketTableHead& head = table.Head();
  head.name = std::string(marketName);
  head.entryCount = 1;
  head.entries[0].marketType = type;
  head.entries[0].firstIndex = 0;
  head.entries[0].stockCount = static_cast<std::int16_t>(count);
}

// Appends the keys of the document's sections to the rebuilt document, with empty values.
void CopyKeysEmpty(const platform::ProfileDocument& from, const std::vector<std::string>& sections,
                   platform::ProfileDocument& to) {
  for (const std::string& section : sections) {
    if (!platform::IsValidProfileSection(section)) continue;
    for (const std::string& key : from.KeyNames(section)) {
      if (platform::IsValidProfileKey(key)) to.Set(section, key, "");
    }
  }
}

}  // namespace

int CSysConfig::GetBlockNames(int kindMask, std::vector<std::string>* names, BlockListControl* list,
                              std::string_view name) {
  if (list != nullptr) list->DeleteAllItems();
  int produced = 0;
  const auto produce = [&](const std::string& text) {
    if (names != nullptr) names->push_back(text);
    if (list != nullptr) list->AppendRow(text, kNameListImage, nullptr);
    ++produced;
  };
  const std::string favourites(kFavouritesBlockName);
  switch (kindMask & 0xF) {
    case 1: {
      std::vector<std::string> keys;
      const std::string section(kUserBlockSection);
      GetIniKeys(&section, keys, GetUserBlockDefPath());
      produce(favourites);
      for (const std::string& key : keys) {
        if (!SameBlockName(key, favourites)) produce(key);
      }
      return produced;
    }
    case 2: {
      const std::string path = GetBlockDefPath();
      std::vector<std::string> sections;
      GetIniKeys(nullptr, sections, path);
      for (const std::string& section : sections) {
        if (section == kUserBlockSection) continue;
        std::vector<std::string> keys;
        GetIniKeys(&section, keys, path);
        for (const std::string& key : keys) produce(key);
      }
      return produced;
    }
    default: break;
  }
  produce(favourites);
  // Directory order differs between file systems: the names are listed sorted, so that the
  // sector codes numbered from this list stay the same from one run to the next.
  std::vector<std::string> files;
  std::error_code error;
  for (fs::directory_iterator it(GetBlockFolder(), error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    if (it->is_directory(kindError)) continue;
    files.push_back(it->path().filename().string());
  }
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    const std::size_t dot = file.find('.');
    if (dot == std::string::npos) continue;
    const std::string cut = file.substr(0, dot);
    if (!SameBlockName(std::string_view(file).substr(dot + 1), "blk")) continue;
    if (SameBlockName(cut, kScreeningBlockName) || SameBlockName(cut, favourites)) continue;
    if (!name.empty() && SameBlockName(name, cut)) return 1;
    produce(cut);
  }
  return names != nullptr ? static_cast<int>(names->size()) : 0;
}

bool CSysConfig::BlockExists(std::string_view name) {
  if (name.empty()) return false;
  std::vector<std::string> names;
  GetBlockNames(kBlockKindUser, &names);
  return std::any_of(names.begin(), names.end(), [&](const std::string& listed) { return SameBlockName(listed, name); });
}

int CSysConfig::LoadSystemBlockNames() {
  std::vector<std::string>& cache = EnsureBlockNameCache();
  if (cache.empty()) GetBlockNames(kBlockKindSystem, &cache);
  return static_cast<int>(cache.size());
}

std::string CSysConfig::GetSystemBlockName(int index) const {
  if (!m_blockNameCache || index < 0 || index >= static_cast<int>(m_blockNameCache->size())) return {};
  return (*m_blockNameCache)[static_cast<std::size_t>(index)];
}

int CSysConfig::BuildUserBlockInfo() {
  const std::string defPath = GetBlockDefPath();
  const std::string keptPath = defPath + ".def";
  std::error_code error;
  const bool defExists = platform::IsRegularFile(defPath);
  if (defExists && platform::IsRegularFile(keptPath)) {
    std::error_code keptError;
    const fs::file_time_type installedAt = fs::last_write_time(defPath, error);
    const fs::file_time_type keptAt = fs::last_write_time(keptPath, keptError);
    if (!error && !keptError && installedAt == keptAt) return 1;
  }
  // The installed definitions are kept before "block.def" is rebuilt, and "block.def" is replaced
  // whole only once its new content is ready: a failure at any step leaves the system sectors in
  // place.
  std::string installed;
  if (defExists) {
    if (platform::ReadWholeFile(defPath, installed) != platform::FileReadResult::kOk) return 1;
    if (!platform::WriteFileAtomically(keptPath, installed)) return 1;
  } else {
    fs::remove(keptPath, error);
  }
  std::string user;
  platform::ReadWholeFile(GetUserBlockDefPath(), user);
  const platform::ProfileDocument keptDocument(installed);
  const platform::ProfileDocument userDocument(user);
  platform::ProfileDocument rebuilt;
  std::vector<std::string> sections = keptDocument.SectionNames();
  const std::vector<std::string> userSections = userDocument.SectionNames();
  sections.insert(sections.end(), userSections.begin(), userSections.end());
  CopyKeysEmpty(keptDocument, sections, rebuilt);
  CopyKeysEmpty(userDocument, sections, rebuilt);
  if (!platform::WriteFileAtomically(defPath, rebuilt.Serialize())) return 1;
  platform::WriteFileAtomically(GetBlockFolder() + std::string(kUserBlockInfoFileName), std::string_view());
  if (defExists) {
    const fs::file_time_type stamp = fs::last_write_time(defPath, error);
    if (!error) fs::last_write_time(keptPath, stamp, error);
  }
  return 1;
}

int CSysConfig::LoadUserBlockDefs(int force) {
  const std::string userPath = GetUserBlockDefPath();
  const std::string favourites(kFavouritesBlockName);
  if (platform::ReadProfileString(userPath, kUserBlockSection, favourites, "").empty()) {
    platform::WriteProfileString(userPath, kUserBlockSection, favourites, "-");
  }
  CMarketTable* table = marketdata::GetMarketTableMap().Find(foundation::kMarketSectorIndex);
  if (table == nullptr) return 0;
  marketdata::MarketTablesWriteLock lock;
  const QDateTime modified = ModificationTime(GetBlockDefPath());
  if (modified.isValid()) {
    const QDate date = modified.date();
    const std::int32_t stamp = date.year() * 10000 + date.month() * 100 + date.day();
    if (force == 0 && table->Head().date == stamp) return MakeBlockCode(table);
    if (force == 0) table->ClearStocks();
    table->Head().date = stamp;
  }
  if (force == 0 && table->GetStockCount() != 0) return 1;
  table->ClearStocks();
  std::vector<std::string> names;
  GetBlockNames(kBlockKindFiles, &names);
  if (names.empty()) return 0;
  const int count = std::min(static_cast<int>(names.size()), kMaxTypeRecords);
  if (!table->PrepareStocks(count)) return 0;
  SetSingleTypeEntry(*table, kSectorQuoteName, kSectorQuoteType, count);
  for (int i = 0; i < count; ++i) FillSectorRecord(*table, i, names[static_cast<std::size_t>(i)]);
  return 1;
}

int CSysConfig::MakeBlockCode(CMarketTable* table) {
  if (table == nullptr) return 0;
  marketdata::MarketTablesWriteLock lock;
  std::vector<std::string> names;
  GetBlockNames(kBlockKindUser, &names);
  for (std::size_t i = names.size(); i-- > 0;) {
    if (table->FindIndex(marketdata::StockIndexKind::kName, names[i]) >= 0) names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (names.empty()) return 0;
  const int first = table->GetStockCount();
  const int total = std::min(first + static_cast<int>(names.size()), kMaxTypeRecords);
  if (total <= first || table->GrowStocks(total) == 0) return 0;
  SetSingleTypeEntry(*table, kSectorQuoteName, kSectorQuoteType, total);
  for (int i = first; i < total; ++i) FillSectorRecord(*table, i, names[static_cast<std::size_t>(i - first)]);
  return 1;
}

int CSysConfig::LoadFormerNames(int force) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + std::string(kFormerNamesFileName);
  if (!platform::IsRegularFile(path)) return 0;
  CMarketTable* table = marketdata::GetMarketTableMap().Find(foundation::kMarketFormerNames);
  if (table == nullptr) return 0;
  marketdata::MarketTablesWriteLock lock;
  const QDateTime modified = ModificationTime(path);
  if (modified.isValid()) {
    const QDate date = modified.date();
    const QTime time = modified.time();
    const std::int32_t stamp = date.month() * 1000000 + date.day() * 10000 + time.hour() * 100 + time.minute();
    if (force == 0 && stamp == table->Head().date) return 1;
    table->Head().date = stamp;
  } else if (force == 0) {
    return 1;
  }
  std::vector<std::vector<std::string>> keys(std::size(kFormerNameSections));
  std::size_t keyCount = 0;
  for (std::size_t s = 0; s < keys.size(); ++s) {
    const std::string section(kFormerNameSections[s].name);
    GetIniKeys(&section, keys[s], path);
    keyCount += keys[s].size();
  }
  table->ClearStocks();
  if (keyCount == 0) return 0;
  const int room = static_cast<int>(std::min<std::size_t>(keyCount * 4, kMaxTypeRecords));
  if (!table->PrepareStocks(room)) return 0;
  SetSingleTypeEntry(*table, kFormerNameMarket, kFormerNameType, 0);
  int total = 0;
  for (std::size_t s = 0; s < keys.size(); ++s) {
    total += AddFormerNames(keys[s], kFormerNameSections[s].name, path, kFormerNameSections[s].marketClass, table);
    table->Head().entries[0].stockCount = static_cast<std::int16_t>(std::min(total, kMaxTypeRecords));
  }
  table->SetStockCount(total);
  return 1;
}

int CSysConfig::AddFormerNames(const std::vector<std::string>& keys, std::string_view section, const std::string& file,
                               MarketType marketClass, CMarketTable* table) {
  if (table == nullptr) return 0;
  // Class 0 stands for the stock markets.
  const MarketType scope = marketClass == 0 ? foundation::kMarketClassStock : marketClass;
  const int base = table->Head().entryCount > 0 ? table->Head().entries[0].stockCount : 0;
  int placed = 0;
  for (const std::string& key : keys) {
    const std::string value = platform::ReadProfileString(file, section, key, "");
    if (value.empty()) continue;
    const std::string_view code = platform::Utf8Prefix(foundation::TrimWhiteSpace(key), kFormerNameKeyBytes);
    const CStockRecord* found = marketdata::FindStockByText(
        code, scope, marketdata::kFindByCode | marketdata::kFindNoDefault | marketdata::kFindWholeClass, false);
    if (found == nullptr) continue;
    std::vector<std::string> formerNames;
    foundation::SplitString(value, ",", formerNames);
    for (auto it = formerNames.rbegin(); it != formerNames.rend(); ++it) {
      const std::string name(foundation::TrimWhiteSpace(*it));
      if (name.empty()) continue;
      // Only names that find room are counted: the table never holds blank records.
      CStockRecord* record = table->GetStockAt(base + placed);
      if (record == nullptr) return placed;
      record->CopyFrom(found);
      record->SetName(name);
      record->SetSecondName(marketdata::AbbreviationText(
          marketdata::BuildPinyinAbbreviation(name, std::min(platform::Utf8ToGbk(name).size(), kFormerNameBytes))));
      ++placed;
    }
  }
  return placed;
}

}  // namespace settings
