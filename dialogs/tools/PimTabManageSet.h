#pragma once
// CPimTabManageSet ("定义常用TAB页"): composes the tabs of a quote list. Tabs are picked from a
// tree of markets, market types and sectors into an ordered list, edited in "设置Tab属性" and
// saved. In market mode the list is a market group's section of the user's report-tab file
// ("ReportTabUsr.ini", the delivered "ReportTab.ini" when the user has none) and 确认 writes the
// section back whole in list order; in page mode the caller's "name=definition" lines are edited
// and handed back. The named-menu mode keeps named lists of tabs in a section of its own file.
// Each list row has its record (market type and definition) at the same index.

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"


namespace dialogs {

inline constexpr int kTabManageTemplate = 30863;

namespace tab_manage {
inline constexpr int kTree = 10305;
inline constexpr int kAdd = 10009;
inline constexpr int kAddAll = 10139;
inline constexpr int kRemove = 1218;
inline constexpr int kRemoveAll = 1219;
inline constexpr int kProperties = 10005;
inline constexpr int kList = 10366;
inline constexpr int kMarket = 10367;
inline constexpr int kRestore = 10417;
inline constexpr int kNewGroup = 10418;
inline constexpr int kUp = 10010;
inline constexpr int kDown = 10011;
}  // namespace tab_manage

// The record of a list row: the market type of a market-type tab, -1 for sector and
// self-selected tabs, 0 for a tab of several types; and the tab's definition.
struct TabEntryRecord {
  std::int32_t marketType = 0;
  std::string definition;
};

class CPimTabManageSet : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  enum Mode : std::uint8_t { kMarketMode = 0, kPageMode = 1, kNamedMenuMode = 2 };

  explicit CPimTabManageSet(QWidget* parent = nullptr);

  void SetMode(Mode mode) { m_nMode = mode; }
  Mode GetMode() const { return m_nMode; }
  void SetMarketName(std::string name) { m_strMarketName = std::move(name); }
  const std::string& MarketName() const { return m_strMarketName; }
  void SetPageLines(std::vector<std::string> lines) { m_pageLines = std::move(lines); }
  const std::vector<std::string>& PageLines() const { return m_pageLines; }
  void SetNamedMenu(std::string file, std::string section) {
    m_strMenuFile = std::move(file);
    m_strMenuSection = std::move(section);
  }

  // The list as it stands.
  int EntryCount() const { return static_cast<int>(m_records.size()); }
  std::string EntryText(int row) const;
  const TabEntryRecord& Record(int row) const { return m_records[static_cast<std::size_t>(row)]; }
  int CurrentEntry() const;
  void SelectEntry(int row);
  // Selects the tree item at a path of texts ("全部", or "股票/上海Ａ股"); false when there is none.
  bool SelectTreePath(const std::string& path);

  // The buttons, as the user reaches them.
  void OnAdd();
  void OnRemove();
  void OnRemoveAll();
  void OnMove(bool up);
  void OnProperties();
  void OnRestore();
  void OnNewGroup();
  void OnMarketChanged();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(std::uint32_t id) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillMarkets();
  // Adds the section names of one file under their display names; false when none was added.
  bool AddMarketSections(const std::string& file);
  void BuildTree();
  void FillList();
  // Fills the list from the keys of the section in that file.
  void FillListFromFile(const std::string& file, const std::string& section);
  // Appends a row from a key and its value; values of fewer than three fields are skipped.
  void AppendDefinition(const std::string& key, const std::string& value);
  void AppendEntry(const std::string& text, TabEntryRecord record);
  void RemoveEntry(int row);
  void EnableProperties(bool enable);
  bool SaveMarketSection();
  void SaveNamedMenu();
  void DeleteNamedMenu();

  Mode m_nMode = kMarketMode;
  std::string m_strMarketName;
  std::vector<std::string> m_pageLines;
  std::string m_strMenuFile;
  std::string m_strMenuSection;
  std::vector<TabEntryRecord> m_records;
  QPointer<QTreeWidget> m_tree;
  QPointer<QListWidget> m_list;
  QPointer<QComboBox> m_markets;
};

}  // namespace dialogs
