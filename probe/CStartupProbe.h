#pragma once
// The start-up probe: with the command-line word "--probe" the running terminal reports on its
// standard output what a test of the whole program checks, and takes commands on its standard
// input. Its commands are the user's input only (keys, typed text, mouse clicks, drags and wheel
// turns, menu items chosen by their text, the answers of pop-up menus and file pickers) and
// reports of what the program shows; it calls no page, chart or command target itself.
//
// Commands run one after the other, each in its own turn of the event loop: an input command
// prints its line first and then gives the input, so that a window the input opens (a modal
// dialog) does not hold up the next command, which can close it.
//
// Lines it writes by itself:
//   started <ms>            the first page is shown, <ms> after the program started
//   source <text>           the status bar's quote source, at start and on every change
//   box <text>              a message box showed (it is answered with its default button)
//   popup <items>           a pop-up menu opened (items as menuitems gives them), then
//   chose <text>|-          the item the test picked for it, or none
//   entry <character>       typing opened the keyboard entry box
//   picker <title>          a file picker opened (answered with the path given by "file")
//
// Input (each prints its own line back, then acts):
//   type <text>             the characters, one key press each, to the window with the focus
//   key <key>               one key: Return, F5, ctrl+P, shift+F10, alt+Return, Slash, …
//   click left|right|double|middle <x> <y>    a click at a screen point
//   move <x> <y>            the mouse moved there
//   press <x> <y> / release <x> <y> / drag <x1> <y1> <x2> <y2> [steps]   the left button
//   wheel <x> <y> <delta>   a wheel turn over a screen point
//   menu <path>             the main window's menu item ("系统>打印预览"): "menu <path>" when it
//                           was chosen, "menu <path> disabled" or "menu <path> -" when not
//   pick <path>|-|+         the item the next pop-up menu is answered with (or none; "+": the
//                           menu opens on the screen and real keys or clicks choose)
//   file <path>|-           the answer of the next file picker (or a cancel)
//   box <answer>|+          the answer of the next message box (its number: 1 OK, 2 Cancel, 6 Yes,
//                           7 No; "+": the box opens on the screen and real keys or clicks answer);
//                           without it a box takes its default button
//
// Reports: source, color <id>, pinyin <letters>, formula <name>, page, pageview, pageshows, pages,
// units, unitroom, pvlink, trend, trendformulas, datawindow, shownday, kline, klinenav, klinepanes,
// klineshares, klinelive, klinemarks, klinetip, klinekind, klinebar, overlays, replay, studies, panebuttons, mulindex,
// starfield, rpanel, rtabs, costpane, quote, wheelstate, windows, window <title>, clipboard,
// dialogtabs <title>, status, toolbars, focus, pagetabs, lastfunction, menuitems <path>, menupaths,
// where <what> … (a screen point "where <what> X Y", or "-"), and await <report> [<text>] (the
// report once it shows what a test waits for, or after ten seconds; see ProbeAwait in the source).
//
// Timing, for the benchmarks of what a user waits for:
//   mark <report> [<text>] [; <report> [<text>] ...]   the probe's clock starts; after each paint
//                           of the active page from now on each report is read, until it shows
//                           what "await" would wait for
//   painted                 once each report has been so after a paint, one line each in their
//                           order: "painted <ms> <report line>", <ms> from the mark to the end of
//                           that paint; "painted - <line>" for a report not so after ten seconds

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "childframe/KeyboardWizard.h"

class CMainFrame;
class QSocketNotifier;
class QTimer;

namespace probe {

class CStartupProbe : public QObject {
 public:
  explicit CStartupProbe(CMainFrame& frame);
  ~CStartupProbe() override;

  void ReportStarted(std::int64_t milliseconds);
  // Prints one line and flushes it.
  static void Print(const std::string& line);

 private:
  void ReadCommands();
  // Runs the next waiting command in its own turn of the event loop.
  void RunNext();
  void ScheduleNext();
  void Run(const QString& command);
  bool RunInput(const QStringList& words, const QString& command);
  bool RunReport(const QStringList& words);
  // Gives the first key of `keys` and the rest in the next turns of the event loop.
  void TypeNext(QString keys);
  void ChooseMenu(const QStringList& path, const QString& command);
  // Reports `verb` once `ready` holds for its line, or after ten seconds.
  void Await(const QStringList& words);
  // "mark" and "painted".
  void Mark(const QStringList& words);
  void AwaitPainted();
  // Watches the paints of the active page after a mark.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Reads the marked report after a paint of the active page; keeps the time once it is ready.
  void CheckPainted();
  void PrintPainted();
  std::string ReportOf(const QStringList& words);

  CMainFrame& m_frame;
  QSocketNotifier* m_input = nullptr;
  QByteArray m_pending;
  std::deque<QString> m_commands;
  bool m_scheduled = false;
  bool m_typing = false;     // typed keys are still being given
  bool m_awaiting = false;   // a report is waited for
  QStringList m_pick;        // the answer of the next pop-up menu
  bool m_pickSet = false;
  bool m_pickOnScreen = false;  // "pick +": the next pop-up menu opens on the screen
  std::string m_popupFit;       // "popupfit": the fit of the last pop-up menu answered
  int m_boxAnswer = 0;       // "box <answer>": the next message box's answer (0: its default)
  bool m_boxOnScreen = false;  // "box +": the next message box opens on the screen
  bool m_boxChecked = false;   // "box N checked": the next message box's check box ticked
  QString m_file;            // the answer of the next file picker
  bool m_fileSet = false;
  childframe::KeyboardEntryOpener m_entryOpener;  // the program's own, called after the report
  // "mark": its clock and the reports waited for, each with the text it waits for, and the
  // milliseconds and the report line once a paint showed it ready (-1 until then); whether a read
  // after a paint is due; the timer of a "painted" that waits for them.
  struct PaintMark {
    QStringList report;
    QString text;
    double milliseconds = -1;
    std::string line;
  };
  QElapsedTimer m_mark;
  std::vector<PaintMark> m_marks;
  bool m_paintCheckDue = false;
  QTimer* m_paintedWait = nullptr;
};

}  // namespace probe
