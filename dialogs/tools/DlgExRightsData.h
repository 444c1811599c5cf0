#pragma once
// CDlgExRightsData ("财务/除权数据", and "高级复权" as the one modeless window): the ex-rights events
// of one stock at a time, kept by hand. The user adds, changes and deletes events (per ten shares),
// ticks single events on and off for the price adjustment, imports whole ex-rights ("*.PWR") and
// finance ("*.FIN") files, and in the full mode picks the stock from the list of all stocks (no
// indices) or types its code. The events belong to the program-wide ex-rights store: the dialog
// edits them in place, writes the store back after every change of an event, and tells the active
// page frame ("Compile Update Data") so that the open charts recompute. Every open editor shows the
// store as it is: a change in one shows again the events of all.

#include <cstdint>
#include <vector>

#include "controls/OrvListCtrlBase.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "marketdata/ExRightsData.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace dialogs {

inline constexpr int kExRightsDataTemplate = 229;

namespace ex_rights_data {
inline constexpr int kCaption = 10082;        // the instrument's name
inline constexpr int kRecordList = 1205;
inline constexpr int kInstrumentList = 1037;
inline constexpr int kAdd = 1014;
inline constexpr int kModify = 1015;
inline constexpr int kDelete = 1016;
inline constexpr int kImportExRights = 1083;
inline constexpr int kImportFinance = 1562;
// Hidden, and doing nothing.
inline constexpr int kExportExRights = 1084;
inline constexpr int kExportFinance = 1561;
inline constexpr int kImportF10 = 1611;
}  // namespace ex_rights_data

// Modes: the record list alone in place of both lists ("高级复权"), the instrument list beside the
// record list (财务/除权数据), the record list alone over the whole window.
inline constexpr int kExRightsAdvanced = 0;
inline constexpr int kExRightsFull = 1;
inline constexpr int kExRightsListOnly = 2;

inline constexpr char kAdvancedCaption[] = "高级复权";
inline constexpr char kDeleteQuestion[] = "您确认要删除该项数据吗(Y/N)？";
inline constexpr char kImportedExRights[] = "导入了 %i 组除权数据!";
inline constexpr char kImportedFinance[] = "导入了 %i 组财务数据!";

// A stock whose events the editor lists: of the stock class and no index.
bool IsExRightsStock(const foundation::CStockRecord* stock);

class CDlgExRightsData : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CDlgExRightsData(QWidget* parent, int mode);
  ~CDlgExRightsData() override;

  // The instrument the window opens on (before it is created; null: the first listed stock).
  void SetInstrument(const foundation::CStockRecord* stock) { m_stock = stock; }
  // Creates the window modeless over the parent with the caption "高级复权".
  bool CreateAdvanced(QWidget* parent);

  // Shows the events of the instrument (null: none); in the full mode its row is selected.
  void ShowInstrument(const foundation::CStockRecord* stock);
  const foundation::CStockRecord* Instrument() const { return m_stock; }
  int Mode() const { return m_mode; }

  // The buttons, as the user reaches them.
  void OnAdd();
  void OnModify();
  void OnDelete();
  void OnImportExRights();
  void OnImportFinance();

  controls::COrvListCtrlBase& RecordList() { return m_records; }
  controls::COrvListCtrlBase& InstrumentList() { return m_instruments; }
  // The event a row of the record list stands for while the store still holds it, else null.
  marketdata::ExRightsItem* RecordOfRow(int row) const;

  // Every editor window shows its instrument's events again (after the store changed).
  static void ShowStoreAgain();

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnSize(int width, int height) override;
  // OK and Cancel alike: the modeless window goes (and empties its opener's slot); the modal one
  // closes.
  void OnOK() override;
  void OnCancel() override;

 private:
  // The record list over the whole client area (mode 2).
  void LayoutListOnly();
  void FillInstrumentList();
  void OnInstrumentChanged();
  // The row of an event, with its texts and check mark.
  void WriteRow(int row, const marketdata::ExRightsItem& item);
  // The store's list of the current instrument's events, or null.
  marketdata::ExRightsItems* StoreList() const;
  // "Compile Update Data" to the active page frame (nothing without one).
  static void TellPages(platform::LParam value);

  int m_mode;
  const foundation::CStockRecord* m_stock = nullptr;
  controls::COrvListCtrlBase m_records;
  controls::COrvListCtrlBase m_instruments;
  bool m_filling = false;
};

}  // namespace dialogs
