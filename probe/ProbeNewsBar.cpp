// The probe's report of the news bar and the points of its items.
#include <optional>
#include <string>

#include <QtCore/QPoint>
#include <QtWidgets/QPushButton>

#include "info/newsbar/CDynNewsBar.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

newsbar::CDynNewsBar* ProbedNewsBar() {
  const auto& bars = newsbar::GetNewsBarShared().bars;
  return bars.empty() ? nullptr : bars.front();
}

}  // namespace

std::string NewsBarReport() {
  newsbar::CDynNewsBar* bar = ProbedNewsBar();
  if (bar == nullptr) return "newsbar -";
  const newsbar::NewsBarShared& shared = newsbar::GetNewsBarShared();
  const newsbar::NewsBarProfile& profile = shared.profile;
  // Stock items whose price has come (no longer the " -" a rebuilt item starts with).
  int quoted = 0;
  for (const auto& item : bar->Items()) {
    const auto price = item->columns.find(10049);
    if (price != item->columns.end() && price->second != " -") ++quoted;
  }
  std::string line = "newsbar shown:" + std::string(bar->isVisible() ? "1" : "0") +
                     " floating:" + (profile.Has(newsbar::display_flag::kFloating) ? "1" : "0") +
                     " multi:" + (profile.IsMultiLine() ? "1" : "0") + " items:" + std::to_string(bar->Items().size()) +
                     " notices:" + std::to_string(bar->Notices().size()) + " length:" +
                     std::to_string(bar->StripLength()) + " offset:" + std::to_string(bar->Offset()) +
                     " direction:" + std::to_string(profile.direction) + " sector:" + profile.SectorName() + " quoted:" + std::to_string(quoted);
  for (const auto& item : bar->Items()) {
    line += " | " + item->text;
    if (!item->IsStockItem()) continue;
    for (newsbar::FieldId id : shared.columns) {
      if (id == 10047) continue;  // the name stands first
      const auto found = item->columns.find(id);
      if (found != item->columns.end()) line += " " + found->second;
    }
  }
  return line;
}

std::optional<QPoint> NewsBarItemPoint(int index) {
  newsbar::CDynNewsBar* bar = ProbedNewsBar();
  if (bar == nullptr || !bar->isVisible()) return std::nullopt;
  if (index < 0) {
    const auto* button = bar->findChild<QPushButton*>();
    if (button == nullptr || !button->isVisible()) return std::nullopt;
    return button->mapToGlobal(button->rect().center());
  }
  const newsbar::NewsBarItem* item = bar->GetItem(index);
  if (item == nullptr) return std::nullopt;
  const QRect area = bar->ScrollArea();
  const bool vertical = newsbar::GetNewsBarShared().profile.IsMultiLine();
  // Where the strip shows the item now (first copy, else the copy after the strip's end).
  for (const int shift : {-bar->Offset(), bar->StripLength() - bar->Offset()}) {
    QRect shown = item->rect.translated(vertical ? QPoint(0, shift) : QPoint(shift, bar->CentringOffset()));
    shown.translate(area.topLeft());
    shown = shown.intersected(area);
    if (shown.width() > 8 && shown.height() > 2) return bar->mapToGlobal(shown.center());
  }
  return std::nullopt;
}

}  // namespace probe
