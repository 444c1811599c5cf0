#pragma once
// The report tabs of a report-table window: one record per tab (what the tab lists, its column
// set, its group entries or address, the table last made for it), the grammar of the tab lines
// "name=kind;type;market[;column set[;item kind[;section or address or caption[;command]]]]" with
// hexadecimal numbers, the two tab files of the settings folder ("ReportTab.ini" delivered,
// "ReportTabUsr.ini" the user's, whose section hides the delivered one whole), the tab section of
// a record, and the extended market types of the foreign-market lists. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grids/controls/CoolTabHosts.h"
#include "settings/CurrentStock.h"

class QWidget;

namespace childframe {
class CZQChildFrame;
}

namespace grids {

class CZQGridTable;
class CTableBaseWnd;

namespace report_tab {
// Kinds of field 5.
inline constexpr std::uint32_t kGroup = 0x100;
inline constexpr std::uint32_t kDropDown = 0x400;
inline constexpr std::uint32_t kHtml = 0x800;
inline constexpr std::uint32_t kCustomItem = 0x40000000;
// The kind of the spare tab of a report without a configured tab.
inline constexpr std::int32_t kSpareKind = 0x31;
// The flag of an auxiliary tab (an item kind other than the four above).
inline constexpr std::uint32_t kAuxiliary = 0x10000000;
// Texts are cut to 31 bytes (never half a character).
inline constexpr std::size_t kTextBytes = 31;
// Values are read with at most 127 bytes; longer lines are cut there.
inline constexpr std::size_t kValueBytes = 127;
// Report kinds that a quote report table shows, and the two that match tabs otherwise.
inline constexpr std::int32_t kKindMarketReport = 0x82;
inline constexpr std::int32_t kKindReport84 = 0x84;
inline constexpr std::int32_t kKindReport85 = 0x85;
inline constexpr std::int32_t kKindSectorReport = 0x110;
inline constexpr std::int32_t kKindByMarket = 0x83;
inline constexpr std::int32_t kKindBySubType = 0x99;
// The file names in the settings folder.
inline constexpr const char* kDeliveredFile = "ReportTab.ini";
inline constexpr const char* kUserFile = "ReportTabUsr.ini";
}  // namespace report_tab

// One report tab. A window owns its tab records; a group owns its entries.
class ReportTabRecord : public CCoolTabSource {
 public:
  explicit ReportTabRecord(CTableBaseWnd* owner = nullptr) : m_owner(owner) {}
  ~ReportTabRecord() override;

  std::uint32_t flags = 0;
  std::string name;
  settings::CodeRecord code;
  std::string columnSet;
  CZQGridTable* table = nullptr;
  std::vector<std::unique_ptr<ReportTabRecord>> entries;
  std::string address;

  void SetName(std::string_view text);
  void SetColumnSet(std::string_view text);
  bool IsAuxiliary() const { return (flags & report_tab::kAuxiliary) != 0; }
  CTableBaseWnd* OwnerTable() const { return m_owner; }
  void SetOwner(CTableBaseWnd* owner) { m_owner = owner; }

  // The strip's view of the record.
  std::string Name() const override { return name; }
  CCoolTabTableHost* Owner() const override;
  QWidget* OwnerWindow() const override;
  int EntryCount() const override { return static_cast<int>(entries.size()); }
  CCoolTabSource* Entry(int index) const override;
  std::uint16_t MarketType() const override { return code.code.marketType; }
  std::string Address() const override { return address; }
  std::uint32_t RequestType() const override { return static_cast<std::uint32_t>(code.flags); }
  void SetRequestName(std::string_view text) override { code.SetName(text); }
  void AddEntry(std::string_view entryName, std::uint32_t requestKind, std::uint32_t requestType) override;

 private:
  CTableBaseWnd* m_owner = nullptr;
};

// The fields of a tab line's value: split at every ";", an empty field after a trailing ";".
std::vector<std::string> SplitTabFields(std::string_view value);
// A field as a hexadecimal number (strtol with base 16: leading blanks and a sign allowed, "0x"
// accepted, reading stops at the first other character; text that is no number gives 0; values
// beyond 32 bits are cut to their low 32 bits).
std::uint32_t ParseTabHex(std::string_view field);
// Field 3 into the record: one market type, or a list of two or more (separated by ",") giving
// market 0 and the first 12 types.
void ApplyTabMarket(settings::CodeRecord& code, std::string_view field);
// A saved tab line: "%s=%hx;%hx;%hx;%s" (name and column set trimmed).
std::string FormatSavedTabLine(const ReportTabRecord& record);
// A text cut to at most `bytes` bytes of the code page (a Chinese character two), never half a character.
std::string CutText(std::string_view text, std::size_t bytes);

// The two tab files in the settings folder.
std::string GetReportTabIniPath();
std::string GetReportTabUsrIniPath();
// The keys of a section: from the user's file, else (no such section or no key) from the
// delivered file; `file` receives the path of the file that gave them (empty when none did).
std::vector<std::string> ReadTabSectionKeys(std::string_view section, std::string& file);
// A value of one key of that file, cut to 127 bytes; false when missing.
bool ReadTabValue(const std::string& file, std::string_view section, std::string_view key, std::string& value);

// The tab section of a record: the frame's report-tab section when it has one, else the record's
// short name, else its market class as lower-case hexadecimal ("1000"); "" for a null record.
std::string GetReportTabSection(const settings::CodeRecord* record, childframe::CZQChildFrame* frame);

// The 12 market types of the foreign-market lists: 0x5110 gets 0x5110 ... 0x51C0, 0x5210 gets
// 0x5210 ... 0x52C0, any other market gets none.
void FillExtendedTypes(settings::CodeRecord* record);
// Clears the 12 market types unless the market is 0x5110 or 0x5210.
void ClearTypesUnlessExtended(settings::CodeRecord* record);

}  // namespace grids
