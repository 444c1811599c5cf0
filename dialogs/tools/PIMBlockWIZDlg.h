#pragma once
// The sector wizard ("板块向导"): page 1 picks a sector of a category or names a new one, page 2
// composes its members from the market lists (with a search by code or name). Finish hands the
// chosen instruments to the sector store, which registers a new sector and rewrites the member
// file; an empty chosen list writes nothing. The caller reads the sector name and category back.

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"
#include "sectors/SectorList.h"


namespace dialogs {

inline constexpr int kBlockWizardTemplate = 10263;
inline constexpr int kBlockPageTemplate = 10264;
inline constexpr int kStockPageTemplate = 30864;

namespace block_wizard {
inline constexpr int kBack = 12323;
inline constexpr int kNext = 12324;
// Page 1.
inline constexpr int kCategories = 10129;
inline constexpr int kSectors = 1038;
inline constexpr int kSectorEdit = 10370;
inline constexpr int kNewSector = 10371;
// Page 2.
inline constexpr int kMarketClass = 10372;
inline constexpr int kMarket = 10373;
inline constexpr int kSearchField = 10374;
inline constexpr int kSearchText = 10375;
inline constexpr int kSearch = 10376;
inline constexpr int kAvailable = 10004;
inline constexpr int kChosen = 10008;
inline constexpr int kAdd = 10009;
inline constexpr int kAddAll = 10139;
inline constexpr int kRemove = 1218;
inline constexpr int kRemoveAll = 1219;
inline constexpr int kUp = 10010;
inline constexpr int kDown = 10011;
}  // namespace block_wizard

// Page 1 ("选择板块"): the categories, the sectors of the selected one, and "新建板块".
class PIMBlockPPageBlock : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  PIMBlockPPageBlock();

  std::string m_strSector;
  std::string m_strCategory;
  bool m_bNewSector = false;
  std::vector<std::string> m_userSectorFiles;

  void FillCategories();
  void FillSectors(const std::string& category = {});
  void FindUserSectorFiles();
  void OnNewSector();
  // What the lists report when a row becomes the selected one.
  void OnCategoryChosen(const std::string& text);
  void OnSectorChosen(const std::string& text);
  // Reads the edit into the sector name while a new sector is being named.
  void ReadControls();

  controls::SectorList& Categories() { return m_categories; }
  controls::SectorList& Sectors() { return m_sectors; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  controls::SectorList m_categories;
  controls::SectorList m_sectors;
  bool m_filling = false;
};

// Page 2 ("选择股票"): the available instruments of a market and the chosen ones.
class PIMBlockPPageT : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  PIMBlockPPageT();

  void FillMarketClasses();
  void FillMarkets(foundation::MarketType marketClass);
  void FillSearchFields();
  void ListMarketStocks(foundation::MarketType type, bool search, int field, const std::string& text);
  void SearchStocks();
  void LoadSectorMembers(const std::string& name);
  void MoveListItem(QListWidget* list, bool up);
  void OnMarketChanged();
  void OnClassChanged();
  void OnAdd();
  void OnAddAll();
  void OnRemove();
  void OnRemoveAll();

  QListWidget* Available() const { return m_available; }
  QListWidget* Chosen() const { return m_chosen; }
  QComboBox* MarketClasses() const { return m_classes; }
  QComboBox* Markets() const { return m_markets; }
  QComboBox* SearchFields() const { return m_fields; }
  // The records of the chosen list in list order.
  std::vector<foundation::CStockRecord*> ChosenRecords() const;

  // "code name" (the code alone without a name).
  static std::string ItemText(const foundation::CStockRecord& record);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  // Fills the available list by the market combo, filtered when `search`.
  void ListSelectedMarket(bool search, int field, const std::string& text);
  // Moves one item into the other list unless a matching one is there; the moved item's new row or -1.
  static int MoveItem(QListWidget* from, int row, QListWidget* to);

  QPointer<QComboBox> m_classes;
  QPointer<QComboBox> m_markets;
  QPointer<QComboBox> m_fields;
  QPointer<QListWidget> m_available;
  QPointer<QListWidget> m_chosen;
};

class PIMBlockWIZDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit PIMBlockWIZDlg(QWidget* parent = nullptr);

  std::string m_strSector;
  std::string m_strCategory;

  PIMBlockPPageBlock& BlockPage() { return m_pageBlock; }
  PIMBlockPPageT& StockPage() { return m_pageStocks; }
  int CurrentPage() const { return m_nCurrent; }

  void AddPage(QWidget* page, const std::string& title);
  void ShowPage(int index);
  void UpdateButtons();
  void OnBack();
  void OnNext();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  static constexpr int kMargin = 10;
  int m_nCurrent = 0;
  int m_nLast = 0;
  PIMBlockPPageBlock m_pageBlock;
  PIMBlockPPageT m_pageStocks;
  std::vector<QPointer<QWidget>> m_pages;
  std::vector<std::string> m_titles;
};

// Runs the wizard with a preset category and sector; true after Finish. The names chosen come
// back through the two strings.
bool RunBlockWizard(QWidget* parent, std::string& category, std::string& sector);

}  // namespace dialogs
