#include "shell/StartupProbePanelText.h"

#include "charts/rightpanel/CCutRBottom.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/tables/CDrawRTable.h"
#include "pages/CViewCutPage.h"
#include "shell/StartupProbe.h"

namespace startup {
namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string ProbePanelCells() {
  pages::CViewCutPage* chart = ActivePage();
  pages::CViewCutPage* side = chart != nullptr ? chart->LinkedPage() : nullptr;
  auto* manager = side != nullptr ? dynamic_cast<charts::CCutRMainManager*>(side->GetRightPanelManager()) : nullptr;
  charts::CCutRBottom* bottom = manager != nullptr ? manager->GetBottomPanel() : nullptr;
  charts::CDrawRTable* table = bottom != nullptr ? bottom->TopPanel() : nullptr;
  if (table == nullptr) return "panelcells -";
  std::string cells;
  int cut = 0;
  for (int cell = 0; cell < table->CellCount(); ++cell) {
    const QPoint at = table->CellFromIndex(cell);
    if (at.y() >= table->FilledRows()) break;
    QRect rect;
    if (!table->GetCellRect(at.x(), at.y(), rect)) continue;
    const charts::TableLineDesc& desc = table->GoverningDesc(at.x(), at.y());
    if (!desc.Has(charts::line_flag::kPaintValues)) continue;
    const charts::text_fit::Fitted shown = table->FitCellText(rect, cell);
    if (!shown.fits) ++cut;
    std::string caption = Trimmed(table->Rows().empty() ? std::string() : desc.caption);
    if (caption.empty()) caption = "#" + std::to_string(at.y());
    cells += (cells.empty() ? "" : "|") + caption + "=" + Trimmed(shown.text);
  }
  return "panelcells " + std::string(table->GetRuntimeClass()->className) + " " +
         std::to_string(table->GetObjectRect().width()) + " " + std::to_string(cut) + " " + cells;
}

}  // namespace startup
