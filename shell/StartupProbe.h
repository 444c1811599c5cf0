#pragma once
// The start-up probe: with the command-line word "--probe" the running terminal reports on its
// standard output, a line each, what a test of the whole program checks, and takes a few commands
// on its standard input. It reads the program's own state and sends requests through the same
// road as a page; it changes nothing the program does.
//
// Lines it writes:
//   started <ms>            the first page is shown, <ms> after the program started
//   source <text>           the status bar's quote source, at start and on every change
//   box <text>              a message box was shown (it is answered with its default button)
// Commands and their answers:
//   source                  source <text>
//   rows <code> ...         sends a quote list's request for the instruments (their real-time
//                           rows, with their code list) from the page; a code may be given as
//                           <market type in hex>:<code>. When the rows arrive:
//                           rows <n> <code>:<hex of the row> ...
//   color <id>              color <id> <red> <green> <blue> of a colour item
//   pinyin <letters>        pinyin <letters> <code> <name> of the first instrument found, or -
//   formula <name>          formula <name> <number of its named lines and variables>, or -
//                           when no compiled indicator of that name is published
//   type <text>             types the characters on the page's view, as key presses; each
//                           keyboard entry that typing opens is reported as entry <character>,
//                           then typed <text>
//   savepage <path>         savepage 1 once the active page is saved to the page file, else
//                           savepage 0 <reason>
//   openpage <path>         openpage 1 once the page file opened in a page, else openpage 0 <reason>
//   pages                   pages <number of open page frames>
//   trend <code>            shows the intraday trend of the instrument on the page's view and,
//                           once its points are there and a push was taken (or after ten
//                           seconds), trend <code> <points> <pushes taken>; trend <code> - when
//                           it cannot be shown
//   kline <code>            shows the K-line page of the instrument on the page's view: kline <code>
//                           <bars> <first pane of each area, joined by ",">; kline <code> - when
//                           it cannot be shown
//   klinelive <code>        shows the K-line page of the instrument and, once bars came from the
//                           server and a pushed row was taken (or after ten seconds), klinelive
//                           <code> <bars> <block start> <rows taken>; klinelive <code> - when it
//                           cannot be shown
//   mulindex <code>         shows the multi-index cut of the instrument's market and, once every
//                           index has its points (or after ten seconds), mulindex <code> <indices>
//                           <indices with points>; mulindex <code> - when it cannot be shown
//   units                   units <number of analysis units that show content on the active page>
//   command <id>            sends the menu command to the active page frame: command <id> done
//                           (or command <id> - without a page frame)
//   pagecommand <id>        runs a page command of the 系统 menu (new, split, open, save page):
//                           pagecommand <id> done
//   state <id>              state <id> enabled <e> checked <c> radio <r> text <t> of the menu
//                           item, each 1, 0 or - when nothing decided it
//   window <title>          window <title> 1 while a window with that title is shown, else 0
//   panebutton <key>        on the K-line page shown: panebutton <key> <buttons of each area's first
//                           pane, joined by ","> <areas after a press on button <key> (11 add, 12
//                           delete, 13 alone/back) of the last area's first pane>; panebutton <key> -
//                           without a K-line page
//   trendind <code> <name>  shows the intraday trend of the instrument and, once its points are
//                           there, chooses the published indicator on its volume pane as the user
//                           does: trendind <code> <name> <the pane's indicator> <points calculated>
//                           <pixels of its lines drawn>; trendind <code> <name> - when it cannot
//   updatenotice            sends the active page frame "Compile Update Data" as the memo book
//                           does: updatenotice <views> <bars> <memo-marked> <ex-rights-marked>
//   exrightsedit <dividend> adds an ex-rights event on the K-line page's last day, as the ex-rights
//                           editor does, and sends the notice with it: exrightsedit <views>
//                           <marked before> <marked after> <first close before> <after>
//   quit                    closes the main frame (through its usual shutdown)

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <functional>
#include <optional>

#include <cstdint>
#include <memory>

#include "childframe/KeyboardWizard.h"
#include <string>

class CMainFrame;
class QSocketNotifier;

namespace views {
class CZQBaseView;
enum class MainCut;
}  // namespace views

namespace pages {
class CViewCutPage;
}

namespace startup {

// The page view of the active page frame (the chart half when a side pane is split off), or null.
pages::CViewCutPage* ActivePage();

// The page tabs, the keyboard entry's list and an indicator's values (StartupProbeSession.cpp).
std::string ProbePageTabs();
std::string ProbeEntryList();
std::string ProbeKLineLines(const std::string& name);

class CProbeRowsObject;

class CStartupProbe : public QObject {
 public:
  explicit CStartupProbe(CMainFrame& frame);
  ~CStartupProbe() override;

  void ReportStarted(std::int64_t milliseconds);
  // Prints one line and flushes it.
  static void Print(const std::string& line);

 private:
  void ReadCommands();
  void Run(const QString& command);
  // Shows the main cut of the kind for the instrument "type:code" in the active page's view; the
  // view, or null when the instrument, the view or the cut is not there.
  views::CZQBaseView* ShowCutOf(const QString& word, views::MainCut kind);
  // The line a report prints once the view shows what it waits for (or at the last try); none yet.
  using ReportPoll = std::function<std::optional<std::string>(views::CZQBaseView* view, bool last)>;
  void ReportWhen(views::CZQBaseView* view, ReportPoll poll);
  void ShowTrend(const QString& word);
  // Shows the K-line page of an instrument and reports its bars and panes.
  void ShowKLine(const QString& word);
  void WatchKLine(const QString& word);
  // "klinemarks CODE BARS MEMOS TICKS X Y": the K-line page of an instrument, its bars with memo
  // marks, whether its data source keeps a tick list and the screen point of the last marked bar's
  // memo strip (StartupProbeKLineMarks.cpp).
  void ShowKLineMarks(const QString& word);
  void RunKLineCommand(int command);
  // The K-line page's record in a page file and items dragged onto it: "klinepage" reports the
  // active page's K-line areas, "klinedrag NAME AREA" drags the formula over an area (the page
  // outlines it) and "klinedrop" lets it go there.
  void ReportKLinePage();
  void DragFormulaOverKLine(const QString& name, int area);
  void DropDraggedItem();
  void ShowMultiIndex(const QString& word);
  // Opens the star field as the menu does and reports its stars.
  void ShowStarField();
  // "rclick ITEMS": a right click in the middle of the active page and the menu it opens.
  std::string ProbeRightClick();
  // The K-line page's areas and the day its Enter last asked the trend of.
  std::string ProbeKLinePanes();
  // "klinebar X Y TITLE": where a bar's close of the K-line page lies on the screen and the tip
  // the mouse there shows.
  std::string ProbeKLineBar();
  // "klinetip TITLE": the tip the K-line page shows now.
  std::string ProbeKLineTip();

  // --- Right-hand panel (shell/StartupProbeRightPanel.cpp) ---
  // "rpanel TYPE:CODE [MODE]": the intraday page of the instrument, as the keyboard entry opens it,
  // with its right-hand side pane; a mode is chosen as the panel's menu command does. Reports the
  // panel once its tables are filled.
  void ShowRightPanel(const QStringList& words);

  // --- Page links (shell/StartupProbePageLinks.cpp) ---
  // "pvlink": the active page's instrument, its next one and back again, whether it and every unit
  // of its frame show no chart, its linked page ("self" for the right-hand page) and the instrument
  // of that page's right-hand panels.
  void ShowPageLinks();

  // --- The moving-cost-distribution picture (shell/StartupProbeCostPane.cpp) ---
  // "costpane TYPE:CODE PERIOD [BACK]": the K-line page of the instrument in the period beside its
  // side pane with "成本分布" chosen and the cursor BACK bars before the last; reports "FED TEXT
  // ROWS DATE BARDATE": whether the page feeds the picture, whether it shows only the text that it
  // needs day bars, whether it holds a distribution, the date it was computed at and the cursor
  // bar's date.
  void ShowCostPane(const QStringList& words);

  // --- The K-line figure's pane buttons and the minute panes' indicators (StartupProbeFigure.cpp) ---
  // "panebutton KEY": the pane buttons of the K-line page shown, then a press on button KEY of
  // the last area's first pane.
  void PressPaneButton(int key);
  // "trendind CODE FORMULA": the intraday page of the instrument with the indicator chosen on its
  // volume pane once the day's points are there.
  void ShowTrendIndicator(const QString& word, const QString& name);

  // --- Pages opened from page files (shell/StartupProbePageFile.cpp) ---
  // "pageshows FRAME CHART CODE": the active page's frame kind (plain or split), the chart it shows
  // (kline, trend or -) and its instrument.
  std::string ProbePageShows();
  // "klineshares AREAS SHARE…": the area count of the active K-line page and each area's share of
  // the chart height in hundredths.
  std::string ProbeKLineShares();

  CMainFrame& m_frame;
  QSocketNotifier* m_input = nullptr;
  QByteArray m_pending;
  std::unique_ptr<CProbeRowsObject> m_rows;
  childframe::KeyboardEntryOpener m_entryOpener;  // the program's own, called after the report
};

}  // namespace startup
