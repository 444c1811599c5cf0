// The HTML editor's tool bar as the probe sees it: where its items are and what it shows.
#include <QtCore/QPoint>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QWebEngineView>
#include <QtWidgets/QWidget>
#include <optional>
#include <string>

#include "controls/ColorPalette.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/CHyperToolBar.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

// The visible editor tool bar, or null.
htmleditor::CHyperToolBar* ShownHyperToolBar() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (htmleditor::CHyperToolBar* bar : top->findChildren<htmleditor::CHyperToolBar*>()) {
      if (bar->isVisible() && bar->IsBuilt()) return bar;
    }
  }
  return nullptr;
}

}  // namespace

std::string HyperToolBarReport() {
  htmleditor::CHyperToolBar* bar = ShownHyperToolBar();
  if (bar == nullptr) return "hyperbar -";
  std::string pressed;
  std::string enabled;
  for (int id = htmleditor::kFirstHyperBarId + 2; id <= htmleditor::kLastHyperBarId; ++id) {
    if (bar->IsButtonPressed(id)) pressed += (pressed.empty() ? "" : ",") + std::to_string(id);
    if (bar->IsButtonEnabled(id)) enabled += (enabled.empty() ? "" : ",") + std::to_string(id);
  }
  const controls::CFODropColorPopupWnd* palette = bar->Palette();
  const int mode = bar->Editor() != nullptr ? bar->Editor()->GetEditMode() : 0;
  return "hyperbar mode:" + std::to_string(mode) + " palette:" + std::to_string(palette != nullptr && palette->isVisible()) +
         " pending:" + std::to_string(bar->PendingColourCommand()) + " pressed:" + (pressed.empty() ? "-" : pressed) +
         " enabled:" + (enabled.empty() ? "-" : enabled) +
         " size=" + (bar->FontSizeCombo() != nullptr ? bar->FontSizeCombo()->currentText().toStdString() : "") +
         " | font=" + (bar->FontNameCombo() != nullptr ? bar->FontNameCombo()->currentText().toStdString() : "");
}

std::optional<QPoint> HyperToolBarPoint(const QStringList& words) {
  htmleditor::CHyperToolBar* bar = ShownHyperToolBar();
  if (bar == nullptr) return std::nullopt;
  if (words.value(1) == QStringLiteral("hypereditor")) {
    // A point a little inside the editor's top-left corner (the first cell of a table put first).
    const htmleditor::CHtmlEditor* editor = bar->Editor();
    const QWidget* view = editor != nullptr ? editor->View() : nullptr;
    if (view == nullptr || !view->isVisible()) return std::nullopt;
    return view->mapToGlobal(QPoint(words.value(2, QStringLiteral("24")).toInt(), words.value(3, QStringLiteral("14")).toInt()));
  }
  // "hyperbutton ID": the middle of the bar's item of that id.
  const int id = words.value(2).toInt();
  for (const htmleditor::HyperBarItem& item : bar->Items()) {
    if (item.id == id) {
      const QRect rect = bar->GetItemRect(item.index);
      if (rect.isEmpty()) return std::nullopt;
      return bar->mapToGlobal(rect.center());
    }
  }
  return std::nullopt;
}

}  // namespace probe
