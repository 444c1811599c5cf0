#pragma once
// The alarm (40036 "预"), screening (40037 "选股") and abnormal-movement (40038 "异动") panels of
// the right-hand page: CWndAlarmList lists one row per signal or movement, newest last, never
// more than kMaxAlarmRows. Every live panel is entered in the registry of its kind; the dispatch
// routines hand a row record to every panel of their kind (the formula library calls the first
// two with indicator-alarm and screening signals, the page frame the third with each movement of
// a 0x0A0C answer). User-interface thread only.

#include <QtGui/QColor>
#include <QtGui/QFont>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "childframe/FrameAnswerWindows.h"
#include "controls/ListCtrl.h"
#include "pages/rightpanels/RightPanels.h"

namespace charts {
class CDrawRStockName;
}
namespace views {
class CViewObject;
}

namespace pages::rightpanels {

inline constexpr int kAlarmPanel = 40036;
inline constexpr int kSelectPanel = 40037;
inline constexpr int kMovementPanel = 40038;
// The formula library's operations whose records reach the alarm and screening panels.
inline constexpr int kAlarmRecordOperation = 2464;
inline constexpr int kSelectRecordOperation = 2496;
// The most rows a panel holds; a new row beyond them drops the oldest.
inline constexpr int kMaxAlarmRows = 1000;
// Menu commands of the panel's context menu.
inline constexpr std::uint32_t kExportRowsCommand = 102;
inline constexpr std::uint32_t kClearRowsCommand = 103;
// The check item of movement kind i (bit i) carries this command plus i.
inline constexpr std::uint32_t kFirstMovementKindCommand = 200;

// One abnormal movement of a 0x0A0C answer (24 bytes): code (8), flag bits (32), time (32-bit time
// value), price (32-bit, thousandths), value (float).
struct StockMovement {
  static constexpr std::size_t kBytes = 24;
  foundation::StockCode code;
  std::uint32_t flags = 0;
  std::int32_t time = 0;
  std::int32_t price = 0;
  float value = 0.0F;

  // Reads the 24 bytes; false (nothing changed) for fewer.
  bool Read(std::span<const std::byte> record);
  // The text of the first kind whose bit is set, with ":" and the value in the kind's format when
  // the value is not 0; empty for flags without a kind.
  std::string GetText() const;
};

// The number of movement kinds (bits 0 to 12 in a row), and the text of kind bit i there; null
// past them.
int MovementKindCount();
const char* MovementKindText(int bit);

// Hand the record to every panel of the kind (40036, 40037, 40038); always 0.
int DispatchAlarmRecord(int operation, const childframe::AlarmPanelRecord* record);
int DispatchSelectRecord(int operation, const childframe::AlarmPanelRecord* record);
int DispatchMovementRecord(int operation, const childframe::AlarmPanelRecord* record);

// Whether the list follows a new row: nothing selected, an empty list, or the selected row within
// the last half page of rows (the last row at least).
bool FollowsNewRows(int rowCount, int selectedRow, int rowsPerPage);

// The report list of a panel: right clicks and double clicks go to the panel.
class CAlarmReportList : public controls::CListCtrl {
  Q_OBJECT
 public:
  using controls::CListCtrl::CListCtrl;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class CWndAlarmList : public CDefRightBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // A panel made by class name takes its kind when it is created.
  explicit CWndAlarmList(int panelId = kAlarmPanel);
  ~CWndAlarmList() override;

  // Creates the window, its list (id 1001) and columns, and enters the panel in its registry; an
  // alarm or screening panel then registers its dispatch routine with the formula library, when
  // that is bound.
  bool CreatePanel(QWidget* parent, int panelId);
  grids::CZQGridTable* GetGrid() override { return nullptr; }
  void RecalcLayout(const QRect& rect) override;

  // Adds (or, with the update flag, updates) a row from the record, as the rules of the list ask;
  // a null record or an update for a stock without a row changes nothing. Always 0.
  int AddRecord(int operation, const childframe::AlarmPanelRecord* record);
  // The last row of the stock (code characters and market type), or -1.
  int FindRow(const foundation::StockCode& code) const;
  // The text colour of a row: red when its record is rising, else RGB 84, 252, 252; white without
  // a record.
  QColor OnCustomDraw(int row) const;
  // With a selected row and an active page frame: "Compile Drag Data" 4096 with the row's stock,
  // then 4119 with the row's two words when the row carries them.
  void OnDblClk();
  // Runs the context menu at a screen point and carries out the chosen item.
  void ShowContextMenu(QPoint screenPoint);
  // Carries out a menu command of the panel (export, clear, a movement kind, or handed to the
  // parent window).
  void OnMenuCommand(std::uint32_t command);
  // Writes one "%s\t%s\t%s\t%s\r\n" line per row (code, name, condition, price) to the name chosen
  // in the save dialog with ".txt" appended, and says where; nothing without rows, when the dialog
  // is cancelled or when the file cannot be written. The path written, empty when none.
  std::string ExportRows();
  void ClearRows();

  // The movement-filter owner (movement panels): its mask selects the kinds listed.
  charts::CDrawRStockName* FilterOwner() const;
  std::uint32_t FilterMask() const;

  controls::CListCtrl* List() const { return m_list; }
  const childframe::AlarmPanelRecord* RowRecord(int row) const;
  int RowCount() const;
  // The first selected row, or -1.
  int SelectedRow() const;
  // The whole rows the list shows at a time (at least 1).
  int RowsPerPage() const;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;

 private:
  void DeleteRow(int row);
  void ColourRow(int row);
  // Sizes the columns to the widest texts they hold: the columns' own widths where the panel has
  // room, else the texts' widths, in a smaller font when even those do not fit, so that no name,
  // condition or price is cut.
  void FitColumns();
  // True when the row's texts fit the columns as they are.
  bool RowFitsColumns(int row) const;

  CAlarmReportList* m_list = nullptr;
  std::vector<std::unique_ptr<childframe::AlarmPanelRecord>> m_rows;
  // The owner as it was handed over, and as a view object whose life is checked before each use.
  charts::CDrawRStockName* m_filterOwner = nullptr;
  const views::CViewObject* m_filterOwnerObject = nullptr;
  bool m_registered = false;
  // The panel's configured font; the list may show a smaller one in a narrow panel.
  QFont m_baseFont;
  // Whether the last fitting left room for the vertical scroll bar.
  bool m_fittedWithBar = false;
};

// The live panels of a kind, in the order they were made.
std::vector<CWndAlarmList*> AlarmPanelsOfKind(int panelId);

// Enters the panel classes (CWndAlarmList, CWndPieChart) in the class table for creation by name.
void RegisterAlarmPanelClasses();
// Registers the classes and installs the movement text and the movement dispatch as the page
// frame's.
void InstallAlarmPanels();

}  // namespace pages::rightpanels
