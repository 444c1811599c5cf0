// The probe's look at the big-order window's table: its rows with every cell.

#include "pages/rightpanels/BigOrderDialogs.h"
#include "pages/rightpanels/BigOrders.h"
#include "probe/ProbeReports.h"

namespace probe {

std::string MassDataReport() {
  const pages::rightpanels::CDlgMassData* window = pages::rightpanels::MassDataWindow();
  const pages::rightpanels::CGridMassData* grid = window != nullptr ? window->Grid() : nullptr;
  if (grid == nullptr || !window->isVisible()) return "massdata -";
  std::string rows;
  for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
    std::string line;
    for (int col = 0; col < grid->GetColumnCount(); ++col) line += (col == 0 ? "" : "=") + grid->GetItemText(row, col);
    rows += (rows.empty() ? "" : "|") + line;
  }
  const pages::rightpanels::MassLevels& levels = grid->Levels();
  return "massdata " + std::to_string(levels.lower) + "/" + std::to_string(levels.upper) + " " +
         std::to_string(grid->GetRowCount() - grid->GetFixedRowCount()) + " " + rows;
}

}  // namespace probe
