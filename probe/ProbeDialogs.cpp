// The probe's look at a dialog a menu item opened (the control with the focus and what each
// control shows), and at the windows, tool bars, focus and keyboard entry around it.

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "controls/ToolBarEx.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"
#include "controls/dialogs/PropertySheet.h"
#include "frame/CMainFrame.h"
#include "probe/ProbeReports.h"

namespace probe {

std::string DialogReport(const QString& title) {
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowTitle().trimmed() != title) continue;
    std::string texts;
    int focused = 0;
    // The window's own controls, then those of the property page it shows (a sheet's page).
    QList<QWidget*> shown = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (qobject_cast<const controls::CPropertyPage*>(child) != nullptr && child->isVisible()) {
        shown += child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      }
    }
    for (const QWidget* control : shown) {
      if (window->focusWidget() != nullptr && (control == window->focusWidget() || control->isAncestorOf(window->focusWidget()))) {
        focused = controls::ControlId(control);
      }
      const int id = controls::ControlId(control);
      if (id <= 0 || control->isHidden()) continue;
      std::string text = controls::ItemText(control);
      // A report is one line: the line breaks of a text become blanks.
      std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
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

namespace {

// The rows of the first visible list of the window of that title (with an id: the list of that
// control id), after the verb and the head words.
std::string ListRows(const std::string& head, const QString& title, int id) {
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowTitle().trimmed() != title) continue;
    const QTreeWidget* list = nullptr;
    for (const QTreeWidget* candidate : window->findChildren<QTreeWidget*>()) {
      if (candidate->isVisible() && (id == 0 || controls::ControlId(candidate) == id)) {
        list = candidate;
        break;
      }
    }
    if (list == nullptr && id != 0) {
      // A list box of that id (or the list inside a control of that id): its items' texts.
      for (const QListWidget* box : window->findChildren<QListWidget*>()) {
        const bool ofId = controls::ControlId(box) == id ||
                          (box->parentWidget() != nullptr && controls::ControlId(box->parentWidget()) == id);
        if (!box->isVisible() || !ofId) continue;
        std::string rows;
        for (int row = 0; row < box->count(); ++row) rows += (row == 0 ? " " : "|") + box->item(row)->text().toStdString();
        return head + " " + std::to_string(box->count()) + rows;
      }
    }
    if (list == nullptr) continue;
    std::string rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      QStringList columns;
      for (int column = 0; column < list->columnCount(); ++column) columns << list->topLevelItem(row)->text(column);
      rows += (row == 0 ? " " : "|") + columns.join(u':').toStdString();
    }
    return head + " " + std::to_string(list->topLevelItemCount()) + rows;
  }
  return head + " -";
}

}  // namespace

std::string ListRowsReport(const QString& title) { return ListRows("listrows " + title.toStdString(), title, 0); }

std::string ListRowsOfReport(int id, const QString& title) {
  return ListRows("listrowsof " + std::to_string(id) + " " + title.toStdString(), title, id);
}

// --- Windows, tool bars, the focus and the keyboard entry ---

std::string WindowsReport() {
  std::string titles;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible() || widget->windowTitle().isEmpty()) continue;
    titles += (titles.empty() ? "" : "|") + widget->windowTitle().toStdString();
  }
  return "windows " + (titles.empty() ? std::string("-") : titles);
}

std::string WindowReport(const QString& title) {
  bool shown = false;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    // A title may carry what the window shows after blanks ("资讯录入    账号:[...]").
    const QString shownTitle = widget->windowTitle().trimmed();
    shown = shown || (widget->isVisible() && (shownTitle == title || shownTitle.startsWith(title + u' ')));
  }
  return "window " + title.toStdString() + (shown ? " 1" : " 0");
}

std::string StatusReport(const CMainFrame& frame) { return "status " + frame.StatusText().toStdString(); }

std::string ToolBarsReport(const CMainFrame& frame) {
  std::string bars;
  for (const QToolBar* bar : frame.findChildren<QToolBar*>()) {
    if (bar->windowTitle().isEmpty()) continue;
    bars += (bars.empty() ? "" : " ") + bar->windowTitle().toStdString() + ":" + (bar->isVisible() ? "1" : "0");
  }
  // Bars docked at the frame's sides (the left tree bar).
  for (const QDockWidget* dock : frame.findChildren<QDockWidget*>()) {
    if (dock->windowTitle().isEmpty()) continue;
    bars += (bars.empty() ? "" : " ") + dock->windowTitle().toStdString() + ":" + (dock->isVisible() ? "1" : "0");
  }
  // The active page frame's own bar above its page.
  if (const childframe::CZQChildFrame* child = childframe::GetActiveChildFrame(); child != nullptr && child->ToolBar()) {
    const controls::CFrameToolBar* bar = child->ToolBar();
    bars += std::string(bars.empty() ? "" : " ") + "页面工具条:" +
            (bar->isVisible() ? std::to_string(bar->ResourceNumber()) : std::string("-"));
  }
  return "toolbars " + (bars.empty() ? std::string("-") : bars);
}

std::string PageToolsReport() {
  const childframe::CZQChildFrame* child = childframe::GetActiveChildFrame();
  const controls::CFrameToolBar* bar = child != nullptr ? child->ToolBar() : nullptr;
  if (bar == nullptr || !bar->isVisible()) return "pagetools -";
  std::string tools;
  for (QAction* action : bar->actions()) {
    const QWidget* button = bar->widgetForAction(action);
    if (action->isSeparator() || !action->isVisible() || !action->isEnabled() || button == nullptr || !button->isVisible()) continue;
    const QString text = !action->text().isEmpty() ? action->text() : action->toolTip();
    if (!text.isEmpty()) tools += (tools.empty() ? "" : "|") + text.toStdString();
  }
  return "pagetools " + (tools.empty() ? std::string("~") : tools);
}

std::string FocusReport() {
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "focus -";
  return std::string("focus ") + focus->metaObject()->className() + " " + focus->window()->windowTitle().toStdString();
}

std::string EntryListReport() {
  const QListWidget* list = nullptr;
  for (const QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() == QStringLiteral("KeyboardEntryBox") && widget->isVisible()) list = widget->findChild<QListWidget*>();
  }
  if (list == nullptr) return "entrylist -";
  QStringList rows;
  for (int row = 0; row < list->count(); ++row) {
    rows.push_back(list->item(row)->text());
    if (row == list->currentRow()) rows.back() += u'*';
  }
  return "entrylist " + rows.join(u'|').toStdString();
}

QList<QTabBar*> DialogTabStrips(const QString& title) {
  QList<QTabBar*> strips;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || (!title.isEmpty() && top->windowTitle() != title)) continue;
    for (QTabBar* strip : top->findChildren<QTabBar*>()) {
      if (strip->isVisible()) strips.append(strip);
    }
  }
  return strips;
}

std::string DialogTabsReport(const QString& title) {
  const QList<QTabBar*> strips = DialogTabStrips(title);
  if (strips.isEmpty()) return "dialogtabs " + title.toStdString() + " -";
  const QTabBar* strip = strips.front();
  std::string tabs;
  for (int i = 0; i < strip->count(); ++i) {
    tabs += (i == 0 ? "" : "|") + strip->tabText(i).toStdString() + (i == strip->currentIndex() ? "*" : "");
  }
  return "dialogtabs " + title.toStdString() + " " + tabs;
}

// --- The clipboard ---

std::string ClipboardReport() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return "clipboard -";
  const QImage image = clipboard->image();
  if (!image.isNull()) return "clipboard image " + std::to_string(image.width()) + " " + std::to_string(image.height());
  const QString text = clipboard->text();
  if (!text.isEmpty()) return "clipboard text " + std::to_string(text.size());
  return "clipboard -";
}

}  // namespace probe
