// The probe's look at a dialog a menu item opened: the control with the focus and what each
// control shows.

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"
#include "probe/ProbeReports.h"

namespace probe {

std::string DialogReport(const QString& title) {
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowTitle() != title) continue;
    std::string texts;
    int focused = 0;
    for (const QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (window->focusWidget() != nullptr && (control == window->focusWidget() || control->isAncestorOf(window->focusWidget()))) {
        focused = controls::ControlId(control);
      }
      const int id = controls::ControlId(control);
      if (id <= 0 || control->isHidden()) continue;
      std::string text = controls::ItemText(control);
      // A password edit tells only how long its text is.
      if (const auto* edit = qobject_cast<const QLineEdit*>(control); edit != nullptr && edit->echoMode() != QLineEdit::Normal) {
        text = std::string(static_cast<std::size_t>(edit->text().size()), '*');
      }
      if (const auto* button = qobject_cast<const QAbstractButton*>(control); button != nullptr && button->isCheckable()) {
        text += button->isChecked() ? "*" : "";
      }
      texts += (texts.empty() ? "" : "|") + std::to_string(id) + ":" + text;
    }
    return "dialog " + title.toStdString() + " focus:" + std::to_string(focused) + " " + texts;
  }
  return "dialog " + title.toStdString() + " -";
}

std::string ListRowsReport(const QString& title) {
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowTitle() != title) continue;
    const QTreeWidget* list = nullptr;
    for (const QTreeWidget* candidate : window->findChildren<QTreeWidget*>()) {
      if (candidate->isVisible()) {
        list = candidate;
        break;
      }
    }
    if (list == nullptr) continue;
    std::string rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      QStringList columns;
      for (int column = 0; column < list->columnCount(); ++column) columns << list->topLevelItem(row)->text(column);
      rows += (row == 0 ? " " : "|") + columns.join(u':').toStdString();
    }
    return "listrows " + title.toStdString() + " " + std::to_string(list->topLevelItemCount()) + rows;
  }
  return "listrows " + title.toStdString() + " -";
}

}  // namespace probe
