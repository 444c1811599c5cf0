#include "grids/framework/ColumnSets.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "foundation/AsciiText.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/framework/CZQGridTable.h"
#include "settings/SchemeFiles.h"
#include "settings/StringTable.h"

namespace grids {
namespace {

constexpr std::size_t kDescribedEntries = 3;

// The field id of an entry's first part; 0 when it is not a whole decimal number.
int ParseFieldId(const std::vector<std::string>& entry) {
  if (entry.empty()) return 0;
  const std::string_view text = foundation::TrimWhiteSpace(entry.front());
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

std::vector<std::vector<std::string>> ReadEntries(std::string_view name) {
  std::vector<std::vector<std::string>> entries;
  if (!name.empty()) settings::ApplyTemplate(name, settings::TemplateKind::kColumnGroup, entries);
  return entries;
}

}  // namespace

bool IsValidFieldId(int fieldId) {
  if (fieldId <= 0 || fieldId > 0xFFFF) return false;
  if (IsColumnDefined(static_cast<FieldId>(fieldId))) return true;
  const std::optional<std::string> caption = settings::LoadProgramString(fieldId);
  return caption.has_value() && !caption->empty();
}

std::vector<int> ReadColumnSetFields(std::string_view name) {
  std::vector<int> fields;
  for (const std::vector<std::string>& entry : ReadEntries(name)) {
    const int fieldId = ParseFieldId(entry);
    if (IsValidFieldId(fieldId)) fields.push_back(fieldId);
  }
  return fields;
}

bool ColumnSetExists(std::string_view name) { return !ReadEntries(name).empty(); }

std::string DescribeColumnSetEntries(std::string_view name) {
  const std::vector<std::vector<std::string>> entries = ReadEntries(name);
  std::string text;
  std::size_t described = 0;
  for (const std::vector<std::string>& entry : entries) {
    if (described == kDescribedEntries) break;
    if (entry.empty() || entry.front().empty()) continue;
    const int fieldId = ParseFieldId(entry);
    if (!text.empty()) text += ",";
    text += IsValidFieldId(fieldId) ? GetColumnCaption(static_cast<FieldId>(fieldId)) : entry.front();
    ++described;
  }
  if (entries.size() > kDescribedEntries) text += "...";
  return text;
}

std::string ColumnSetOfMarket(foundation::MarketType type) {
  const int sub = foundation::GetMarketSubType(type);
  switch (foundation::GetMarketClass(type)) {
    case foundation::kMarketClassFutures: return "期货";
    case foundation::kMarketClassForeign: return (type & 0xFFF0) == 0x5100 ? "股票" : "期货";
    case foundation::kMarketClassHongKong: return "港股";
    case foundation::kMarketClassForex: return "外汇";
    case foundation::kMarketClassStock:
      if (sub == 4 || sub == 8) return "基金";
      if ((sub & 3) == 3) return "债券";
      return "股票";
    default: return "股票";
  }
}

std::string GetReportTabSection(const settings::CodeRecord* record) {
  if (record == nullptr) return {};
  std::string name = record->GetShortName();
  if (!name.empty()) return name;
  const unsigned marketClass = foundation::GetMarketClass(record->code.marketType);
  char text[8];
  std::snprintf(text, sizeof text, "%x", marketClass);
  return text;
}

std::vector<int> ComputeColumnWidths(const std::vector<ColumnWidthDemand>& columns, int spare, bool quickButtons) {
  const int n = static_cast<int>(columns.size());
  std::vector<int> widths(columns.size(), -1);
  if (n == 0) return widths;
  const bool oneEach = spare > 0 && spare < n;
  int per = 0;
  int rest = 0;
  if (!oneEach) {
    per = std::max(0, spare / n);
    rest = std::max(0, spare % n);
  }
  for (int i = 0; i < n; ++i) {
    const ColumnWidthDemand& column = columns[static_cast<std::size_t>(i)];
    const int d = column.demand;
    if (d == 0) continue;
    int width = d;
    if (column.fieldId == field::kInfoMark) {
      width = 1;
    } else if (column.fieldId == field::kQuickButton) {
      width = quickButtons ? 6 : 1;
    } else if (column.fieldId == field::kCode) {
      width = 9;
    } else if (oneEach && spare > 0) {
      width = d + 1;
      --spare;
    } else if (i == n - 1 && rest > 0) {
      width = d + per + rest;
    } else if (per >= 1) {
      width = d + per;
    }
    widths[static_cast<std::size_t>(i)] = width;
  }
  return widths;
}

}  // namespace grids
