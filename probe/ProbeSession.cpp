// The probe's look at what the user keeps and what each instrument shows: the page tabs of the
// page groups, the values of an indicator on the K-line page and the report column table.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/FormulaValue.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CTabAddButton.h"
#include "pages/CTabManagerWnd.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewQuote.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

// FNV-1a, the same in every run.
std::uint64_t Digest(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string PageTabsReport() {
  const pages::CTabManagerWnd* bar = pages::GetTabManagerWnd();
  if (bar == nullptr) return "pagetabs -";
  std::string tabs;
  for (int i = 0; i < bar->TabCount(); ++i) {
    if (!tabs.empty()) tabs += "|";
    tabs += bar->TabCaption(i) + ":" + (bar->IsTabEnabled(i) ? "1" : "0");
  }
  return "pagetabs " + tabs;
}

std::string PageTabSelectionReport() {
  const pages::CTabManagerWnd* bar = pages::GetTabManagerWnd();
  const grids::COrvCoolTab* strip = bar != nullptr ? bar->Strip() : nullptr;
  const grids::CCoolTabItem* item = strip != nullptr ? strip->GetCurSelItem() : nullptr;
  return "pagetabsel " + (item != nullptr ? item->text : std::string("-"));
}

std::optional<QPoint> PageTabPoint(const QStringList& words) {
  const pages::CTabManagerWnd* bar = pages::GetTabManagerWnd();
  grids::COrvCoolTab* strip = bar != nullptr ? bar->Strip() : nullptr;
  // While the bar's synchronisation is pending its tabs are about to change places (a closed
  // page's tab goes, the others move up): no point until they have.
  if (strip == nullptr || !strip->isVisible() || bar->SyncPending()) return std::nullopt;
  // The items keep the places of the last paint, which may have shown other captions at those
  // places: they are laid out for the present captions first.
  strip->Layout();
  const QString what = words.value(1);
  if (what == QStringLiteral("pagetabbutton")) {
    const grids::CTabAddButton* button = strip->FindButton(words.value(2).toInt());
    if (button == nullptr || !button->isVisible() || button->width() <= 0) return std::nullopt;
    return button->mapToGlobal(button->rect().center());
  }
  const std::string caption = words.mid(2).join(u' ').toStdString();
  for (int i = 0; i < strip->GetItemCount(); ++i) {
    const grids::CCoolTabItem* item = strip->GetItemPtr(i);
    if (item->text != caption) continue;
    // A tab that did not fit (or a close box not drawn) cannot be clicked; another tab of the
    // same caption further on may be.
    const QRect box = what == QStringLiteral("pagetabclose") ? item->closeRect : item->rect;
    if (box.isEmpty() || !strip->rect().contains(box.center())) continue;
    return strip->mapToGlobal(box.center());
  }
  return std::nullopt;
}

std::string PageStripReport() {
  const pages::CViewCutPage* page = ActivePage();
  const auto* strip = page != nullptr ? dynamic_cast<const grids::COrvCoolTab*>(page->TabStrip()) : nullptr;
  if (strip == nullptr || !strip->isVisible()) return "pagestrip -";
  std::string items;
  for (int i = 0; i < strip->GetFixedItemCount(); ++i) items += (items.empty() ? "" : "|") + strip->GetFixedItem(i)->text;
  for (int i = 0; i < strip->GetItemCount(); ++i) items += (items.empty() ? "" : "|") + strip->GetItemPtr(i)->text;
  return "pagestrip " + items;
}

// The strip of indicator tabs under the page's chart: the quote page's strip of the chart's kind
// when it shows one, else the page view's own.
namespace {
const grids::COrvCoolTab* IndicatorStripOf(const pages::CViewCutPage* page) {
  if (page == nullptr) return nullptr;
  if (const auto* quote = dynamic_cast<const pages::CViewQuote*>(page)) {
    const grids::COrvCoolTab* own = quote->StripOfKind(quote->GetCodeRecord()->kind);
    if (own != nullptr && own->isVisible()) return own;
  }
  return dynamic_cast<const grids::COrvCoolTab*>(page->TabStrip());
}
}  // namespace

std::string IndicatorTabsReport() {
  const pages::CViewCutPage* page = ActivePage();
  const grids::COrvCoolTab* strip = IndicatorStripOf(page);
  if (strip == nullptr || !strip->isVisible()) return "indicatortabs -";
  std::string buttons;
  for (int i = 0; i < strip->GetFixedItemCount(); ++i) buttons += (buttons.empty() ? "" : "|") + strip->GetFixedItem(i)->text;
  std::string items;
  for (int i = 0; i < strip->GetItemCount(); ++i) {
    std::string text = strip->GetItemPtr(i)->text;
    std::replace(text.begin(), text.end(), ' ', '_');
    items += (i == 0 ? "" : "|") + text + (i == strip->GetCurSel() ? "*" : "");
  }
  return "indicatortabs " + (buttons.empty() ? std::string("~") : buttons) + " " + (items.empty() ? std::string("~") : items);
}

std::optional<QPoint> IndicatorTabPoint(const QStringList& words) {
  const pages::CViewCutPage* page = ActivePage();
  const grids::COrvCoolTab* strip = IndicatorStripOf(page);
  if (strip == nullptr || !strip->isVisible()) return std::nullopt;
  const std::string caption = words.mid(2).join(u' ').toStdString();
  const bool button = words.value(1) == QStringLiteral("stripbutton");
  const int count = button ? strip->GetFixedItemCount() : strip->GetItemCount();
  for (int i = 0; i < count; ++i) {
    const grids::CCoolTabItem* item = button ? strip->GetFixedItem(i) : strip->GetItemPtr(i);
    if (item == nullptr || item->text != caption) continue;
    if (item->rect.isEmpty() || !strip->rect().contains(item->rect.center())) return std::nullopt;
    return strip->mapToGlobal(item->rect.center());
  }
  return std::nullopt;
}

std::string KLineLinesReport(const std::string& name) {
  const std::string head = "klinelines " + name;
  const pages::CViewCutPage* page = ActivePage();
  const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutTechAnalysis*>(page->GetMainObject()) : nullptr;
  if (cut == nullptr) return head + " -";
  for (const auto& area : cut->PaneAreas()) {
    for (std::int16_t i = 0;; ++i) {
      const charts::CZQBase* member = area->GetObjectAt(i);
      if (member == nullptr) break;
      const auto* pane = dynamic_cast<const charts::CDrawTechKLine*>(member);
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

std::string ColumnsReport(const QStringList& words) {
  if (words.size() == 2) {
    const grids::CColumnProperty* entry = grids::FindColumnProperty(static_cast<grids::FieldId>(words[1].toUInt()));
    return "columns " + words[1].toStdString() + " " + (entry != nullptr ? grids::FormatColPropertyLine(*entry) : "-");
  }
  std::size_t count = 0;
  std::string text;
  for (const grids::CColumnPropertyTable::Item& item : grids::GetColumnPropertyTable().Groups()) {
    for (grids::FieldId id : item.group->GetListedIds()) {
      text += item.name + "/" + std::to_string(id) + "=" + grids::FormatColPropertyLine(*item.group->Lookup(id)) + "\n";
      ++count;
    }
  }
  char digest[32];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Digest(text)));
  return "columns " + std::to_string(count) + " " + digest;
}

}  // namespace probe
