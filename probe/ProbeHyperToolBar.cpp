// The HTML editor's tool bar as the probe sees it: where its items are and what it shows.
#include <QtCore/QPoint>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QWebEngineView>
#include <QtWidgets/QWidget>
#include <optional>
#include <string>

#include "controls/ColorPalette.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/CHyperToolBar.h"
#include "htmleditor/DomBridge.h"
#include "htmleditor/EditorTask.h"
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

// The overflow button a bar narrower than its items shows, or null.
QToolButton* HyperOverflowButton(htmleditor::CHyperToolBar* bar) {
  auto* button = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  return button != nullptr && button->isVisible() ? button : nullptr;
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
  // The ids of the buttons that found no room, each offered by the overflow button's menu.
  std::string overflow;
  if (QToolButton* more = HyperOverflowButton(bar); more != nullptr && more->menu() != nullptr) {
    for (QAction* action : more->menu()->actions()) {
      if (action->data().isValid()) overflow += (overflow.empty() ? "" : ",") + std::to_string(action->data().toInt());
    }
  }
  const QRect place = bar->geometry();
  const int room = bar->parentWidget() != nullptr ? bar->parentWidget()->width() : 0;
  const controls::CFODropColorPopupWnd* palette = bar->Palette();
  const int mode = bar->Editor() != nullptr ? bar->Editor()->GetEditMode() : 0;
  return "hyperbar mode:" + std::to_string(mode) + " palette:" + std::to_string(palette != nullptr && palette->isVisible()) +
         " pending:" + std::to_string(bar->PendingColourCommand()) + " pressed:" + (pressed.empty() ? "-" : pressed) +
         " enabled:" + (enabled.empty() ? "-" : enabled) +
         " size=" + (bar->FontSizeCombo() != nullptr ? bar->FontSizeCombo()->currentText().toStdString() : "") +
         " right:" + std::to_string(place.x() + place.width()) + "/" + std::to_string(room) +
         " overflow:" + (overflow.empty() ? "-" : overflow) +
         " answering:" + std::to_string(bar->Editor() != nullptr && bar->Editor()->IsPageAnswering()) +
         " task:" + std::to_string(htmleditor::EditorTaskPending()) +
         " held:" + std::to_string(htmleditor::DomBridge::HeldWaits()) + " | font=" + (bar->FontNameCombo() != nullptr ? bar->FontNameCombo()->currentText().toStdString() : "");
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
  // "hyperbutton more": the overflow button of a bar narrower than its items.
  if (words.value(2) == QStringLiteral("more")) {
    QToolButton* more = HyperOverflowButton(bar);
    if (more == nullptr) return std::nullopt;
    return more->mapToGlobal(more->rect().center());
  }
  // "hyperbutton ID": the middle of the bar's item of that id, while it is shown on the bar.
  const int id = words.value(2).toInt();
  if (auto* strip = bar->findChild<QToolBar*>(); strip != nullptr) {
    for (QAction* action : strip->actions()) {
      QWidget* shown = action->data().toInt() == id ? strip->widgetForAction(action) : nullptr;
      if (shown != nullptr && shown->isHidden()) return std::nullopt;
    }
  }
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
