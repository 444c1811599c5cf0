#pragma once
// The start-up probe's way into the main window's menus and the dialogs they open: a menu item
// chosen by its text, where typed keys go while a dialog has the focus, and what a dialog shows.

#include <QtCore/QString>

#include <string>

class QMenuBar;
class QWidget;

namespace startup {

// Opens the menus of a path such as "功能>股市计算器" (texts compared without "&", a trailing
// "(X)", the shortcut after a tab and a trailing "...") so that their items are decided as before
// the user sees them, and chooses the item once the probe has answered. "menu PATH", with
// " disabled" or " -" when the item is disabled or not there.
std::string ChooseMenuItem(QMenuBar& bar, const QString& path);

// The widget with the keyboard focus when it is in a window other than `main` (a dialog), else null.
QWidget* DialogFocus(const QWidget& main);

// "dialog TITLE focus:ID ID:TEXT|ID:TEXT…" of the shown window of that title: the control with the
// focus, then the text of each visible control with an id in the order they were made (a checked
// button's with "*", a password's as "*" for each character); "dialog TITLE -" when no such window
// is shown.
std::string DialogReport(const QString& title);
// Prints the report once the window is shown (a modal dialog shows when its loop first waits), or
// "dialog TITLE -" after ten seconds.
void ReportDialogWhenShown(const QString& title, void (*print)(const std::string& line), int tries = 500);

// "listrows TITLE N ROW|ROW…" of the first list in the shown window of that title, each row its
// column texts joined by ":"; "listrows TITLE -" when no such window with a list is shown.
std::string ListRowsReport(const QString& title);
// Prints the report once the window shows a row that holds `text` (any row when it is empty), or
// the report as it stands after ten seconds.
void ReportListRowsWhenShown(const QString& title, const QString& text, void (*print)(const std::string& line),
                             int tries = 500);

}  // namespace startup
