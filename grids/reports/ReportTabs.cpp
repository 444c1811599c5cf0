#include "grids/reports/ReportTabs.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "childframe/CZQChildFrame.h"
#include "foundation/MarketType.h"
#include "foundation/ProgramPaths.h"
#include "grids/framework/ColumnSets.h"
#include "grids/reports/CTableBaseWnd.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace grids {
namespace {

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

ReportTabRecord::~ReportTabRecord() = default;

void ReportTabRecord::SetName(std::string_view text) { name = CutText(text, report_tab::kTextBytes); }

void ReportTabRecord::SetColumnSet(std::string_view text) { columnSet = CutText(text, report_tab::kTextBytes); }

CCoolTabTableHost* ReportTabRecord::Owner() const { return m_owner; }

QWidget* ReportTabRecord::OwnerWindow() const { return m_owner; }

CCoolTabSource* ReportTabRecord::Entry(int index) const {
  if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
  return entries[static_cast<std::size_t>(index)].get();
}

void ReportTabRecord::AddEntry(std::string_view entryName, std::uint32_t requestKind, std::uint32_t requestType) {
  auto entry = std::make_unique<ReportTabRecord>(m_owner);
  entry->SetName(entryName);
  entry->code.kind = static_cast<std::int32_t>(requestKind);
  entry->code.flags = static_cast<std::int32_t>(requestType);
  entry->code.SetName(entry->name);
  entries.push_back(std::move(entry));
}

std::string CutText(std::string_view text, std::size_t bytes) {
  // Measured in the code page of the files: a Chinese character takes two bytes.
  const std::string gbk = platform::Utf8ToGbk(text);
  if (gbk.size() <= bytes) return std::string(text);
  return platform::GbkToUtf8(std::string_view(gbk).substr(0, platform::GbkPrefixLength(gbk, bytes)));
}

std::vector<std::string> SplitTabFields(std::string_view value) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = value.find(';', start);
    if (at == std::string_view::npos) {
      fields.emplace_back(value.substr(start));
      break;
    }
    fields.emplace_back(value.substr(start, at - start));
    start = at + 1;
  }
  return fields;
}

std::uint32_t ParseTabHex(std::string_view field) {
  // A bounded copy: a field is read only up to its own end.
  std::size_t i = 0;
  while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i])) != 0) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  if (i + 1 < field.size() && field[i] == '0' && (field[i + 1] == 'x' || field[i + 1] == 'X') && i + 2 < field.size() &&
      std::isxdigit(static_cast<unsigned char>(field[i + 2])) != 0) {
    i += 2;
  }
  std::uint64_t value = 0;
  bool overflow = false;
  for (; i < field.size() && std::isxdigit(static_cast<unsigned char>(field[i])) != 0; ++i) {
    const char c = field[i];
    const int digit = c <= '9' ? c - '0' : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFull) overflow = true;
    value &= 0xFFFFFFFFFFull;
  }
  // strtol saturates a number beyond its range.
  if (overflow) return negative ? 0x80000000u : 0x7FFFFFFFu;
  const auto result = static_cast<std::uint32_t>(value);
  return negative ? 0u - result : result;
}

void ApplyTabMarket(settings::CodeRecord& code, std::string_view field) {
  code.marketList.fill(0);
  if (field.find(',') == std::string_view::npos) {
    code.code.marketType = static_cast<foundation::MarketType>(ParseTabHex(field));
    return;
  }
  code.code.marketType = 0;
  std::size_t start = 0;
  int n = 0;
  while (n < settings::CodeRecord::kMarketListSize) {
    const std::size_t at = field.find(',', start);
    const std::string_view part = field.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    code.marketList[static_cast<std::size_t>(n++)] = static_cast<std::uint16_t>(ParseTabHex(part));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
}

std::string FormatSavedTabLine(const ReportTabRecord& record) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%hx;%hx;%hx;", static_cast<unsigned short>(record.code.kind),
                static_cast<unsigned short>(record.code.flags), static_cast<unsigned short>(record.code.code.marketType));
  return Trimmed(record.name) + "=" + numbers + Trimmed(record.columnSet);
}

std::string GetReportTabIniPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + report_tab::kDeliveredFile;
}

std::string GetReportTabUsrIniPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + report_tab::kUserFile;
}

std::vector<std::string> ReadTabSectionKeys(std::string_view section, std::string& file) {
  for (const std::string& path : {GetReportTabUsrIniPath(), GetReportTabIniPath()}) {
    std::vector<std::string> keys = platform::ReadProfileKeyNames(path, section);
    if (!keys.empty()) {
      file = path;
      return keys;
    }
  }
  file.clear();
  return {};
}

bool ReadTabValue(const std::string& file, std::string_view section, std::string_view key, std::string& value) {
  const std::optional<std::string> read = platform::ReadProfileValue(file, section, key);
  if (!read) return false;
  value = CutText(*read, report_tab::kValueBytes);
  return true;
}

std::string GetReportTabSection(const settings::CodeRecord* record, childframe::CZQChildFrame* frame) {
  if (frame != nullptr && !frame->ReportTabSection().empty()) return frame->ReportTabSection();
  return GetReportTabSection(record);
}

void FillExtendedTypes(settings::CodeRecord* record) {
  if (record == nullptr) return;
  const foundation::MarketType market = record->code.marketType;
  for (int i = 0; i < settings::CodeRecord::kMarketListSize; ++i) {
    const bool extended = market == 0x5110 || market == 0x5210;
    record->marketList[static_cast<std::size_t>(i)] = extended ? static_cast<std::uint16_t>(market + 0x10 * i) : 0;
  }
}

void ClearTypesUnlessExtended(settings::CodeRecord* record) {
  if (record == nullptr) return;
  if (record->code.marketType == 0x5110 || record->code.marketType == 0x5210) return;
  record->marketList.fill(0);
}

}  // namespace grids
