// The probe's look at what the user keeps and what each instrument shows: the page tabs of the
// page groups, the instruments the keyboard entry box lists, and the values of an indicator on the
// K-line page.

#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabBar>

#include <cmath>
#include <cstdio>
#include <string>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/FormulaValue.h"
#include "pages/CTabManagerWnd.h"
#include "pages/CViewCutPage.h"
#include "shell/StartupProbe.h"

namespace startup {

// "pagetabs caption:1|caption:0…": the tabs of the page tab bar, 0 for a tab shown disabled.
std::string ProbePageTabs() {
  const pages::CTabManagerWnd* bar = pages::GetTabManagerWnd();
  if (bar == nullptr) return "pagetabs -";
  std::string tabs;
  for (int i = 0; i < bar->TabCount(); ++i) {
    if (!tabs.empty()) tabs += "|";
    tabs += bar->TabCaption(i) + ":" + (bar->IsTabEnabled(i) ? "1" : "0");
  }
  return "pagetabs " + tabs;
}

// "entrylist item|item…": what the open keyboard entry box lists, in its order.
std::string ProbeEntryList() {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() != QStringLiteral("KeyboardEntryBox") || !widget->isVisible()) continue;
    const auto* list = widget->findChild<QListWidget*>();
    if (list == nullptr) break;
    std::string items;
    for (int i = 0; i < list->count(); ++i) {
      if (!items.empty()) items += "|";
      items += list->item(i)->text().toStdString();
    }
    return "entrylist " + items;
  }
  return "entrylist -";
}

// "klinelines NAME LINE:valid:nonzero:last …": for each output line of the indicator NAME on the
// active K-line page, its bars with a value, those whose value is not 0 (±0.005) and the last
// value; "klinelines NAME -" when no pane shows it.
std::string ProbeKLineLines(const std::string& name) {
  const std::string head = "klinelines " + name;
  pages::CViewCutPage* page = ActivePage();
  auto* cut = page != nullptr ? dynamic_cast<charts::CCutTechAnalysis*>(page->GetMainObject()) : nullptr;
  if (cut == nullptr) return head + " -";
  for (const auto& area : cut->PaneAreas()) {
    for (std::int16_t i = 0;; ++i) {
      charts::CZQBase* member = area->GetObjectAt(i);
      if (member == nullptr) break;
      auto* pane = dynamic_cast<charts::CDrawTechKLine*>(member);
      const charts::CTechAnalysisObj* chart = pane != nullptr ? pane->MainChart() : nullptr;
      if (chart == nullptr || chart->Formula().name != name) continue;
      std::string line = head;
      for (int k = 0; k < chart->LineCount(); ++k) {
        const formula::FormulaLine* output = chart->GetLine(k);
        if (output == nullptr || output->GetValues() == nullptr) continue;
        int valid = 0;
        int nonzero = 0;
        double last = formula::InvalidValue;
        for (std::int32_t bar = 0; bar < chart->ValueLength() && bar < output->GetCount(); ++bar) {
          const double value = output->GetValues()[bar].GetValue();
          if (value == formula::InvalidValue) continue;
          ++valid;
          if (std::fabs(value) > 0.005) ++nonzero;
          last = value;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", last);
        line += " " + output->GetName() + ":" + std::to_string(valid) + ":" + std::to_string(nonzero) + ":" +
                (valid > 0 ? std::string(text) : std::string("-"));
      }
      return line;
    }
  }
  return head + " -";
}

}  // namespace startup
