#pragma once
// CAddToBlockDlg: the sector editor and picker. Three lists side by side: categories, the sectors
// of the selected category and the members of the selected sector. The user creates, renames,
// empties and deletes sectors, adds and removes members and files sectors under categories; in
// the picker modes the chosen sector goes to the opener. Every change goes through the sector
// store, so the lists always show what the files hold. A name that cannot be a plain file name in
// the sector folder and a key of a definition file is refused before anything is written.

#include <QtCore/QPointer>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "sectors/SectorList.h"

class QComboBox;

namespace controls {

inline constexpr int kAddToBlockTemplate = 1098;

// Control ids of template 1098.
namespace add_to_block {
inline constexpr int kCategoryList = 10129;
inline constexpr int kNewCategory = 1520;
inline constexpr int kDeleteCategory = 1519;
inline constexpr int kStatus = 1309;
inline constexpr int kSectorList = 1038;
inline constexpr int kMemberList = 1037;
inline constexpr int kFieldGroups = 10178;
inline constexpr int kNewSector = 1517;
inline constexpr int kRenameSector = 259;
inline constexpr int kClearSector = 1291;
inline constexpr int kDeleteSector = 1031;
inline constexpr int kMoveTo = 10161;
inline constexpr int kAddStocks = 1011;
inline constexpr int kRemoveStocks = 1010;
inline constexpr int kAssignHeader = 10179;
inline constexpr int kHint = 10316;
inline constexpr int kSaveOldFormat = 10345;
inline constexpr int kSectorWizard = 1012;
}  // namespace add_to_block

// Fixed category rows.
inline constexpr std::string_view kAllUserCategory = "全部自定板块";
inline constexpr std::string_view kAllSystemCategory = "全部系统板块";
inline constexpr std::string_view kFrequentCategory = "常用板块";
// The profile section that maps a sector to its report column group.
inline constexpr std::string_view kColumnGroupSection = "报表TAB对应的抬头";

class CAddToBlockDlg : public COrvBaseDialog {
  Q_OBJECT
 public:
  // mode: see the mode bits in the source; notify: told the chosen sector ("Compile Data" 2), may
  // be null; it is also the parent.
  CAddToBlockDlg(int mode, platform::Window* notify);
  ~CAddToBlockDlg() override;

  int Mode() const { return m_nMode; }
  const std::string& ChosenSector() const { return m_strChosen; }
  const std::string& CurrentCategory() const { return m_strCategory; }
  std::string StatusText() const { return m_strStatus; }
  SectorList& Categories() { return m_categories; }
  SectorList& Sectors() { return m_sectors; }
  SectorList& Members() { return m_members; }

  // The commands, reachable by their buttons and by code.
  void OnNewSector();
  // Steps of "新建板块" after the name dialog: false when the name is refused (a message says why).
  bool CreateSector(const std::string& typedName, int kind);
  void OnRenameSector();
  // The end of a sector label edit: false when the name is refused (the row keeps the old text).
  bool RenameSector(int row, const std::string& typedName);
  void OnClearSector();
  void OnDeleteSector();
  void OnAddStocks();
  // Adds records to the sector with the selection mark and lists the new members.
  void AddStocks(const std::vector<foundation::CStockRecord*>& records);
  void OnRemoveStocks();
  void OnDeleteCategory();
  // Takes the selected sectors out of the current category and files them under the target
  // (empty: only taken out); false when the target is a system category.
  bool MoveSelectedSectors(const std::string& target);
  void OnSectorWizard();
  void OnFieldGroupChange();

  void SelectCategory(int row);
  void SelectSector(int row);

  // Creates the empty favourites file when it is missing.
  static void EnsureFavouritesFile();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const KeyMessage& message) override;
  void OnDestroy() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void SetCaptionByMode();
  void FillFieldGroups();
  void LoadSystemCategories();
  void FillCategories();
  void FillSectors(const std::string& category = {});
  void FillMembers(const std::string& sector = {});
  void UpdateControls();
  void SetStatus(const std::string& text);
  void OpenMemberStock(foundation::CStockRecord* record);
  bool IsSystemCategory(std::string_view name) const;
  // The definition file of the current category: "block.def" for a system category.
  std::string DefinitionFileOfCategory() const;
  // Why a typed name cannot become a sector, or "" when it can.
  std::string RefusalOf(const std::string& name, int exceptRow) const;
  void EnableItem(int id, bool enable);
  void ShowItem(int id, bool show);

  SectorList m_sectors;
  std::string m_strStatus;
  SectorList m_members;
  SectorList m_categories;
  int m_nMode = 0;
  std::string m_strOldName;
  std::string m_strChosen;
  QPointer<platform::Window> m_pNotify;
  QComboBox* m_fieldGroups = nullptr;
  std::string m_strCategory;
  std::vector<std::string> m_systemCategories;
  bool m_filling = false;
};

}  // namespace controls
