#pragma once
// CSelectContractDlg: the one dialog for picking an instrument without typing its code, from the
// categories of the code tables, the system sectors of "block.def", the user sectors or, for an
// overlay, the two main indices. The caller sets the mode word (one of the kSelect… bits), and
// where the mode wants them the target code record, the market type and the target array, then
// runs it modally. Typing a digit or a letter opens the keyboard entry; the instrument chosen
// there ends the dialog at once. User-interface thread only.

#include <QtCore/QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/OrvListCtrlBase.h"
#include "controls/TabCtrl.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CStockRecord.h"
#include "foundation/MarketType.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace settings {
struct CodeRecord;
}  // namespace settings

namespace dialogs {

inline constexpr int kSelectContractTemplate = 1099;

namespace select_contract {
inline constexpr int kTabs = 1100;
inline constexpr int kLeftList = 1038;
inline constexpr int kSectorTree = 10306;
inline constexpr int kRightList = 1037;
inline constexpr int kHint = 1039;
}  // namespace select_contract

// Mode bits; a caller sets one.
inline constexpr std::uint16_t kSelectOverlay = 0x100;     // overlay the choice on the active chart
inline constexpr std::uint16_t kSelectOpen = 0x200;        // show the choice in the active page
inline constexpr std::uint16_t kSelectWriteCode = 0x800;   // write the choice into the target record
inline constexpr std::uint16_t kSelectCategory = 0x1000;   // pick a category or a sector
inline constexpr std::uint16_t kSelectMultiple = 0x2000;   // several instruments into the target array

// Tabs of the modes other than kSelectCategory.
inline constexpr int kTabCategories = 0;
inline constexpr int kTabSystemSectors = 1;
inline constexpr int kTabUserSectors = 2;
inline constexpr int kTabOverlayIndex = 3;

// The market type a category pick hands back for a sector.
inline constexpr foundation::MarketType kSectorMarketType = 0x1401;
// The page notice of an overlay (the page view's pan-mode message) and its code.
inline constexpr std::uint32_t kOverlayNoticeWord = 0x20000;
inline constexpr std::int32_t kOverlayNoticeCode = 13;

// The commands that open the chooser: 选择股票 (Ctrl+S), 叠加股票, and the index bar's settings.
inline constexpr std::uint32_t kCommandSelectContract = 29878;
inline constexpr std::uint32_t kCommandOverlay = 29879;
inline constexpr std::uint32_t kCommandIndexBarSettings = 29992;

// Installs the work of the three commands, the sector dialogs' contract chooser and the index
// bar's editor; Remove takes them away again.
void InstallChooserCommands();
// The index bar's cells get their instruments' pushed quotes (once; InstallChooserCommands does it).
void InstallIndexBarQuotes();
// Asks again for the pushed quotes of the codes the frame watches, the index bar's among them: after
// its settings changed, its new instruments get theirs at once.
void AskIndexBarQuotes();
void RemoveChooserCommands();

// The instrument a message hands a window: a drop ("Compile Drag Data" with a drag-data record) or
// the keyboard entry's choice ("Compile Data" host command 106). -1 for any other message; else
// what the window answers (0 for a drop, 1 for a choice), with `code` the instrument's code or
// the null code when the message names none.
int ReceivedInstrument(platform::MessageId message, platform::WParam wParam, platform::LParam lParam,
                       foundation::StockCode& code);

// "货币" for foreign exchange, "合约" for futures and foreign markets, "股票" otherwise.
std::string GetMarketClassNoun(foundation::MarketType type);

class CSelectContractDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CSelectContractDlg(QWidget* parent = nullptr);
  ~CSelectContractDlg() override;

  std::uint16_t m_mode = 0;
  settings::CodeRecord* m_pCodeRecord = nullptr;
  foundation::MarketType m_marketType = 0;
  std::vector<foundation::CStockRecord*>* m_pStockArray = nullptr;

  controls::COrvListCtrlBase& LeftList() { return m_leftList; }
  controls::COrvListCtrlBase& RightList() { return m_rightList; }
  controls::CTabCtrl& Tabs() { return m_tabs; }
  QTreeWidget* SectorTree() const { return m_tree; }
  // The tab shown now (its index in the modes with several tabs).
  int CurrentTab() const;

  // Shows a tab and fills the lists as a click on it does.
  void SelectTab(int index);
  // Carries out the mode's work for an instrument; true when that closed the dialog.
  bool Apply(const foundation::CStockRecord* stock);
  // Fills the right list with instruments (one row each, the name or the code text).
  void FillInstruments(const std::vector<foundation::CStockRecord*>& records);
  // The instruments of a category type, as the code tables list them.
  static std::vector<foundation::CStockRecord*> CategoryInstruments(foundation::MarketType type);
  // An instrument chosen in the keyboard entry: found by its code, it ends the dialog.
  void TakeKeyboardChoice(const foundation::StockCode& code);

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  void OnSize(int width, int height) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  // Where a key goes: one of the dialog's controls, the dialog itself, or another window opened
  // in it (the keyboard entry).
  enum class KeyTarget { kControl, kDialog, kOther };
  KeyTarget TargetOfKey(const controls::KeyMessage& message) const;
  void BuildSectorTree();
  void FillCategories(bool excludeExchangeIndices);
  void FillSectorNames(int kindMask);
  void FillSectorMembers(const std::string& name);
  void FillOverlayIndices();
  void SelectFirstLeftRow();
  void OnListNotify(platform::WParam wParam, platform::LParam lParam);
  void OnTreeSelection(QTreeWidgetItem* item);
  void WriteCategory(foundation::MarketType type, const std::string& text);
  void UpdateOkButton();
  void Layout();
  void ShowTree(bool show);

  controls::CTabCtrl m_tabs;
  controls::COrvListCtrlBase m_leftList;
  controls::COrvListCtrlBase m_rightList;
  QPointer<QTreeWidget> m_tree;
  std::vector<std::string> m_sectorGroups;
  bool m_filling = false;
  bool m_laidOut = false;
  QSize m_buttonSize;
  int m_leftWidth = 0;
};

}  // namespace dialogs
