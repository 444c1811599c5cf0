#include "shell/StartupProbeDialogs.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTreeWidget>

#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"

namespace startup {
namespace {

QString PlainText(QString text) {
  text = text.section(u'\t', 0, 0);
  // "股市计算器(&C)..." and "预警设置...(&S)" alike.
  static const QRegularExpression kEnding(QStringLiteral("\\(&.\\)$|\\.\\.\\.$"));
  text.remove(kEnding);
  text.remove(kEnding);
  text.remove(u'&');
  return text.trimmed();
}

QAction* FindItem(const QList<QAction*>& actions, const QString& text) {
  for (QAction* action : actions) {
    if (!action->isSeparator() && PlainText(action->text()) == text) return action;
  }
  return nullptr;
}

}  // namespace

std::string ChooseMenuItem(QMenuBar& bar, const QString& path) {
  const std::string head = "menu " + path.toStdString();
  const QStringList names = path.split(u'>');
  QList<QAction*> actions = bar.actions();
  QAction* item = nullptr;
  for (const QString& name : names) {
    item = FindItem(actions, name);
    if (item == nullptr) return head + " -";
    if (QMenu* menu = item->menu()) {
      // The menu fills and decides its items as it pops up.
      Q_EMIT menu->aboutToShow();
      Q_EMIT menu->aboutToHide();
      actions = menu->actions();
    }
  }
  if (item == nullptr || item->menu() != nullptr) return head + " -";
  if (!item->isEnabled()) return head + " disabled";
  QTimer::singleShot(0, item, &QAction::trigger);
  return head;
}

QWidget* DialogFocus(const QWidget& main) {
  QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && focus->window() != &main ? focus : nullptr;
}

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

void ReportDialogWhenShown(const QString& title, void (*print)(const std::string& line), int tries) {
  const std::string report = DialogReport(title);
  if (!report.ends_with(" -") || tries <= 0) {
    print(report);
    return;
  }
  QTimer::singleShot(20, qApp, [title, print, tries] { ReportDialogWhenShown(title, print, tries - 1); });
}

std::string ListRowsReport(const QString& title) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible() || widget->windowTitle() != title) continue;
    const QTreeWidget* list = nullptr;
    for (const QTreeWidget* candidate : widget->findChildren<QTreeWidget*>()) {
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

void ReportListRowsWhenShown(const QString& title, const QString& text, void (*print)(const std::string& line),
                             int tries) {
  const std::string report = ListRowsReport(title);
  const bool ready = !report.ends_with(" -") && (text.isEmpty() ? !report.ends_with(" 0")
                                                                : QString::fromStdString(report).contains(text));
  if (ready || tries <= 0) {
    print(report);
    return;
  }
  QTimer::singleShot(20, qApp, [title, text, print, tries] { ReportListRowsWhenShown(title, text, print, tries - 1); });
}

}  // namespace startup
