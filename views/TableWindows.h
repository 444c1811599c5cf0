#pragma once
// The table windows that pages host in place of charts (the quote list, the detail and analysis
// tables): their interface, the registry that makes them by class name, and the rule by which the
// detail keys change the kind of a detail record. The tables register their classes at start-up;
// a class not registered makes nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "childframe/CodeListRequest.h"
#include "foundation/OutsideRecords.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "settings/CurrentStock.h"

class QPainter;
class QRect;
class QWidget;

namespace views {

class CZQView;

// The control id of a page's table window.
inline constexpr int kTableWindowControlId = 101;

// A table window of a page. The object is not the window itself: the page that made it owns and
// deletes the object, and deleting it destroys its window when that is still there; the window is
// a child of the view it was created in and goes with that view. Window() answers null before
// Create and once the window is gone.
class CPageTableWindow {
 public:
  virtual ~CPageTableWindow() = default;
  virtual platform::Window* Window() = 0;
  virtual int OnCommData(platform::WParam wParam, const CommEvent* event) = 0;
  virtual void RequestData() = 0;
  virtual childframe::RequestBuffer BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) = 0;
  virtual std::string Title() const = 0;
  // false when nothing was written (the table says why itself).
  virtual bool Export(const std::string& path, int kind, QWidget* parent) = 0;
  virtual void Print(QPainter& painter, const QRect& printable) = 0;
  // The instrument and the value at a point of the table into the caller's record; 0 when nothing
  // was filled.
  virtual int GetPointInfo(int x, int y, void* record) { return 0; }

  // --- Hosting in a page ---
  // Creates the child window (shown, empty rectangle) under the parent with the control id for the
  // record; false when no window was made.
  virtual bool Create(QWidget* parent, int controlId, const settings::CodeRecord& record) { return false; }
  // The view whose record the table follows and whose page it belongs to.
  virtual void SetOwnerView(CZQView* owner) {}
  // Opens the record in the table (`flags` and `redraw` as the table defines them); 0 when it
  // could not.
  virtual int Open(const settings::CodeRecord& record, int flags, int redraw) { return 0; }
  // The market record the user chose last in a market table; null when it has none.
  virtual const settings::CodeRecord* CurrentMarketRecord() const { return nullptr; }
  // Stops what the table is computing before the window goes (the analysis tables).
  virtual void Shutdown() {}
  // A market, category or sector command of the page offered to the table first (the analysis
  // tables run it on their own range); 0 when the page is to handle it.
  virtual int OnRangeCommand(std::uint32_t command, settings::CodeRecord& record) { return 0; }
  // The table's option bits (0x100000: its large-font quote is on); 0 without a table.
  virtual std::uint32_t TableOptions() { return 0; }
  // The sector the user chose last in the table's sector dialog; empty for none.
  virtual std::string ChosenSectorName() const { return {}; }
  // The instrument of the table's current row; null for none.
  virtual const foundation::CStockRecord* CurrentStock() { return nullptr; }

  // --- What the report, detail and analysis-report pages ask of their table ---
  // The grid of the table: it takes the page's keys and focus (the page's focus target); null
  // without one.
  virtual platform::Window* GetGrid() { return nullptr; }
  // A key-down for the grid with its key data (0x1000 for a key of the code-entry box); false,
  // and nothing sent, without a grid.
  virtual bool SendGridKey(int key, std::uint32_t keyData) { return false; }
  // The table shows the record (its code-setting operation): `flagA` set reloads its tabs for a
  // record of another market class, `flagB` set asks for the record's rows.
  virtual void SetCodeRecord(const settings::CodeRecord& record, int flagA, int flagB) {}
  // The table takes the page's record as its own (the page's AssignCodeRecord).
  virtual void AssignCodeRecord(const settings::CodeRecord& record) {}
  // The table lays itself out again in the page.
  virtual void LayoutTable() {}
  // Requests the rows first to last again (-1, -1: all rows).
  virtual void RequestRows(int first, int last) {}
  // A command of the page's table menu that belongs to the table (the bid/ask detail's days); false
  // when the table does not take it.
  virtual bool OnWindowCommand(std::uint32_t command) { return false; }
  // The items the table adds to the page's table menu (command 0: a separator), in their order.
  virtual std::vector<std::pair<std::uint32_t, std::string>> TableMenuItems() { return {}; }
  // Whether the table's items are its whole menu (a table whose rows are no stocks: the page's
  // stock items do not apply).
  virtual bool TableMenuItemsOnly() { return false; }
};

// The report-table window class and its detail and analysis variants.
inline constexpr const char* kTableWindowClass = "CTableBaseWnd";
inline constexpr const char* kDetailTableWindowClass = "CTableBaseWndDetail";
inline constexpr const char* kAnalysisTableWindowClass = "CTableBaseWndReportAnalysis";

using TableWindowFactory = std::function<std::unique_ptr<CPageTableWindow>()>;
// Registers the factory of a table-window class (a later registration of the name replaces it; an
// empty factory takes the class out).
void RegisterTableWindowClass(std::string_view className, TableWindowFactory factory);
bool IsTableWindowClassRegistered(std::string_view className);
// A new object of the class; null for a class not registered.
std::unique_ptr<CPageTableWindow> CreateTableWindow(std::string_view className);

// The detail keys: F1 the tick detail, F2 the price table.
enum class DetailKey { kNone, kTicks, kPriceTable };
// The detail kinds of a record's page.
inline constexpr int kKindTickDetail = 97;
inline constexpr int kKindPriceTable = 98;
inline constexpr int kKindMinuteDetail = 99;
inline constexpr int kKindDailyDetail = 101;
inline constexpr int kKindIndexMinuteDetail = 102;
inline constexpr int kKindIndexFiveMinuteDetail = 103;
inline constexpr int kKindBidAskDetail = 104;
inline constexpr int kKindHotSectorReport = 144;
// The page kind of a detail record after a detail key (or none): F2 the price table (103 for an
// index), F1 the tick detail (102 for an index; kinds 36, 101 and 105 the daily detail); without a
// key the kind is brought to a detail kind that fits the instrument. Kind 144 stays: 0; else 1.
int NormalizeDetailKind(settings::CodeRecord& record, DetailKey key);

}  // namespace views
