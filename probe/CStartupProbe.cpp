#include "probe/CStartupProbe.h"

#include <QtCore/QSocketNotifier>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolTip>
#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <unistd.h>

#include "views/CZQView.h"
#include "formula/compiler/CExpression.h"
#include "foundation/CStockRecord.h"
#include "marketdata/StockLookup.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "probe/ProbeInput.h"
#include "probe/ProbeLists.h"
#include "probe/ProbeMenus.h"
#include "pages/CViewCutPage.h"
#include "probe/ProbeReports.h"
#include "probe/ProbeReportList.h"
#include "settings/CColorItem.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"
#include "frame/CAnimatedPictureCtrl.h"
#include "frame/CMainFrame.h"
#include "frame/CMainStatusWnd.h"

namespace probe {
namespace {

constexpr int kAwaitTries = 200;
constexpr int kAwaitIntervalMs = 50;

// The numbers of a report line after its verb (words that are not numbers give 0).
std::vector<long> Numbers(const std::string& line) {
  std::vector<long> numbers;
  const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
  for (qsizetype i = 1; i < words.size(); ++i) numbers.push_back(words[i].toLong());
  return numbers;
}

// Notes an await that ran its whole time in the file TERMINAL_WAIT_LOG names, when set: a test
// that meant to wait for a line loses that time.
void NoteAwaitOver(const std::string& what) {
  const char* log = std::getenv("TERMINAL_WAIT_LOG");
  if (log == nullptr || *log == 0) return;
  if (std::FILE* file = std::fopen(log, "a")) {
    std::fprintf(file, "probe: %s\n", what.c_str());
    std::fclose(file);
  }
}

// When a report shows what a test waits for. The text after the verb of "await", when given,
// must be part of the line.
// `args` counts the report's own words after its verb (a window title may hold blanks).
bool Ready(const QString& verb, const std::string& line, const QString& text, qsizetype args) {
  if (line.size() <= static_cast<std::size_t>(verb.size()) + 1) return false;
  // A line ending in "-" has nothing yet; a page's line ends in its chart's instrument, "-" on a
  // page without a chart, and a test that awaits "-" itself waits for nothing to be shown.
  if (line.find(" -") == line.size() - 2 && verb != QStringLiteral("page") && text != QStringLiteral("-")) return false;
  // "!text": until the text is no longer part of the line.
  if (text.startsWith(u'!')) return !QString::fromStdString(line).contains(text.mid(1));
  // "=text": the text is part of the line, and the report is ready as below.
  if (!text.isEmpty() && !QString::fromStdString(line).contains(text)) return false;
  const std::vector<long> n = Numbers(line);
  if (verb == QStringLiteral("pvlink")) {
    // The right-hand panels show the chart's instrument.
    const QStringList words = QString::fromStdString(line).split(u' ');
    return words.size() >= 10 && words[1] == words[9];
  }
  // Points and a push; a past day gets no pushes, its points are enough, and so are they with a
  // text the line must hold (the instrument of a chart that takes no pushes, as a Hong Kong one).
  if (verb == QStringLiteral("trend")) {
    return n.size() >= 3 && n[1] > 0 && (n[2] > 0 || (n.size() >= 6 && n[5] > 0) || !text.isEmpty());
  }
  if (verb == QStringLiteral("klinelive")) return n.size() >= 3 && n[1] > 0 && n[2] > 0;   // server bars and a row
  if (verb == QStringLiteral("kline")) return n.size() >= 2 && n[1] > 0;                   // bars
  if (verb == QStringLiteral("floatbox")) return n.size() >= 2 && n[1] == 1;               // shown
  if (verb == QStringLiteral("indextrend")) return n.size() >= 2 && n[1] > 0;              // points
  if (verb == QStringLiteral("rpanel")) return n.size() >= 7 && n[4] > 0 && n[6] > 0;      // values, chart filled
  if (verb == QStringLiteral("panelfit")) return n.size() >= 2 && n[1] > 0;                // rows in the tick list
  if (verb == QStringLiteral("starfield")) return !n.empty() && n[0] > 0;
  // The calculator's run has ended over a list of rows.
  if (verb == QStringLiteral("indicatorcolumns")) return n.size() >= 2 && n[0] == 0 && n[1] > 0;
  if (verb == QStringLiteral("mulindex")) return n.size() >= 2 && n[0] == n[1];
  // The home view past its start-up with its panes filled: no table without rows or prices, no
  // chart without an instrument, the member's chart with its points.
  if (verb == QStringLiteral("homeview")) {
    return line.rfind("homeview 3 ", 0) == 0 && line.find("=0/") == std::string::npos &&
           line.find("/0/") == std::string::npos && line.find("=-") == std::string::npos && !line.ends_with("/0");
  }
  if (verb == QStringLiteral("costpane")) return !n.empty() && n[0] > 0;
  if (verb == QStringLiteral("pricechart")) return n.size() >= 2 && n[1] > 0;              // booked entries
  if (verb == QStringLiteral("lvl2info")) return n.size() >= 3 && (n[1] > 0 || n[2] > 0);  // Level-2 totals
  if (verb == QStringLiteral("lvl2book")) return n.size() >= 2 && n[1] > 0;                // a deep level
  if (verb == QStringLiteral("finance")) return line.find(" records=0 ") == std::string::npos;   // reports kept
  if (verb == QStringLiteral("listrows")) return static_cast<qsizetype>(n.size()) > args && n[args] > 0;  // a row in the list
  if (verb == QStringLiteral("alarmlist")) return n.size() >= 2 && n[1] > 0;               // a row in the panel
  if (verb == QStringLiteral("listrowsof")) return n.size() >= 3 && n[2] > 0;              // a row in that list
  if (verb == QStringLiteral("quotelist")) return n.size() >= 3 && n[1] > 0;               // listed rows
  if (verb == QStringLiteral("detailtable")) return n.size() >= 2 && n[1] > 0;               // records
  if (verb == QStringLiteral("indexmembers")) return line.find('=') != std::string::npos;      // a member row
  if (verb == QStringLiteral("analysisreport")) {
    // An idle report with result rows.
    const QStringList words = QString::fromStdString(line).split(u' ');
    return words.size() >= 4 && words[2] == QStringLiteral("idle") && words[3].toInt() > 0;
  }
  if (verb == QStringLiteral("selresult")) {
    // The selection's result table idle with result rows.
    const QStringList words = QString::fromStdString(line).split(u' ');
    return words.size() >= 4 && words[2] == QStringLiteral("idle") && words[3].toInt() > 0;
  }
  // Shown, unless the test awaits what the line must hold (a window closed: "=0").
  if (verb == QStringLiteral("window")) return !text.isEmpty() || (line.size() >= 2 && line.compare(line.size() - 2, 2, " 1") == 0);
  return true;
}

}  // namespace

CStartupProbe::CStartupProbe(CMainFrame& frame) : m_frame(frame) {
  m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
  connect(m_input, &QSocketNotifier::activated, this, [this] { ReadCommands(); });
  m_frame.SetSourceTextListener([](const QString& text) { Print("source " + text.toStdString()); });
  platform::SetMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) -> platform::MessageBoxReply {
    Print("box " + request.text);
    if (m_boxOnScreen) {
      // The box itself, answered by the keys or clicks given to it (the picture steps).
      m_boxOnScreen = false;
      platform::MessageBoxAnswerer self = platform::SetMessageBoxAnswerer({});
      const platform::MessageBoxReply reply = platform::ShowMessageBox(nullptr, request);
      platform::SetMessageBoxAnswerer(std::move(self));
      return reply;
    }
    const int answer = std::exchange(m_boxAnswer, 0);
    // "box N checked": the box's 下次不再提示! (or 询问) ticked as well, where it has one.
    const bool checked = std::exchange(m_boxChecked, false) && !request.checkText.empty();
    return answer != 0 ? platform::MessageBoxReply(static_cast<platform::MessageBoxAnswer>(answer), checked)
                       : platform::MessageBoxReply(platform::DefaultAnswer(request.style), checked);
  });
  platform::SetPopupMenuAnswerer([this](const QMenu& menu, QPoint at) -> std::uint32_t {
    Print("popup " + MenuItemTexts(menu, true));
    m_popupFit = PopupFitText(const_cast<QMenu&>(menu));
    if (m_pickOnScreen) {
      // The menu opens on the screen, and the keys or clicks given to it choose (the picture steps).
      m_pickOnScreen = false;
      const QAction* taken = const_cast<QMenu&>(menu).exec(at);
      const bool item = taken != nullptr && !taken->isSeparator() && taken->menu() == nullptr && taken->isEnabled();
      Print("chose " + (item ? taken->text().toStdString() : std::string("-")));
      return item ? platform::CommandIdOf(taken) : 0;
    }
    std::uint32_t chosen = 0;
    if (m_pickSet) chosen = PopupChoice(menu, m_pick);
    Print("chose " + (chosen != 0 ? m_pick.join(u'>').toStdString() : std::string("-")));
    m_pickSet = false;
    return chosen;
  });
  platform::SetFilePickAnswerer([this](const platform::FilePickRequest& request) {
    Print("picker " + request.title);
    platform::FilePickReply reply;
    if (m_fileSet && !m_file.isEmpty()) {
      reply.accepted = true;
      reply.paths.push_back(m_file.toStdString());
    }
    m_fileSet = false;
    return reply;
  });
  m_entryOpener = childframe::InstallKeyboardEntryOpener([this](platform::Window* window, char seed) {
    Print(std::string("entry ") + seed);
    return m_entryOpener ? m_entryOpener(window, seed) : platform::WindowHandle{0};
  });
}

CStartupProbe::~CStartupProbe() {
  childframe::InstallKeyboardEntryOpener(std::move(m_entryOpener));
  platform::SetFilePickAnswerer({});
  platform::SetPopupMenuAnswerer({});
  platform::SetMessageBoxAnswerer({});
  m_frame.SetSourceTextListener({});
}

void CStartupProbe::Print(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void CStartupProbe::ReportStarted(std::int64_t milliseconds) {
  Print("started " + std::to_string(milliseconds));
  Print("source " + m_frame.SourceText().toStdString());
}

void CStartupProbe::ReadCommands() {
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    // The test is gone: stop listening (the program runs on until it is closed).
    m_input->setEnabled(false);
    return;
  }
  m_pending.append(buffer, static_cast<qsizetype>(n));
  qsizetype end = 0;
  while ((end = m_pending.indexOf('\n')) >= 0) {
    const QString command = QString::fromUtf8(m_pending.left(end)).trimmed();
    m_pending.remove(0, end + 1);
    if (!command.isEmpty()) m_commands.push_back(command);
  }
  if (!m_scheduled && !m_commands.empty()) {
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] { RunNext(); });
  }
}

void CStartupProbe::RunNext() {
  m_scheduled = false;
  // Typed keys go first, and a report waited for: the commands after them wait until then.
  if (m_typing || m_awaiting || m_commands.empty()) return;
  const QString command = m_commands.front();
  m_commands.pop_front();
  // The next command gets its own turn, also while this one runs a window of its own.
  if (!m_commands.empty()) {
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] { RunNext(); });
  }
  Run(command);
}

void CStartupProbe::Run(const QString& command) {
  const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
  if (RunInput(words, command)) return;
  if (words.front() == QStringLiteral("await")) {
    Await(words);
    return;
  }
  if (words.front() == QStringLiteral("mark") && words.size() >= 2) {
    Mark(words);
    return;
  }
  if (words.front() == QStringLiteral("painted") && words.size() == 1) {
    AwaitPainted();
    return;
  }
  // A dialog is reported once it shows (a modal one shows when its loop first waits).
  if (words.front() == QStringLiteral("dialog") && words.size() >= 2) {
    Await(QStringList{QStringLiteral("await")} + words);
    return;
  }
  if (RunReport(words)) return;
  Print("unknown " + command.toStdString());
}

bool CStartupProbe::RunInput(const QStringList& words, const QString& command) {
  const QString& verb = words.front();
  const std::string line = command.toStdString();
  const auto point = [&words](int at) { return QPoint(words.value(at).toInt(), words.value(at + 1).toInt()); };
  if (verb == QStringLiteral("type") && words.size() >= 2) {
    const QString text = command.section(u' ', 1);
    Print("typed " + text.toStdString());
    // Each key in its own turn of the event loop, as a fast typist gives them.
    m_typing = true;
    TypeNext(text);
    return true;
  }
  if (verb == QStringLiteral("key") && words.size() == 2) {
    const std::optional<KeySpec> key = ParseKey(words[1]);
    Print(line + (key ? "" : " -"));
    if (key) PressKey(*key);
    return true;
  }
  if (verb == QStringLiteral("click") && words.size() == 4) {
    const QString& how = words[1];
    const MouseButton button = how == QStringLiteral("right")    ? MouseButton::kRight
                               : how == QStringLiteral("middle") ? MouseButton::kMiddle
                                                                 : MouseButton::kLeft;
    Print(line);
    Click(point(2), button, how == QStringLiteral("double"));
    return true;
  }
  if (verb == QStringLiteral("move") && words.size() == 3) {
    Print(line);
    MoveMouse(point(1));
    return true;
  }
  if (verb == QStringLiteral("press") && words.size() == 3) {
    Print(line);
    PressMouse(point(1), MouseButton::kLeft);
    return true;
  }
  if (verb == QStringLiteral("release") && words.size() == 3) {
    Print(line);
    ReleaseMouse(point(1), MouseButton::kLeft);
    return true;
  }
  if (verb == QStringLiteral("drag") && (words.size() == 5 || words.size() == 6)) {
    Print(line);
    Drag(point(1), point(3), words.size() == 6 ? words[5].toInt() : 8);
    return true;
  }
  if (verb == QStringLiteral("wheel") && words.size() == 4) {
    Print(line);
    Wheel(point(1), words[3].toInt());
    return true;
  }
  if (verb == QStringLiteral("menu") && words.size() >= 2) {
    ChooseMenu(command.section(u' ', 1).split(u'>'), command);
    return true;
  }
  if (verb == QStringLiteral("pick") && words.size() >= 2) {
    const QString path = command.section(u' ', 1);
    m_pickOnScreen = path == QStringLiteral("+");
    m_pickSet = path != QStringLiteral("-") && !m_pickOnScreen;
    m_pick = m_pickSet ? path.split(u'>') : QStringList();
    Print(line);
    return true;
  }
  if (verb == QStringLiteral("box") && (words.size() == 2 || (words.size() == 3 && words[2] == QStringLiteral("checked")))) {
    m_boxOnScreen = words[1] == QStringLiteral("+");
    m_boxAnswer = m_boxOnScreen ? 0 : words[1].toInt();
    m_boxChecked = !m_boxOnScreen && words.size() == 3;
    Print(line);
    return true;
  }
  // "copyhtml HTML": the clipboard holds HTML, as another program leaves it after a copy.
  if (verb == QStringLiteral("copyhtml") && words.size() >= 2) {
    const QString html = command.section(u' ', 1);
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(QTextDocumentFragment::fromHtml(html).toPlainText());
    QGuiApplication::clipboard()->setMimeData(data);
    Print(line);
    return true;
  }
  if (verb == QStringLiteral("file") && words.size() >= 2) {
    const QString path = command.section(u' ', 1);
    m_fileSet = true;
    m_file = path == QStringLiteral("-") ? QString() : path;
    Print(line);
    return true;
  }
  return false;
}

void CStartupProbe::ScheduleNext() {
  if (m_scheduled || m_commands.empty()) return;
  m_scheduled = true;
  QTimer::singleShot(0, this, [this] { RunNext(); });
}

void CStartupProbe::TypeNext(QString keys) {
  if (keys.isEmpty()) {
    m_typing = false;
    ScheduleNext();
    return;
  }
  PressKey(KeyOfCharacter(keys.front()));
  QTimer::singleShot(0, this, [this, rest = keys.mid(1)] { TypeNext(rest); });
}

void CStartupProbe::ChooseMenu(const QStringList& path, const QString& command) {
  QMenu* menu = nullptr;
  QAction* item = FindMainMenuItem(*m_frame.menuBar(), path, &menu);
  const std::string head = command.toStdString();
  if (item == nullptr || item->menu() != nullptr) {
    Print(head + " -");
    return;
  }
  if (!item->isEnabled()) {
    Print(head + " disabled");
    if (menu != nullptr) Q_EMIT menu->aboutToHide();
    return;
  }
  Print(head);
  if (menu != nullptr) Q_EMIT menu->aboutToHide();
  item->trigger();
}

std::string CStartupProbe::ReportOf(const QStringList& words) {
  const QString& verb = words.front();
  static const std::map<QString, std::string (*)()> kReports = {
      {QStringLiteral("page"), &PageReport},
      {QStringLiteral("rankings"), &RankingsReport},
      {QStringLiteral("homeview"), &HomeViewReport},
      {QStringLiteral("gridpanes"), &GridPanesReport},
      {QStringLiteral("finance"), &FinanceReport},
      {QStringLiteral("syscolors"), &SysColorsReport},
      {QStringLiteral("pageview"), &PageViewReport},
      {QStringLiteral("pageshows"), &PageShowsReport},
      {QStringLiteral("pages"), &PagesReport},
      {QStringLiteral("units"), &UnitsReport},
      {QStringLiteral("fundflow"), &FundFlowReport},
      {QStringLiteral("smallpages"), &SmallPagesReport},
      {QStringLiteral("unitroom"), &UnitRoomReport},
      {QStringLiteral("unitcodes"), &UnitCodesReport},
      {QStringLiteral("pvlink"), &PageLinksReport},
      {QStringLiteral("trend"), &TrendReport},
      {QStringLiteral("trendformulas"), &TrendFormulasReport},
      {QStringLiteral("indextrend"), &IndexTrendReport},
      {QStringLiteral("datawindow"), &DataWindowReport},
      {QStringLiteral("shownday"), &ShownDayReport},
      {QStringLiteral("kline"), &KLineReport},
      {QStringLiteral("floatbox"), &FloatBoxReport},
      {QStringLiteral("floatboxrect"), &FloatBoxRectReport},
      {QStringLiteral("klinenav"), &KLineNavReport},
      {QStringLiteral("klinepanes"), &KLinePanesReport},
      {QStringLiteral("klineshares"), &KLineSharesReport},
      {QStringLiteral("klinelive"), &KLineLiveReport},
      {QStringLiteral("klinemarks"), &KLineMarksReport},
      {QStringLiteral("klinetip"), &KLineTipReport},
      {QStringLiteral("klinekind"), &KLineKindReport},
      {QStringLiteral("klinebar"), &KLineFirstBarReport},
      {QStringLiteral("overlays"), &KLineOverlaysReport},
      {QStringLiteral("replay"), &ReplayReport},
      {QStringLiteral("linecolours"), &LineColoursReport},
      {QStringLiteral("dropoutline"), &DropOutlineReport},
      {QStringLiteral("studies"), &StudiesReport},
      {QStringLiteral("orderlines"), &OrderLinesReport},
      {QStringLiteral("panelcells"), &PanelCellsReport},
      {QStringLiteral("panelfit"), &PanelFitReport},
      {QStringLiteral("indexpanel"), &IndexPanelReport},
      {QStringLiteral("indexmembers"), &IndexMembersReport},
      {QStringLiteral("modecells"), &ModeCellsReport},
      {QStringLiteral("panebuttons"), &PaneButtonsReport},
      {QStringLiteral("mulindex"), &MultiIndexReport},
      {QStringLiteral("starfield"), &StarFieldReport},
      {QStringLiteral("gann"), &GannReport},
      {QStringLiteral("ganntip"), &GannTipReport},
      {QStringLiteral("rpanel"), &RightPanelReport},
      {QStringLiteral("strayobjects"), &StrayObjectsReport},
      {QStringLiteral("pricechart"), &PriceChartReport},
      {QStringLiteral("cursorlabels"), &CursorLabelsReport},
      {QStringLiteral("rtabs"), &RightTabsReport},
      {QStringLiteral("topbuttons"), &TopButtonsReport},
      {QStringLiteral("sitetest"), &LoginSiteTestReport},
      {QStringLiteral("lvl2bars"), &Level2BarsReport},
      {QStringLiteral("orderflow"), &OrderFlowReport},
      {QStringLiteral("lvl2info"), &Level2InfoReport},
      {QStringLiteral("lvl2book"), &Level2BookReport},
      {QStringLiteral("quotetabs"), &QuoteTabsReport},
      {QStringLiteral("quotestrip"), &QuoteStripReport},
      {QStringLiteral("pagetools"), &PageToolsReport},
      {QStringLiteral("rightpictures"), &RightPicturesReport},
      {QStringLiteral("rgrid"), &RightGridReport},
      {QStringLiteral("alarmlist"), &AlarmListReport},
      {QStringLiteral("alarmfit"), &AlarmFitReport},
      {QStringLiteral("massdata"), &MassDataReport},
      {QStringLiteral("costpane"), &CostPaneReport},
      {QStringLiteral("quote"), &QuoteReport},
      {QStringLiteral("quotelist"), &QuoteListReport},
      {QStringLiteral("quoterows"), &QuoteRowsReport},
      {QStringLiteral("quoteorder"), &QuoteOrderReport},
      {QStringLiteral("quotepage"), &QuotePageReport},
      {QStringLiteral("quotetitles"), &QuoteTitlesReport},
      {QStringLiteral("titlefit"), &TitleFitReport},
      {QStringLiteral("indicatorcolumns"), &IndicatorColumnsReport},
      {QStringLiteral("detailtable"), &DetailTableReport},
      {QStringLiteral("analysisreport"), &AnalysisReportReport},
      {QStringLiteral("tablelines"), &TableLinesReport},
      {QStringLiteral("rankfocus"), &RankingFocusReport},
      {QStringLiteral("titlebar"), &TitleBarReport},
      {QStringLiteral("selresult"), &ScreeningResultReport},
      {QStringLiteral("wheelstate"), &WheelStateReport},
      {QStringLiteral("windows"), &WindowsReport},
      {QStringLiteral("printpreview"), &PrintPreviewReport},
      {QStringLiteral("pageimage"), &PageImageReport},
      {QStringLiteral("previewmatch"), &PreviewMatchReport},
      {QStringLiteral("focus"), &FocusReport},
      {QStringLiteral("entrylist"), &EntryListReport},
      {QStringLiteral("pagetabs"), &PageTabsReport},
      {QStringLiteral("pagetabsel"), &PageTabSelectionReport},
      {QStringLiteral("pagestrip"), &PageStripReport},
      {QStringLiteral("indicatortabs"), &IndicatorTabsReport},
      {QStringLiteral("lastfunction"), &LastFunctionReport},
      {QStringLiteral("menupage"), &MenuPageReport},
      {QStringLiteral("htmlview"), &HtmlViewReport},
      {QStringLiteral("infoview"), &InfoViewReport},
      {QStringLiteral("infotree"), &InfoTreeBarReport},
      {QStringLiteral("palette"), &FunctionPaletteReport},
      {QStringLiteral("floatwnd"), &FloatCommentaryReport},
      {QStringLiteral("infoindex"), &InfoIndexReport},
      {QStringLiteral("infobrowser"), &InfoBrowserReport},
      {QStringLiteral("infosend"), &InfoSendReport},
      {QStringLiteral("htmldlg"), &HtmlDialogReport},
      {QStringLiteral("infotreepanel"), &InfoTreePanelReport},
      {QStringLiteral("infomarks"), &InfoMarksReport},
      {QStringLiteral("newsbar"), &NewsBarReport},
      {QStringLiteral("statushtml"), &StatusHtmlReport},
      {QStringLiteral("righthtml"), &RightHtmlReport},
      {QStringLiteral("reporthtml"), &ReportHtmlReport},
      {QStringLiteral("htmlbar"), &HtmlBarReport},
      {QStringLiteral("toptitle"), &TopTitleReport},
      {QStringLiteral("htmltab"), &HtmlTabReport},
      {QStringLiteral("htmlpopup"), &HtmlPopupReport},
      {QStringLiteral("browser"), &BrowserReport},
      {QStringLiteral("newspanel"), &NewsPanelReport},
      {QStringLiteral("newsdetail"), &NewsDetailReport},
      {QStringLiteral("popupmsg"), &PopupMessageReport},
      {QStringLiteral("favhis"), &FavouritesWindowReport},
      {QStringLiteral("relation"), &RelationReport},
      {QStringLiteral("relationurl"), &RelationUrlReport},
      {QStringLiteral("infoprompt"), &InfoPromptReport},
      {QStringLiteral("notice"), &NoticeWindowReport},
      {QStringLiteral("downloadnotice"), &DownloadNoticeReport},
      {QStringLiteral("alarmpopup"), &AlarmPopupReport},
      {QStringLiteral("clipboard"), &ClipboardReport},
      {QStringLiteral("hyperbar"), &HyperToolBarReport},
  };
  if (const auto report = kReports.find(verb); report != kReports.end() && words.size() == 1) return report->second();
  if (verb == QStringLiteral("rankrows") && words.size() == 2) return RankingRowsReport(words[1].toInt());
  if (verb == QStringLiteral("source")) return "source " + m_frame.SourceText().toStdString();
  if (verb == QStringLiteral("status")) return StatusReport(m_frame);
  if (verb == QStringLiteral("charttip")) {
    // The chart tip on the screen: "charttip LINES FIRST-LINE", "charttip -" when none shows.
    const QString shown = QString::fromStdString(views::ShownChartTip());
    if (shown.isEmpty()) return "charttip -";
    const QStringList lines = shown.split(u'\n');
    return "charttip " + std::to_string(lines.size()) + " " + lines.front().toStdString();
  }
  if (verb == QStringLiteral("windowicon")) {
    // The colour in the middle of the main window's icon: "windowicon R G B", "-" without one.
    const QIcon icon = m_frame.windowIcon();
    if (icon.isNull()) return "windowicon -";
    const QColor middle = icon.pixmap(32, 32).toImage().pixelColor(16, 16);
    return "windowicon " + std::to_string(middle.red()) + " " + std::to_string(middle.green()) + " " +
           std::to_string(middle.blue());
  }
  if (verb == QStringLiteral("mainwindow")) {
    // How the main window stands: "hidden", "minimized" or "shown", and whether its quick-hide key
    // acts on the whole desktop ("everywhere") or only while the program has the focus ("focus").
    const char* state = !m_frame.isVisible() ? "hidden" : m_frame.isMinimized() ? "minimized" : "shown";
    return std::string("mainwindow ") + state + (m_frame.QuickHideActsEverywhere() ? " everywhere" : " focus");
  }
  if (verb == QStringLiteral("indexbar")) {
    // The index cells of the status bar: "indexbar TEXT|TEXT|…" ("" for a hidden cell), "-" without them.
    const frame::CMainStatusWnd* status = frame::CMainStatusWnd::Instance();
    if (status == nullptr) return "indexbar -";
    std::string cells;
    for (int cell = 0; cell < status->CellCount(); ++cell) cells += (cell == 0 ? "" : "|") + status->CellText(cell);
    return "indexbar " + cells + (status->IsStepping() ? " stepping" : " still");
  }
  if (verb == QStringLiteral("homepicture")) {
    // The status bar's picture: "homepicture WxH frames:N frame:I playing|still", "-" when none shows.
    const frame::CAnimatedPictureCtrl* picture = m_frame.HomePicture();
    if (picture == nullptr || picture->isHidden()) return "homepicture -";
    const QSize size = picture->GetPictureSize();
    return "homepicture " + std::to_string(size.width()) + "x" + std::to_string(size.height()) + " frames:" +
           std::to_string(picture->GetFrameCount()) + " frame:" + std::to_string(picture->CurrentFrame()) +
           (picture->IsPlaying() ? " playing" : " still");
  }
  if (std::string numbers = ChartNumbersReport(words); !numbers.empty()) return numbers;
  if (verb == QStringLiteral("toolbars")) return ToolBarsReport(m_frame);
  if (verb == QStringLiteral("htmlform") && words.size() >= 2) return HtmlFormReport(words.mid(1));
  if (verb == QStringLiteral("klinelines") && words.size() == 2) return KLineLinesReport(words[1].toStdString());
  if (verb == QStringLiteral("columns") && words.size() <= 2) return ColumnsReport(words);
  if (verb == QStringLiteral("window") && words.size() >= 2) return WindowReport(words.mid(1).join(u' '));
  // A title of several words (the memo book's "备忘录 [ 600000 浦发银行 ] ") is given word by word.
  if (verb == QStringLiteral("dialog") && words.size() >= 2) return DialogReport(words.mid(1).join(u' '));
  if (verb == QStringLiteral("textfit") && words.size() >= 2) return TextFitReport(words.mid(1).join(u' '));
  if (verb == QStringLiteral("textfit")) {
    // The window a user works in now: the modal dialog, else the active window.
    const QWidget* active = QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget() : QApplication::activeWindow();
    return active != nullptr ? TextFitReport(active->windowTitle().trimmed()) : std::string("textfit -");
  }
  if (verb == QStringLiteral("menufit") && words.size() == 1) return MenuFitReport(*m_frame.menuBar());
  if (verb == QStringLiteral("statusfit") && words.size() == 1) return StatusFitReport(m_frame);
  if (verb == QStringLiteral("popupfit") && words.size() == 1) return "popupfit " + (m_popupFit.empty() ? std::string("-") : m_popupFit);
  if (verb == QStringLiteral("listrows") && words.size() >= 2) return ListRowsReport(words.mid(1).join(u' '));
  // The report list (listkits) of a window: rows, columns, header and tip.
  if (verb == QStringLiteral("reportlist") && words.size() >= 2) return ReportListReport(words.mid(1).join(u' '));
  if (verb == QStringLiteral("rankcells") && words.size() >= 2) return RankCellsReport(words.mid(1).join(u' '));
  if (verb == QStringLiteral("treerows") && words.size() >= 2) return TreeRowsReport(words.mid(1).join(u' '));
  if (verb == QStringLiteral("klineat") && words.size() == 4) {
    return KLineAtReport(words[1].toStdString(), words[2].toStdString(), words[3].toUInt());
  }
  if (verb == QStringLiteral("listrowsof") && words.size() >= 3) {
    return ListRowsOfReport(words[1].toInt(), words.mid(2).join(u' '));
  }
  if (verb == QStringLiteral("dialogtabs") && words.size() >= 2) return DialogTabsReport(words.mid(1).join(u' '));
  if (verb == QStringLiteral("color") && words.size() == 2) {
    const settings::CColorItem* item = settings::GetSysConfig()->FindColorItem(words[1].toInt());
    if (item == nullptr) return "color " + words[1].toStdString() + " -";
    const settings::ColorRef colour = item->GetColor();
    return "color " + words[1].toStdString() + " " + std::to_string(settings::ColorRed(colour)) + " " +
           std::to_string(settings::ColorGreen(colour)) + " " + std::to_string(settings::ColorBlue(colour));
  }
  if (verb == QStringLiteral("pinyin") && words.size() == 2) {
    const foundation::CStockRecord* stock = marketdata::FindStockByText(
        words[1].toStdString(), 0, marketdata::kFindByAbbreviation | marketdata::kFindNoDefault, false);
    return "pinyin " + words[1].toStdString() + " " +
           (stock != nullptr ? stock->GetCodeText() + " " + stock->GetName() : std::string("-"));
  }
  if (verb == QStringLiteral("formula") && words.size() == 2) {
    const auto* formula = static_cast<const formula::CExpression*>(settings::FindFormula(words[1].toStdString(), 1));
    const formula::CFormulaNameMap* lines = formula != nullptr ? formula->GetVariables() : nullptr;
    return "formula " + words[1].toStdString() + " " +
           (formula != nullptr ? std::to_string(lines != nullptr ? lines->Ordered().size() : 0) : std::string("-"));
  }
  if (verb == QStringLiteral("menuitems") && words.size() >= 2) {
    const QString path = words.mid(1).join(u' ');
    QMenu* menu = OpenMainMenu(*m_frame.menuBar(), path.split(u'>'));
    if (menu == nullptr) return "menuitems " + path.toStdString() + " -";
    const std::string items = MenuItemTexts(*menu, false);
    Q_EMIT menu->aboutToHide();
    return "menuitems " + path.toStdString() + " " + items;
  }
  if (verb == QStringLiteral("state") && words.size() == 1) {
    // What a user can see change after a menu item: the windows, the page, its chart and its units, the bars, the
    // browser page, the window's state, the display scale and every item of the menus with its marks.
    const settings::CSysConfig* config = settings::GetSysConfig();
    // The shown table's column titles tell a re-laid-out report from an unchanged one.
    return "state " + WindowsReport() + " ; " + PageReport() + " ; " + PageViewReport() + " ; " + QuoteTitlesReport() +
           " ; " + ChartStateReport() + " ; " + UnitsReport() +
           " ; " + UnitRoomReport() + " ; " + ToolBarsReport(m_frame) + " ; " + StatusReport(m_frame) + " ; " +
           BrowserReport() +
           " ; statusbar " + (m_frame.statusBar()->isVisible() ? "1" : "0") + " ; pagetabbar " +
           (m_frame.findChild<QWidget*>(QStringLiteral("PageTabBar")) != nullptr &&
                    m_frame.findChild<QWidget*>(QStringLiteral("PageTabBar"))->isVisible()
                ? "1"
                : "0") +
           " ; screen " +
           (m_frame.isFullScreen() ? "full" : "window") + " ; zoom " +
           std::to_string(config != nullptr ? config->RawFontZoom() : 0.0f) + " ; " +
           MainMenuPaths(*m_frame.menuBar(), true).join(u'|').toStdString();
  }
  if (verb == QStringLiteral("menupaths") && words.size() == 1) {
    return "menupaths " + MainMenuPaths(*m_frame.menuBar()).join(u'|').toStdString();
  }
  if (verb == QStringLiteral("widgetat") && words.size() == 3) {
    // The widgets under a screen point, innermost first.
    std::string chain;
    for (const QWidget* widget = QApplication::widgetAt(QPoint(words[1].toInt(), words[2].toInt())); widget != nullptr;
         widget = widget->parentWidget()) {
      chain += (chain.empty() ? "" : "<") + std::string(widget->metaObject()->className());
    }
    return "widgetat " + words[1].toStdString() + " " + words[2].toStdString() + " " + (chain.empty() ? "-" : chain);
  }
  if (verb == QStringLiteral("pixel") && words.size() == 3) {
    // The colour a window shows at a screen point, as red, green and blue.
    const QPoint screen(words[1].toInt(), words[2].toInt());
    const std::string head = "pixel " + words[1].toStdString() + " " + words[2].toStdString();
    QWidget* widget = QApplication::widgetAt(screen);
    if (widget == nullptr) return head + " -";
    const QImage image = widget->grab(QRect(widget->mapFromGlobal(screen), QSize(1, 1))).toImage();
    if (image.isNull()) return head + " -";
    const QColor colour = image.pixelColor(0, 0);
    return head + " " + std::to_string(colour.red()) + " " + std::to_string(colour.green()) + " " +
           std::to_string(colour.blue());
  }
  if (verb == QStringLiteral("where") && words.size() >= 2) {
    const std::string head = "where " + words.mid(1).join(u' ').toStdString();
    const std::optional<QPoint> point = PointOf(words, m_frame);
    return point ? head + " " + std::to_string(point->x()) + " " + std::to_string(point->y()) : head + " -";
  }
  return {};
}

bool CStartupProbe::RunReport(const QStringList& words) {
  const std::string line = ReportOf(words);
  if (line.empty()) return false;
  Print(line);
  return true;
}

void CStartupProbe::Await(const QStringList& words) {
  // "await REPORT [ARGS] [=TEXT|!TEXT]": the report's words, then what its line must (not) hold,
  // which may hold blanks.
  QStringList report = words.mid(1);
  QString text;
  for (qsizetype i = 1; i < report.size(); ++i) {
    if (!report[i].startsWith(u'=') && !report[i].startsWith(u'!')) continue;
    text = report.mid(i).join(u' ');
    report = report.mid(0, i);
    if (text.startsWith(u'=')) text.remove(0, 1);
    break;
  }
  if (report.isEmpty() || ReportOf(report).empty()) {
    Print("unknown " + words.join(u' ').toStdString());
    return;
  }
  auto* timer = new QTimer(this);
  auto left = std::make_shared<int>(kAwaitTries);
  m_awaiting = true;
  connect(timer, &QTimer::timeout, this, [this, timer, left, report, text] {
    const std::string line = ReportOf(report);
    const bool ready = Ready(report.front(), line, text, report.size() - 1);
    if (!ready && --*left > 0) return;
    if (!ready) NoteAwaitOver("await " + report.join(u' ').toStdString() + (text.isEmpty() ? "" : " =" + text.toStdString()) + " gave up on: " + line);
    Print(line);
    timer->stop();
    timer->deleteLater();
    m_awaiting = false;
    ScheduleNext();
  });
  timer->start(kAwaitIntervalMs);
}

void CStartupProbe::Mark(const QStringList& words) {
  // "mark REPORT [ARGS] [=TEXT|!TEXT] [; REPORT ...]": each report as "await" takes it.
  std::vector<PaintMark> marks;
  QStringList report;
  const auto take = [this, &marks, &report] {
    PaintMark mark;
    if (report.size() >= 2 && (report.back().startsWith(u'=') || report.back().startsWith(u'!'))) {
      mark.text = report.takeLast();
      if (mark.text.startsWith(u'=')) mark.text.remove(0, 1);
    }
    mark.report = report;
    report.clear();
    if (mark.report.isEmpty() || ReportOf(mark.report).empty()) return false;
    marks.push_back(std::move(mark));
    return true;
  };
  for (qsizetype i = 1; i <= words.size(); ++i) {
    if (i < words.size() && words[i] != QStringLiteral(";")) {
      report.push_back(words[i]);
    } else if (!take()) {
      m_marks.clear();
      Print("unknown " + words.join(u' ').toStdString());
      return;
    }
  }
  m_marks = std::move(marks);
  // Every paint of the program's windows passes the application's filter.
  qApp->installEventFilter(this);
  Print(words.join(u' ').toStdString());
  m_mark.start();
}

bool CStartupProbe::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint || m_paintCheckDue || m_marks.empty()) return false;
  const QWidget* page = ActivePage();
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (page == nullptr || widget == nullptr || (widget != page && !page->isAncestorOf(widget))) return false;
  // The paint runs now, with the rest of the window's repaint: the reports are read after it.
  m_paintCheckDue = true;
  QTimer::singleShot(0, this, [this] { CheckPainted(); });
  return false;
}

void CStartupProbe::CheckPainted() {
  m_paintCheckDue = false;
  bool waiting = false;
  for (PaintMark& mark : m_marks) {
    if (mark.milliseconds >= 0) continue;
    const std::string line = ReportOf(mark.report);
    if (Ready(mark.report.front(), line, mark.text, mark.report.size() - 1)) {
      mark.milliseconds = static_cast<double>(m_mark.nsecsElapsed()) / 1e6;
      mark.line = line;
    } else {
      waiting = true;
    }
  }
  if (waiting) return;
  qApp->removeEventFilter(this);
  if (m_paintedWait != nullptr) PrintPainted();
}

void CStartupProbe::AwaitPainted() {
  const bool waiting = std::any_of(m_marks.begin(), m_marks.end(), [](const PaintMark& mark) { return mark.milliseconds < 0; });
  if (!waiting) {
    PrintPainted();
    return;
  }
  m_awaiting = true;
  m_paintedWait = new QTimer(this);
  m_paintedWait->setSingleShot(true);
  connect(m_paintedWait, &QTimer::timeout, this, [this] { PrintPainted(); });
  m_paintedWait->start(kAwaitTries * kAwaitIntervalMs);
}

void CStartupProbe::PrintPainted() {
  if (m_marks.empty()) Print("painted -");
  for (const PaintMark& mark : m_marks) {
    char milliseconds[32];
    std::snprintf(milliseconds, sizeof milliseconds, "%.3f", mark.milliseconds);
    Print("painted " + (mark.milliseconds >= 0 ? std::string(milliseconds) + " " + mark.line
                                              : "- " + ReportOf(mark.report)));
  }
  m_marks.clear();
  qApp->removeEventFilter(this);
  if (m_paintedWait == nullptr) return;
  // The wait ends: the commands behind it run.
  m_paintedWait->stop();
  m_paintedWait->deleteLater();
  m_paintedWait = nullptr;
  m_awaiting = false;
  ScheduleNext();
}

}  // namespace probe
