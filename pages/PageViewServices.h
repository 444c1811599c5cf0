#pragma once
// What the page view base offers and asks around it: the table window a page shows in table mode,
// the hooks of the units above it (linked-unit settings, right-hand panels, the export dialog,
// the charts' text export), and the small rules of page kinds, timers and unit grids.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "childframe/CodeListRequest.h"
#include "foundation/CStockRecord.h"
#include "foundation/OutsideRecords.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "settings/CurrentStock.h"
#include "views/TableWindows.h"

class QPainter;
class QRect;
class QWidget;

namespace platform {
class Window;
}  // namespace platform

namespace views {
class CViewObject;
}  // namespace views

namespace pages {

class CViewCutPage;

// The kind of a page's deferred command.
inline constexpr int kDeferredCommandKind = 4;

// The table window a page shows in table mode (the tables implement it below the pages).
using CPageTableWindow = views::CPageTableWindow;

// The linked unit ids ("%i" texts) that the page settings keep for a unit of a page; empty when
// none are kept. Installed with the linkage settings; until then no unit has links.
using LinkedUnitIdsHook = std::function<std::vector<std::string>(const std::string& unitId, const CViewCutPage& page)>;
void InstallLinkedUnitIds(LinkedUnitIdsHook hook);
// The right-hand panel manager of a page: shows the panel of a kind for the instrument; 1 when it
// switched. Installed with the right-hand panels; until then no page shows them (0).
using RightPanelHook =
    std::function<int(CViewCutPage& page, int kind, const foundation::CStockRecord* stock, bool noStockSync)>;
void InstallRightPanel(RightPanelHook hook);
// Runs the installed right-hand panel hook; 0 without one.
int RunRightPanel(CViewCutPage& page, int kind, const foundation::CStockRecord* stock, bool noStockSync);
// The export dialog "导出文件": false when cancelled, else the path and the export kind. `kind`
// comes in as the mask of the kinds to offer (0: every kind a page exports). Installed
// with the data-maintenance dialogs at start-up; without them exporting says "「导出文件」暂不可用".
using ExportDialogHook = std::function<bool(QWidget* parent, std::string& path, int& kind)>;
void InstallExportDialog(ExportDialogHook hook);
// Writes the main chart object's data as text; installed by the chart libraries.
using ChartTextExportHook = std::function<bool(views::CViewObject& object, const std::string& path, int kind, QWidget* parent)>;
void InstallChartTextExport(ChartTextExportHook hook);

// The page's one delayed page-data request (kind 4): armed for 200 ms under its own live token as
// the timer id; arming it again replaces its data and starts the wait again.
struct DeferredCommand {
  int kind = kDeferredCommandKind;
  platform::TimerId timer = 0;
  std::vector<std::byte> data;
};

// Rows × columns of a unit grid: 29856 from the option text ("" counts as "2*2", a text without
// "*" gives 2 × 3, a product below 2 gives 1 × 2), 29857 2 × 4, 26227 and 27331 3 × 3; {0, 0} for
// any other command.
struct GridSize {
  int rows = 0;
  int columns = 0;
};
GridSize UnitGridSize(std::int32_t command, const std::string& optionText);
// The interval of the automatic page change from the option text (seconds, decimals allowed):
// missing, unreadable or below a millisecond gives 1000 ms.
int AutoPageIntervalMs(const std::string* optionText);
// The page kind and flags that a page of `kind` takes for the instrument, and whether the
// instrument is copied (ChangeStock's table).
struct StockKindChange {
  int kind = 0;
  int flags = 0;
  bool keepFlags = true;
  bool copyStock = true;
};
StockKindChange KindForStock(int kind, std::uint32_t flags, const foundation::CStockRecord& stock, bool rightsFunction20);
// The tool bar of a page kind: 30863 technical analysis, 30864 intraday, 30862 report pages, -1
// none.
int ToolBarIdOfKind(int kind);

}  // namespace pages
