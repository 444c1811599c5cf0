#include "dialogs/tools/TabSetupTables.h"

#include <QtCore/QString>
#include <algorithm>
#include <array>
#include <cstdio>

#include "grids/controls/CoolTabHosts.h"
#include "grids/reports/ReportTabs.h"
#include "marketdata/MarketTables.h"

namespace dialogs {
namespace {

using foundation::MarketType;

constexpr MarketType kCategoryTable = 0x1140;
constexpr int kFirstCategoryEntry = 30;
constexpr int kLastCategoryEntry = 35;

std::string TrimmedName(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toStdString();
}

// Appends the entry when it names a type with instruments (and of the class when one is given).
void OfferEntry(const marketdata::MarketTypeEntry& entry, MarketType marketClass, std::vector<TabMarketType>& out) {
  const std::string name = TrimmedName(entry.name);
  if (name.empty() || entry.stockCount <= 0) return;
  if (marketClass != 0 && foundation::GetMarketClass(entry.marketType) != marketClass) return;
  if (marketdata::GetTypeStockCount(entry.marketType) <= 0) return;
  out.push_back({name, entry.marketType});
}

struct ClassRow {
  MarketType marketClass;
  const char* marketField;
  const char* className;
  const char* menuField;
};
constexpr std::array<ClassRow, 5> kClassRows = {{
    {0x1000, "1101", "股票", "1"},
    {0x2000, "2300", "港股", "2"},
    {0x4000, "4100", "期货", "4"},
    {0x5000, "5100", "外盘", "8"},
    {0x8000, "8100", "外汇", "10"},
}};

}  // namespace

std::vector<TabMarketType> CollectTabMarketTypes(MarketType marketClass) {
  std::vector<TabMarketType> out;
  for (const marketdata::CMarketTable* table : marketdata::GetMarketTableMap().Tables()) {
    const MarketType key = table->Key();
    if (key == foundation::kMarketSectorIndex || key == foundation::kMarketFormerNames) continue;
    const marketdata::MarketTableHead& head = table->Head();
    const int count = std::clamp<int>(head.entryCount, 0, marketdata::MarketTableHead::kMaxEntries);
    for (int i = 0; i < count; ++i) OfferEntry(head.entries[static_cast<std::size_t>(i)], marketClass, out);
  }
  const marketdata::CMarketTable* categories = marketdata::GetMarketTable(kCategoryTable);
  if (categories != nullptr && categories->Head().entryCount > 0) {
    for (int i = kFirstCategoryEntry; i <= kLastCategoryEntry; ++i) {
      OfferEntry(categories->Head().entries[static_cast<std::size_t>(i)], marketClass, out);
    }
  }
  return out;
}

std::string MarketTypeEntryName(MarketType type) {
  const marketdata::MarketTypeEntry* entry = marketdata::GetMarketTypeEntry(type);
  return entry != nullptr ? TrimmedName(entry->name) : std::string();
}

TabClassFields ClassFieldsOfMarket(std::string_view marketName) {
  MarketType marketClass = 0;
  for (const ClassRow& row : kClassRows) {
    if (marketName.find(row.className) != std::string_view::npos) {
      marketClass = row.marketClass;
      break;
    }
  }
  // A display name ("国际指数") stands for its market code; a group the user named reads as it is.
  if (marketClass == 0) marketClass = static_cast<MarketType>(TabHexField(grids::MarketCodeOfName(marketName)));
  for (const ClassRow& row : kClassRows) {
    if (row.marketClass == marketClass) return {row.marketClass, row.marketField, row.className, row.menuField};
  }
  return {marketClass, "1101", "", ""};
}

const std::vector<std::pair<std::uint32_t, std::string>>& TabPageFlags() {
  static const std::vector<std::pair<std::uint32_t, std::string>> kFlags = {
      {0x200, "板块股"}, {0x300, "自选股"}, {0x8100, "分类股"}};
  return kFlags;
}

const std::vector<std::pair<std::uint32_t, std::string>>& TabMenuCodes() {
  static const std::vector<std::pair<std::uint32_t, std::string>> kCodes = {
      {0x1, "沪深股票"}, {0x2, "港股"},   {0x4, "期货"},     {0x8, "外盘"},        {0x10, "外汇"},
      {0x20, "板块"},    {0x40, "自选股"}, {0x80, "排名"},   {0x100, "自定义菜单"}, {0x200, "市场一级"}};
  return kCodes;
}

std::uint32_t TabHexField(std::string_view field, std::uint32_t fallback) {
  if (TrimmedName(field).empty()) return fallback;
  return grids::ParseTabHex(field);
}

std::string TabHexText(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
  return text;
}

std::vector<std::string> SplitTabDefinition(std::string_view definition) {
  std::vector<std::string> fields;
  if (definition.empty()) return fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = definition.find(';', start);
    if (end == std::string_view::npos) {
      if (start < definition.size()) fields.emplace_back(definition.substr(start));
      break;
    }
    fields.emplace_back(definition.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

}  // namespace dialogs
