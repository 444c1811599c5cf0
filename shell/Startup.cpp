#include "shell/Startup.h"

#include "shell/InfoBrowserPane.h"
#include "shell/StartupInfoLinks.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <span>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "childframe/FrameLibraries.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/MemBlock.h"
#include "childframe/ServerNotices.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestSender.h"
#include "childframe/RequestTag.h"
#include "controls/ControlServices.h"
#include "controls/VersionStamps.h"
#include "controls/skin/SkinStyle.h"
#include "foundation/CommChannel.h"
#include "foundation/CommManager.h"
#include "foundation/HostAllocator.h"
#include "foundation/OutDataLibrary.h"
#include "foundation/ProcessTools.h"
#include "foundation/DamagedFiles.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RunLog.h"
#include "foundation/WindowRecords.h"
#include "grids/controls/CoolTabHosts.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/TableAnswers.h"
#include "grids/framework/TableCommands.h"
#include "grids/reports/CTableBaseWnd.h"
#include "grids/reports/DetailTableWindows.h"
#include "marketdata/AnswerHooks.h"
#include "marketdata/BarCache.h"
#include "charts/draw/CChartDC.h"
#include "charts/model/CZQBase.h"
#include "charts/figures/CostDistribution.h"
#include "charts/objects/ObjectClasses.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/studies/StudyFactory.h"
#include "charts/kline/TechAnalysisKinds.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/rightpanel/RightPanelClasses.h"
#include "charts/tables/SmallQuoteBox.h"
#include "charts/starfield/CCutStarField.h"
#include "charts/starfield/StarFieldMakers.h"
#include "charts/tables/TableClasses.h"
#include "charts/tables/TableHistory.h"
#include "charts/panels/CCutRIndexPanels.h"
#include "charts/panels/COrderFlowPie.h"
#include "charts/panels/MultiIndexMakers.h"
#include "charts/panels/GannTools.h"
#include "charts/trend/CCutMajorIndexTrend.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/TrendCutHooks.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineCutMakers.h"
#include "charts/trend/TrendCutMakers.h"
#include "marketdata/CDataInitThread.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/HisFinance.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/ReceivedFiles.h"
#include "commands/CommandRouting.h"
#include "commands/CommandTargets.h"
#include "commands/SectorImport.h"
#include "childframe/FrameGlobals.h"
#include "foundation/OutsideLibraries.h"
#include "foundation/OutsideRecords.h"
#include "platform/Window.h"
#include "settings/FormulaHostTable.h"
#include "commands/SystemSettings.h"
#include "commands/ViewCommands.h"
#include "commands/TabStripServices.h"
#include "datamaint/DataMaintDialogs.h"
#include "dialogs/settings/KeyboardPage.h"
#include "dialogs/settings/SettingsDialogs.h"
#include "childframe/ProgressPrompt.h"
#include "dialogs/tools/AreaStatisticsCommands.h"
#include "dialogs/tools/ExRightsCommands.h"
#include "dialogs/tools/ToolDialogs.h"
#include "dialogs/tools/TradeBackTest.h"
#include "dialogs/tools/DrawLineForXiaDanTools.h"
#include "info/browse/InfoBrowseStartup.h"
#include "childframe/ResearchReportRoad.h"
#include "html/ReportLinkHook.h"
#include "info/browse/DlgDownloadAttachFile.h"
#include "info/browse/PimPrompList.h"
#include "info/browse/PimStockYjbg.h"
#include "info/service/LeftBarPages.h"
#include "info/service/CViewInfo.h"
#include "info/service/DlgFunctionPalette.h"
#include "info/service/DlgToolBarInfoTree.h"
#include "info/service/ViewInfoIndex.h"
#include "info/service/ZQFloatWnd.h"
#include "info/service/MemoBook.h"
#include "info/service/ZiXunDialogs.h"
#include "info/service/ZiXunUserGrade.h"
#include "dialogs/settings/Advance.h"
#include "html/CHtmlToolBar.h"
#include "html/LeftHypertextTab.h"
#include "html/CHtmlStatusArea.h"
#include "html/CZQHtmlManView.h"
#include "html/CViewSearchPanes.h"
#include "html/CZQHtmlDlg.h"
#include "html/CZQHtmlView.h"
#include "html/SmallRightPage.h"
#include "publish/CInfoSend.h"
#include "html/CZQIEView.h"
#include "html/DlgAutoInfoPrompt.h"
#include "html/DlgPrompt.h"
#include "html/LinkCommands.h"
#include "htmleditor/CHtmlEditor.h"
#include "news/RSSDataBrowser.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "pages/PageStoreCommands.h"
#include "pages/CViewMenuPage.h"
#include "pages/CViewReport.h"
#include "pages/CViewGraphAnalyse.h"
#include "pages/CViewSortReport.h"
#include "pages/CViewCompare.h"
#include "pages/CViewCutPage.h"
#include "pages/AnalysisReportCommands.h"
#include "childframe/CalcEngineHooks.h"
#include "controls/dialogs/TemplateWnd.h"
#include "dialogs/settings/SmallInputs.h"
#include "grids/reports/CGridReportAnalysisBase.h"
#include "pages/PageRangeCommands.h"
#include "pages/rightpanels/CTabRight.h"
#include "pages/rightpanels/Level2Bars.h"
#include "commands/FunctionCommands.h"
#include "pages/CPageConfigStore.h"
#include "pages/CommandPageNames.h"
#include "pages/PageViewServices.h"
#include "pages/CZQDoc.h"
#include "pages/BlockMenu.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageLayoutMenus.h"
#include "pages/LabelSettingDialogs.h"
#include "pages/PageStoreCommands.h"
#include "pages/SessionPage.h"
#include "html/ReportHtmlView.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CViewSpecial.h"
#include "pages/CViewTopPage.h"
#include "pages/CViewTuvSmall.h"
#include "pages/CZQGraphicFinanceView.h"
#include "platform/AtomicFile.h"
#include "platform/BrowserEngine.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/BlockUpdateThread.h"
#include "views/CZQView.h"
#include "settings/CSysConfig.h"
#include "settings/FinanceAccess.h"
#include "settings/MarketRequest.h"
#include "settings/SchemeFiles.h"
#include "settings/SharedStores.h"
#include "settings/StringTable.h"
#include "sectors/SectorHooks.h"
#include "screening/PriceAlarms.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"
#include "shell/StartupNewsBar.h"
#include "frame/ExternalPrograms.h"
#include "frame/RegisteredMessages.h"
#include "frame/ServerSettings.h"
#include "probe/CStartupProbe.h"
#include "frame/CommandStrings.h"
#include "frame/QtTranslations.h"
#include "controls/skin/XPMenu.h"
#include "settings/StringTable.h"
#include "platform/PopupMenu.h"
#include "views/CZQBaseView.h"
#include "views/FrameCodeList.h"
#include "news/RSSStoreLinks.h"
#include "news/RSSStoreWindow.h"

TERMINAL_VERSION_STAMP(kProgramStamp, "行情分析系统", "0.1.0");

namespace startup {
namespace {

// The page frames as the sector dialogs see them.
void InstallSectorHooks() {
  controls::SectorHooks hooks;
  hooks.activeFrame = [] {
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    return frame != nullptr ? frame->Handle() : platform::WindowHandle{0};
  };
  // The instrument the active page shows.
  hooks.currentPageRecord = []() -> foundation::CStockRecord* {
    childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    auto* view = frame != nullptr ? dynamic_cast<views::CZQView*>(platform::Window::FromHandle(frame->ActiveView())) : nullptr;
    return view != nullptr ? const_cast<foundation::CStockRecord*>(view->GetStockForMode()) : nullptr;
  };
  controls::InstallSectorHooks(std::move(hooks));
}

// The exit code of a start that cannot go on (no program folder, an essential library missing).
constexpr int kStartFailedExitCode = 3;
// Display flags of the ex-rights adjustment.
constexpr std::uint32_t kFlagExRights = 0x40000;
constexpr std::uint32_t kFlagBackward = 0x80000;

// A missing essential library (the communication or the formula library) ends the program with
// a message in the run log and on standard error: the file and the loader's reason.
void StopForMissingLibrary(std::string_view libraryName, std::string_view reason) {
  const std::string text =
      foundation::EssentialLibraryText(libraryName, reason) + "（程序目录 " + foundation::GetAppDirectory() + "）";
  foundation::WriteRunLog(text);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  std::_Exit(kStartFailedExitCode);
}

// The configuration's market request leaves through the request batching, answered locally too.
// The page frame reaches its page views through the view interface; a digit or letter typed on a
// page opens the keyboard entry of the formula library through the frame.
void InstallPageViewRoad() {
  childframe::PageViewHooks hooks;
  hooks.currentCodeRecord = [](platform::Window* window, settings::CodeRecord& out) {
    auto* view = dynamic_cast<views::CZQView*>(window);
    const settings::CodeRecord* record = view != nullptr ? view->GetCurrentCodeRecord() : nullptr;
    if (record == nullptr) return false;
    out = *record;
    return true;
  };
  hooks.switchCode = [](platform::Window* window, const settings::CodeRecord& record) {
    // The right-hand page beside a chart page passes the instrument to that chart page.
    if (auto* side = dynamic_cast<pages::CViewCutPage*>(window);
        side != nullptr && side->IsRightHandPage() && side->LinkedPage() != nullptr && side->LinkedPage() != side) {
      window = side->LinkedPage();
    }
    auto* view = dynamic_cast<views::CZQView*>(window);
    if (view == nullptr) return false;
    view->ChangeCode(record, true, true, 0, false);
    return true;
  };
  hooks.currentStock = [](platform::Window* window, foundation::StockCode& out) {
    auto* view = dynamic_cast<views::CZQView*>(window);
    const foundation::CStockRecord* stock = view != nullptr ? view->GetCurrentStock() : nullptr;
    if (stock == nullptr) return false;
    out = stock->Code();
    return true;
  };
  hooks.buildRequest = [](platform::Window* window, std::int8_t tag, int mode, childframe::StockItemList& items) {
    auto* view = dynamic_cast<views::CZQView*>(window);
    return view != nullptr ? view->BuildRequest(tag, mode, items) : childframe::RequestBuffer{};
  };
  hooks.refresh = [](platform::Window* window) {
    if (auto* view = dynamic_cast<views::CZQView*>(window)) view->Refresh();
  };
  childframe::InstallPageViewHooks(std::move(hooks));
  childframe::InstallKeyboardEntryOpener([](platform::Window* window, char seed) -> platform::WindowHandle {
    if (window == nullptr) return 0;
    auto* frame = qobject_cast<childframe::CZQChildFrame*>(window);
    // Another window (a tool window's code edit) takes the chosen instrument itself.
    const std::intptr_t opened = frame != nullptr ? frame->OpenKeyboardEntry(std::string(1, seed))
                                                  : childframe::OpenKeyboardEntryFor(*window, std::string(1, seed));
    return static_cast<platform::WindowHandle>(opened);
  });
}

void InstallMarketRequestRoad() {
  settings::MarketRequestSender sender;
  sender.advanceTag = [] { return static_cast<std::uint8_t>(childframe::AdvanceRequestTag(1)); };
  sender.send = [](std::uint8_t tag, std::span<const std::byte> packet) {
    static const int owner = 0;
    childframe::RequestList requests;
    requests.emplace_back(packet.begin(), packet.end());
    childframe::SendRequestBatch(static_cast<std::int8_t>(tag), requests, {},
                                 childframe::send_flag::kAlsoLocal, &owner);
  };
  settings::InstallMarketRequestSender(std::move(sender));
}

// A file answer that the store kept: its follow-up, and the user's rights when it is the
// server's settings file.
void OnReceivedFile(std::span<const std::byte> answer) {
  const marketdata::ReceivedFileResult result = marketdata::HandleReceivedFile(answer);
  if (!result.written) return;
  marketdata::OnReceivedFileSaved(answer);
  if (QFileInfo(QString::fromStdString(result.path)).fileName().compare(
          QStringLiteral("serversetting.ini"), Qt::CaseInsensitive) == 0) {
    frame::ApplyServerSettings(result.path);
  }
}


// What the formula library's windows answer to: the indicator chooser of 指标组合设置 → 添加
// (request 0x0801, the chosen formula in the second pointer), 分析 → 阶段排序 opening the phase-sort
// dialog (whose 用户自定义 asks the same chooser), and the K-line page marking the trades of the
// back test that 系统测试 shows.
void InstallFormulaLibraryCallers() {
  pages::InstallIndicatorChooser([](QWidget* parent) -> std::string {
    foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
    if (!library.IsLoaded()) return {};
    static char caption[] = "请选择显示指标...";
    FormulaEditorRequest request;
    request.data1 = caption;
    request.code = 0x0801;
    if (auto* window = dynamic_cast<platform::Window*>(parent)) request.window = static_cast<std::uint32_t>(window->Handle());
    library.OpenExpress(0, &request);
    if (request.data2 == nullptr) return {};
    const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
    return hooks.nameOf ? hooks.nameOf(request.data2) : std::string();
  });
  commands::InstallCommandTarget(29917u, [](childframe::CZQChildFrame& frame, std::uint32_t) {
    return commands::RunCommandTarget(frame, dialogs::kCommandPhaseSortDates, "阶段排序");
  });
  dialogs::InstallTradeBackTestMarks();
}

}  // namespace

void LoadExRightsMode() {
  const int mode = platform::ReadProfileInt(frame::AppProfilePath(), "system", "除权设置", 0);
  settings::CSysConfig& config = *settings::GetSysConfig();
  config.ClearFlags(kFlagExRights | kFlagBackward, 0);
  if (mode == 1) config.SetFlags(kFlagExRights, 0);
  if (mode == 2) config.SetFlags(kFlagExRights | kFlagBackward, 0);
}

void SaveExRightsMode() {
  settings::CSysConfig& config = *settings::GetSysConfig();
  const int mode = !config.TestFlags(kFlagExRights, 0) ? 0 : config.TestFlags(kFlagBackward, 0) ? 2 : 1;
  platform::WriteProfileString(frame::AppProfilePath(), "system", "除权设置", std::to_string(mode));
}

CTerminalStartup::CTerminalStartup(QApplication& app) : m_app(app), m_runStart(std::time(nullptr)) { m_clock.start(); }

CTerminalStartup::~CTerminalStartup() = default;

int CTerminalStartup::Run() {
  if (!StartApplication()) return kStartFailedExitCode;
  LoadConfiguration();
  InstallDataHooks();
  InstallFormulaEngine();
  CreateMainFrame();
  OpenFirstPage();
  ShowFirstPage();
  const int status = m_app.exec();
  Shutdown();
  return status;
}

bool CTerminalStartup::StartApplication() {
  QApplication::setApplicationName(QStringLiteral("FennoStar"));
  // Qt's standard dialogs in Chinese; a machine without Qt's translations shows them in English.
  frame::InstallQtTranslations(m_app);
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& word = arguments[i];
    if (word.startsWith(u'-') || word.startsWith(u'/')) m_words.push_back(word.mid(word.startsWith(QStringLiteral("--")) ? 2 : 1));
  }
  m_probe = m_words.contains(QStringLiteral("probe"));
  childframe::SetAutoConnectRequested(m_words.contains(QStringLiteral("StartAutoConnect"), Qt::CaseInsensitive));
  if (!frame::InitApplicationProfile()) {
    std::fprintf(stderr, "the program folder cannot be found\n");
    return false;
  }
  // A settings file that is no profile is kept aside before anything reads it: the terminal starts
  // from the default settings and says so, rather than quietly as on a first run.
  if (platform::IsDamagedProfileFile(frame::AppProfilePath()) && foundation::KeepDamagedCopy(frame::AppProfilePath(), true)) {
    foundation::TellDamagedFile(frame::AppProfilePath(),
                                "设置文件 FennoStar.ini 已损坏，已另存为 FennoStar.ini.damaged；系统设置已恢复为默认值。");
  }
  settings::SetProfileFilePath(frame::AppProfilePath());
  foundation::InstallProcessTools();
  foundation::InstallEssentialLibraryHandler(&StopForMissingLibrary);
  controls::InstallControlServices();
  // The command texts of the tool-bar buttons, and the flat look of the pop-up menus opened from
  // the windows that ask for it.
  settings::InstallStringTableLookup(&frame::CommandString);
  platform::SetPopupMenuPreparer([](QMenu& menu) {
    QWidget* owner = QApplication::activeWindow();
    controls::PrepareXPMenu(owner, &menu, controls::HasXPMenuProp(owner));
  });
  // Where the browser engine cannot start, the program goes on without its HTML pages: the reason
  // goes into the run log now and to the user once the main window is shown.
  if (const std::string& problem = platform::BrowserEngineProblem(); !problem.empty()) {
    foundation::WriteRunLog(problem);
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::fflush(stderr);
  }
  return true;
}

void CTerminalStartup::LoadConfiguration() {
  // The program's string table, then the command texts of the tool-bar buttons.
  settings::InstallStringTableLookup([](int id) {
    if (std::optional<std::string> text = settings::LoadProgramString(id)) return text;
    return frame::CommandString(id);
  });
  settings::CSysConfig& config = *settings::GetSysConfig();
  config.LoadDefaults();
  LoadExRightsMode();
  config.LoadPageStyle();
  // The system pages' values kept in the profile, then the current schemes over them.
  settings::ApplyStoredOptionValues(config);
  settings::ApplyTemplateItems(config, {}, {}, settings::kApplyColors | settings::kApplyFonts);
}

void CTerminalStartup::InstallDataHooks() {
  // The code-table worker opens each new market's snapshot store and then has the keyboard
  // search rebuilt and the charts of the active frame told.
  marketdata::InstallMarketStoreHook(&childframe::OnCodeTablesBuilt);
  marketdata::InstallBarCache();
  marketdata::InstallReceivedFileHook(&OnReceivedFile);
  marketdata::InstallCommentaryHook(&marketdata::StoreCommentaryItems);
  marketdata::ReceivedFileHooks received;
  received.startSectorUpdate = [](const std::string& iniPath, const std::string& datPath) {
    settings::StartBlockUpdate(QFileInfo(QString::fromStdString(iniPath)).fileName().toStdString());
    settings::StartBlockUpdate(QFileInfo(QString::fromStdString(datPath)).fileName().toStdString());
  };
  received.moniCodeWritten = &dialogs::SendTradeCodeFileUpdate;
  marketdata::InstallReceivedFileHooks(std::move(received));

  settings::FinanceAccess finance;
  finance.findFinanceRecord = [](const foundation::StockCode& code) -> const void* {
    return marketdata::FindFinanceRecord(&code);
  };
  finance.financeFloat = [](const void* record, int fieldId) {
    return marketdata::GetFinanceFloat(static_cast<const marketdata::FinanceRecord*>(record), fieldId);
  };
  finance.financeValue = [](const foundation::StockCode& code) -> std::int64_t {
    const marketdata::FinanceRecord* record = marketdata::FindFinanceRecord(&code);
    if (record == nullptr) return settings::kMissingFinanceValue;
    // The value comes from a file: one that no 64-bit number holds counts as missing.
    return settings::FinanceValueOrMissing(marketdata::GetFinanceValue(record, &code));
  };
  settings::InstallFinanceAccess(std::move(finance));

  // The report column table, built with the page frame's data and saved at its close.
  childframe::InstallColumnTableHooks(
      {.build = &grids::InitColumnPropertyTable, .destroy = &grids::DestroyColumnPropertyTable});
  // The star field's axes read their captions from that table.
  charts::InstallStarFieldCaptions(
      [](int field) { return grids::GetColumnCaption(static_cast<grids::FieldId>(field)); });
  // What the page frame's close clean-up releases, after the code tables.
  settings::InstallCodeTableRelease(&marketdata::DestroyAllTables);
  settings::RegisterSharedStoreRelease(&childframe::ReleaseZipLibrary);
  settings::RegisterSharedStoreRelease([] {
    marketdata::ReleaseCurrentFinance(true);
    marketdata::ReleaseExRights(true);
    marketdata::ReleaseFinanceFieldMap();
  });
}

void CTerminalStartup::CreateMainFrame() {
  // The frame's bars and every window after them take the skin.
  controls::InstallSkinStyle();
  InstallSectorHooks();
  m_frame = std::make_unique<CMainFrame>();
  settings::SetMainWindowHandle(m_frame->MessageHandle());
  m_publisher = std::make_unique<foundation::CWindowRecordPublisher>(m_frame->MessageWindow(), "CMainFrame");
  CMainFrame* frame = m_frame.get();
  // The program ends with its main frame, whatever pop-up is shown after it.
  QObject::connect(frame, &CMainFrame::Closed, &m_app, &QCoreApplication::quit, Qt::QueuedConnection);
  // Outside trading clients find the terminal by its window and caption.
  ::frame::RegisterQuoteClient(frame->windowTitle().toStdString(), frame->MessageHandle());
  frame->ShowHomePicture();
  childframe::InstallConnectionIndicatorSink([frame](double value) { frame->ShowConnectionProgress(value); });
  InstallMarketRequestRoad();
  InstallPageViewRoad();
  // The quote list: the report-table window that a list record opens in its page.
  grids::InstallReportTableWindow();
  // The quote list's HTML tabs and its HTML report page beside the table.
  grids::InstallReportHtmlView(&html::MakeReportHtmlView);
  // The tab strip's custom items open their page or link in the main-menu page, the add button's
  // information page in the browser page, and the order button the outside order programs.
  grids::InstallHtmlPageOpener(&html::OpenTabStripPage);
  grids::InstallInfoPageOpener(&html::OpenTabStripInfoPage);
  grids::InstallOrderLinkOpener([](const std::string& value, const std::string&) {
    return frame::StartOrderProgram(value, CMainFrame::Instance());
  });
  // A quote row's previous close is that of its source: beside a server the server's, whose
  // prices the rows show, and the store's without one.
  grids::SetAnswerOptionWord(grids::GetAnswerOptionWord() | grids::kAnswerOptionPrevClose);
  // The detail pages' table window (tick detail, price table) and the analysis pages'.
  grids::InstallDetailTableWindows();
  // The price alarms: the page frames' alarm commands and the status bar's alarm cell.
  screening::InstallPriceAlarms();
  screening::AddAlarmNotice(frame->statusBar());
  // Downloads, research reports and the notice list: the status bar's information cell opens
  // 信息列表; the page frame's research-report search opens 研报检索.
  info::AddPromptListCell(frame->statusBar());
  childframe::InstallResearchReportOpener(&info::OpenResearchReportSearch);
  // A report file's link clicked on a page of the browser opens the download dialog.
  html::InstallReportLinkHandler([](const std::string& address) {
    info::ReportLink link;
    return info::ParseReportLink(address, link) && info::OpenReportLink(nullptr, address) != 0;
  });
  // The same link clicked in a browser view outside the browser page opens its own "下载...".
  html::InstallViewLinkDownloader([](const std::string& address) { return info::OpenViewLinkDownload(address) != 0; });
  // The status bar's hypertext area (news line and index cell) when the status page is there.
  html::InstallStatusHtmlArea(*frame);
  // The hypertext bars at the top: the HTML tool bar and the top title bar, when their pages are set.
  html::InstallHtmlBars(*frame);
  // The left tree bar's hypertext tab, when its page is there.
  info::InstallLeftBarHypertextTab(&html::MakeLeftHypertextTab);
  // Every chart figure draws through the indicator painter.
  charts::InstallIndicatorPainter();
  // The moving cost distribution's settings from the profile and its colours by the scheme.
  charts::LoadMoveCostData();
  charts::ApplyPainterColorScheme();
  charts::InstallTrendCutMakers();
  charts::InstallKLineCutMakers();
  charts::InstallMultiIndexMakers();
  charts::InstallStarFieldMaker();
  // The intraday page's pane "行业新闻" lists the news of its instrument's market.
  news::InstallRSSNewsPanel();
  // The Gann page's square and hexagon.
  charts::InstallGannTools();
  // The tools of the "画线工具" menu make their line studies.
  charts::studies::InstallLineStudyTools();
  // The main-chart objects of the K-line figures are made by their class names.
  charts::RegisterMainChartClasses();
  // The text tables of the side panels are made by their class names.
  charts::RegisterTableClasses();
  charts::RegisterObjectClasses();
  // The cuts' floating box is the small quote box.
  charts::InstallSmallQuoteBox();
  charts::InstallRightPanels();
  // The right-hand page's panels beside a chart (配, 财, 盘, 值) are made through its panel tabs.
  pages::rightpanels::InstallRightPanelWindows();
  pages::rightpanels::InstallLevel2Bars();
  // An index page shows its right-hand index panels.
  charts::InstallIndexPanelMaker(charts::MakeIndexPanel);
  // The order-size picture of the right-hand panel hands its amounts to a pie chart.
  charts::InstallOrderFlowPieChart();
  // A page switches its right-hand panel through the manager, made when first needed.
  pages::InstallRightPanel([](pages::CViewCutPage& page, int kind, const foundation::CStockRecord* stock,
                              bool noStockSync) {
    return charts::SwitchPagePanel(page, kind, stock, noStockSync, page.LinkedPage());
  });
  // They ask the page's intraday trend cut which past day it shows (a day counted back from today
  // has no date to compare, and so does today).
  // A side page's tables ask the chart page it stands beside.
  charts::InstallTableHistoryDay([](const views::CZQView* view) -> std::int32_t {
    const auto shownDay = [](const views::CZQView* page) -> std::int32_t {
      const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutStockTrend*>(page->GetMainObject()) : nullptr;
      return cut != nullptr && cut->HasStyle(charts::kTrendStyleHistory) && cut->HistoryDay() > 0 ? cut->HistoryDay() : 0;
    };
    if (const std::int32_t day = shownDay(view); day > 0) return day;
    const auto* side = dynamic_cast<const pages::CViewCutPage*>(view);
    return side != nullptr ? shownDay(side->LinkedPage()) : 0;
  });
  // F1 and F2 on the intraday cut open the page's tick details and price table.
  // "阶段统计" goes to the page's one operation for the requests of its chart objects.
  charts::InstallTrendPageCommand([](views::CZQView* view, const charts::TrendPageRequest& request) -> int {
    auto* page = dynamic_cast<pages::CViewCutPage*>(view);
    if (page == nullptr) return 0;
    if (request.command == static_cast<std::uint32_t>(pages::kRequestIntervalStatistics)) {
      return dialogs::RunPageInterval(*page, pages::kRequestIntervalStatistics, request.cut);
    }
    if (request.command != settings::OrvOpenDetailReportMessage()) return 0;
    return request.detail == charts::kTrendDetailTicks ? page->OnDetailKey() : page->OnPriceTableKey();
  });
  // The information connection's item lists reach the intraday, index intraday and K-line pages'
  // markers through the information library (none without the library: no markers from there).
  charts::InstallTrendInfoConnectionReader(
      [](charts::AnswerBytes answer, std::vector<foundation::InfoRecordGroup>& groups) {
        return foundation::DecodeInfoAnswer(answer, groups);
      });
  charts::InstallIndexInfoConnectionReader(
      [](charts::AnswerBytes answer, std::vector<foundation::InfoRecordGroup>& groups) {
        return foundation::DecodeInfoAnswer(answer, groups);
      });
  charts::InstallInfoAnswerDecoder(
      [](std::span<const std::byte> answer, std::vector<foundation::InfoRecordGroup>& groups) {
        return foundation::DecodeInfoAnswer(answer, groups);
      });
  // Enter on a past day bar of the K-line page shows that day's intraday trend on the page, once the
  // key that asked for it has left the K-line cut (the switch replaces the cut).
  charts::InstallTechPageServices({.dayTrend = [](views::CZQView* view, const foundation::CStockRecord& stock,
                                                  std::uint32_t date) -> int {
    auto* page = dynamic_cast<pages::CViewCutPage*>(view);
    if (page == nullptr || date == 0 || date > 99991231) return 0;
    QTimer::singleShot(0, page, [page, stock, date] { page->ShowHistoryDay(&stock, static_cast<std::int32_t>(date)); });
    return 1;
  },
                                 // Ctrl+Enter on a bar with information items: 资讯浏览 on the bar's items.
                                 .infoBrowser = &info::OpenChartInfoBrowser});
  // The page kinds and the page commands of the menu.
  settings::InstallSystemPageNameTest(&pages::IsSystemPageKindName);
  m_docManager = std::make_unique<pages::CZQDocManager>();
  m_docManager->RegisterSystemTemplates();
  pages::InstallDocManager(m_docManager.get());
  // The page store: user pages by name, the frames' page switch, the linked units and the page
  // for an instrument; the page tab bar below resolves the work space's pages through it.
  pages::InstallPageStoreServices();
  // A sector chosen from a sector menu takes its market type from the report tabs the active page
  // frame shows (the section its strip was set to), else from those of its market.
  pages::InstallCurrentReportTab([] {
    const childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
    return frame != nullptr ? frame->ReportTabSection() : std::string();
  });
  // 从文件导入板块 fills the sector the active page's report table lists under its current tab (a
  // sector's or the favourites' tab), else 自选股.
  commands::InstallImportTargetHook([](childframe::CZQChildFrame& frame) -> std::string {
    auto* page = dynamic_cast<pages::CViewCutPage*>(commands::GetActiveZQView(frame));
    if (page == nullptr || !page->HasActiveTable()) return {};
    views::CPageTableWindow* table = page->GetTableWindow();
    const auto* window = table != nullptr ? dynamic_cast<const grids::CTableBaseWnd*>(table->Window()) : nullptr;
    return window != nullptr ? window->CurrentTabSector() : std::string();
  });
  pages::InstallSplitPages();
  // The report, detail and analysis pages that host the table windows.
  pages::RegisterTablePageViews(true);
  pages::InstallReportInformationRefill();
  // The quote page of an instrument (the default page), the Level-2 quote page and the analysis pages.
  pages::RegisterQuotePageViews();
  // The ranking pages: the sort report page and the multi-chart page with its grids.
  pages::RegisterRankingPageViews();
  // The keyboard main-menu page (主菜单) and its menu.
  pages::RegisterMenuPageView();
  // The HTML main menu page, which 30121 opens in its place when a home page is there.
  html::RegisterHtmlViews();
  // The small HTML page of the right-hand panel ("网").
  html::InstallSmallRightPage();
  // The HTML editor view, made by its class name.
  htmleditor::RegisterHtmlEditorClass();
  // The browser page (浏览器) with its tabs, and the pop-up page of the server's messages.
  html::RegisterHtmlManView();
  childframe::InstallPopupMessageShower(&html::ShowPopupMessage);
  // The corner prompt of new items, express notices, monitor signals and alarm notices, and the
  // notice window of the prompt thread's texts and the account notice.
  html::InstallAutoInfoPrompt();
  html::InstallNoticeWindows();
  // The information page (个股资料, 浏览器) with its browser pane, the information-tree page and the
  // search page with its two HTML panes.
  info::RegisterInfoPageViews();
  info::RegisterInfoIndexView();
  html::RegisterSearchHtmlViews();
  InstallInfoBrowserPane(true);
  // 资讯浏览: the information browser, from the intraday markers and Ctrl+Enter on a K-line bar.
  info::InstallInfoBrowser(true);
  // The left tree bar's entries, the news bar's notices and the corner prompts open it as well.
  InstallInfoBrowserLinks(true);
  // The links of the HTML pages: the browser page shows their addresses, code links choose their
  // contract in the contract dialog, "page" opens a saved page.
  html::InstallHtmlLinkTargets();
  html::InstallContractChooser([](std::uint16_t mode, settings::CodeRecord& record) {
    dialogs::CSelectContractDlg dialog(CMainFrame::Instance());
    dialog.m_mode = mode;
    dialog.m_pCodeRecord = &record;
    return dialog.DoModal() == controls::kIdOk;
  });
  {
    html::LinkServices links = html::GetLinkServices();
    links.openSavedPage = [](const std::string& name) { pages::OpenNamedPageOrSay(name, CMainFrame::Instance()); };
    // 工具条&28508&N: the left tree bar at its page N.
    links.infoTreePage = [](int page) {
      info::CDlgToolBarInfoTree* bar = info::ShowLeftTreeBar(1);
      QTabWidget* tabs = bar != nullptr ? bar->Tabs() : nullptr;
      if (tabs != nullptr && page >= 0 && page < tabs->count()) tabs->setCurrentIndex(page);
    };
    html::InstallLinkServices(std::move(links));
  }
  // The fund-flow page of split pages' units, fed with the bars of the K-line pages beside it.
  pages::RegisterFundFlowPageView();
  // The featured-information page (报价 → 特色资料浏览), which keeps its area for the news library.
  pages::RegisterFeaturedInformationPageView();
  // The small instrument page that outside components embed.
  pages::RegisterSmallPageViews();
  // The finance graphics page (财务图示) of the current instrument.
  pages::RegisterFinanceGraphicsView();
  pages::AttachPageTabBar(*m_frame);
  childframe::InstallOpenPageHook(
      [](std::int32_t command) { return pages::OpenPageByCommand(command, true, 0, nullptr); });
  // A loaded page asks for its data anew and makes its view current.
  pages::InstallPageLoadedHook([](childframe::CZQChildFrame& frame) {
    // The pages of the file that showed a report table show it again, the charts of its units
    // their instruments, then everything asks.
    std::vector<QPointer<pages::CViewCutPage>> loaded;
    for (pages::CViewCutPage* page : frame.findChildren<pages::CViewCutPage*>()) loaded.emplace_back(page);
    for (const QPointer<pages::CViewCutPage>& page : loaded) {
      if (!page.isNull() && !page->ShowSavedTable()) page->ShowSavedChart();
    }
    frame.RequestAllData();
    frame.ActivateCurrentView();
  });
  frame::InstallPageCommandHook(&pages::RunPageFileCommand);
  // A right click on the menu bar shows the menu of the active frame's current page.
  frame::InstallMenuBarMenuHook([](QPoint screen) {
    childframe::CZQChildFrame* active = childframe::GetActiveChildFrame();
    pages::CViewCutPage* page = active != nullptr ? pages::FramePageView(*active) : nullptr;
    // A page that holds another page (a unit container) shows that one.
    for (int depth = 0; page != nullptr && depth < 8; ++depth) {
      auto* inner = dynamic_cast<pages::CViewCutPage*>(page->GetContentView());
      if (inner == nullptr || inner == page) break;
      page = inner;
    }
    return page != nullptr && page->ShowMenuBarItems(screen);
  });
  // The page frames' menu commands and the state of the menu items.
  commands::InstallCommandRouting();
  commands::InstallTabStripServices();
  // The page the user keeps under a command's page name shows the instrument; without one (and
  // for a name of the built-in chart page) the page switches in place.
  pages::InstallCommandPageName([](const foundation::StockCode& code, int command) -> std::string {
    const settings::CSysConfig* config = settings::GetSysConfig();
    const std::string name = pages::CommandPageName(&code, command, config != nullptr ? config->TestModeBits(0x7) : 0);
    return !name.empty() && pages::FindCommandPageRecord(name) == pages::CommandPageRecord::kOwnPage ? name : std::string();
  });
  // F5, 30012 and 30013 open the page of the command's name, offering to make it when the page
  // store keeps none.
  pages::InstallCommandPageFinder([](const foundation::StockCode& code, int command, QWidget* parent) {
    const settings::CSysConfig* config = settings::GetSysConfig();
    return pages::FindOrCreateCommandPage(&code, command, config != nullptr ? config->TestModeBits(0x7) : 0, parent);
  });
  // F1 and F2 of chart pages open the tick detail and the price table of the page's instrument;
  // the market, category and sector commands make the quote page list that range.
  pages::InstallPageKindOpener(&pages::OpenDetailPageOfKey);
  commands::InstallFunctionCommandHook([](views::CZQBaseView& view, std::uint32_t command) {
    auto* page = dynamic_cast<pages::CViewCutPage*>(&view);
    if (page == nullptr || !pages::IsStockRangeCommand(command)) return false;
    return page->OnStockRangeCommand(command) != static_cast<int>(command);
  });
  // 设置常用指标 of a page opens the system settings on that page.
  pages::InstallSystemSettings(&commands::ShowSystemSettings);
  // The unit commands of split pages and the tab-label dialogs.
  for (std::uint32_t command = pages::kCommandInsertLeft; command <= pages::kCommandEnlargeUnit; ++command) {
    commands::InstallCommandTarget(command, &pages::RunFrameUnitCommand);
  }
  for (std::uint32_t command : {pages::kCommandTopLabelSettings, pages::kCommandIndicatorLabelSettings}) {
    commands::InstallCommandTarget(command, &pages::RunLabelSettingCommand);
  }
  // The layout menus of the window tab bar's 版面 button and add area, and their commands.
  pages::InstallPageLayoutMenus();
  for (std::uint32_t command : {pages::kCommandLayoutDesign, pages::kCommandLayoutNew, pages::kCommandLayoutSave,
                                pages::kCommandLayoutSaveAs, pages::kCommandLayoutOpen}) {
    commands::InstallCommandTarget(command, &pages::RunLayoutCommand);
  }
  // The page views' own commands, and the text export of their charts.
  for (std::uint32_t command : {pages::kCommandAutoPageChange, pages::kCommandMaximizeUnit, pages::kCommandSplitColumns,
                                pages::kCommandSplitRows, pages::kCommandExportData, pages::kCommandPanMode,
                                pages::kCommandLargeQuote}) {
    commands::InstallCommandTarget(command, &pages::RunPageViewCommand);
  }
  // 多股票组合, 多周期组合 and 财务图示 through the page view's grids and finance-graphics page.
  for (std::uint32_t command : {std::uint32_t{29856}, std::uint32_t{29857}}) {
    commands::InstallCommandTarget(command, &pages::RunMultiChartCommand);
  }
  commands::InstallCommandTarget(pages::kCommandFinanceGraphics, &pages::RunFinanceGraphicsCommand);
  commands::InstallCommandTarget(static_cast<std::uint32_t>(pages::kComparePage), &pages::RunComparePageCommand);
  // The analysis reports of the analysis page and the commands of its context menu.
  for (std::uint32_t command : {29870u, 29872u, 29896u, 29897u, 29913u, 29914u, 29915u, 29916u, 29919u, 29920u, 29921u,
                                29935u, 29936u}) {
    commands::InstallCommandTarget(command, &pages::RunAnalysisReportCommand);
  }
  childframe::InstallReportHostHook(&pages::RunReportHostCommand);
  grids::InstallPeriodChooser([](QWidget* parent, grids::PeriodChoice& choice) {
    dialogs::SelDatetimeRequest request;
    request.flags = choice.flags;
    request.endDate = choice.endDate;
    request.startDate = choice.startDate;
    dialogs::StockRangeList range = choice.range;
    dialogs::CDlgSelDatetime dialog(parent, &request, &range);
    if (dialog.DoModal() != controls::kIdOk) return false;
    choice.flags = request.flags;
    choice.endDate = request.endDate;
    choice.startDate = request.startDate;
    choice.range = range;
    return true;
  });
  pages::InstallChartTextExport([](views::CViewObject& object, const std::string& path, int kind, QWidget* parent) {
    auto* chart = dynamic_cast<charts::CZQBase*>(&object);
    return chart != nullptr && chart->SaveDataAsText(path, kind, qobject_cast<platform::Window*>(parent)) >= 0;
  });
  // 星空图: the star field of the current stock's class in the active view.
  commands::InstallCommandTarget(30024, [](childframe::CZQChildFrame& frame, std::uint32_t) {
    auto* view = dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(frame.ActiveView()));
    if (view == nullptr) return false;
    // Over a list the page keeps the list's own record for Esc: taken before the star field
    // gives the view its category.
    if (auto* page = qobject_cast<pages::CViewCutPage*>(view); page != nullptr && page->IsTableMode()) {
      return page->ShowChartOverTable([view] { return charts::OpenStarField(*view) != nullptr; });
    }
    return charts::OpenStarField(*view) != nullptr;
  });
  InstallTableCommands();
  // The settings dialogs: the line-study property sheet, the multi-period prompt, the tip
  // window's style and the floating list of the indicator combinations.
  dialogs::InstallSettingsDialogs();
  // The keyboard scheme the user chose last.
  dialogs::LoadCurrentKeyboardScheme();
  InstallUserEntries();
  // The calculators and the password change of the 功能 and 系统 menus.
  dialogs::InstallToolDialogs();
  // 区间统计 and 阶段统计 of the pages, 阶段排序 and the wait window of long work.
  dialogs::InstallAreaStatistics();
  // 财务/除权数据, 高级复权 and the adjustment commands of the 功能 and 分析 menus.
  dialogs::InstallExRightsCommands();
  InstallFormulaLibraryCallers();
  // 系统 → 数据维护 and the pages' export dialog "导出文件".
  datamaint::InstallDataMaintenance();
  // 功能 → 新闻订阅: the stored news feeds in the report list.
  news::InstallRSSStoreWindow();
  // 新闻订阅 fetches web feeds through the news-feed reader and opens articles in its window.
  news::InstallRSSStoreLinks(true);
  // 功能 → 备忘录 and the K-line page's memo marks: the memo book.
  info::InstallMemoBook();
  // 系统 → 连接到资讯... (and the start-up prompt): the grade wizard, with the settings' agreement
  // dialog; 资讯信息: the column reservation.
  info::InstallZiXunDialogs();
  info::InstallGradeAgreement([](QWidget* parent, const std::string& caption, const std::string& text) {
    dialogs::CDlgAgreement agreement(parent);
    return agreement.ShowAgreement(caption.c_str(), text.c_str()) == controls::kIdOk;
  });
  // 窗口 → 资讯树: the left tree bar with the information and stock-pick trees, the page frame's
  // answers to the information windows, and pushed commentary floating in "实时解盘".
  info::InstallInfoTreeBar();
  info::InstallCommentaryWindow();
  // 窗口 → 收藏 (29884): the floating function palette with its command and sector trees.
  info::InstallFunctionPalette();
  // 资讯录入 (28694): the information entry dialog of the service's operators; 资讯 (29811): the HTML
  // dialog with the add-account page.
  info::InstallInfoSendCommands();
  html::InstallHtmlPageDialog();
  // 视图 → 跑马灯: the news bar at the bottom of the main window, and 实时解盘设置 of 系统设置.
  InstallNewsBar(*m_frame);
  if (m_probe) m_probeDriver = std::make_unique<probe::CStartupProbe>(*m_frame);
}

void CTerminalStartup::InstallTableCommands() {
  // The page frame's commands on the table of the active page: page turning, the display fields,
  // removing the current stock from the listed sector and exporting the list. Without a table on
  // the active page they say that they are not available, as before.
  const auto nameOf = [](std::uint32_t command) -> const char* {
    switch (command) {
      case 30027: case 30028: case 30029: return "自动翻页";
      case 30033: return "设置显示字段";
      case 30064: return "导出板块";
      default: return "报价表";
    }
  };
  for (const std::uint32_t command : {30027u, 30028u, 30029u, 30031u, 30032u, 30033u, 30044u, 30064u}) {
    const char* name = nameOf(command);
    commands::InstallCommandTarget(command, [name](childframe::CZQChildFrame& frame, std::uint32_t id) {
      grids::CZQGridTable* table = grids::FindPageTable(platform::Window::FromHandle(frame.ActiveView()));
      if (table == nullptr) {
        commands::SayNotAvailable(name);
        return false;
      }
      return grids::RunTableFrameCommand(*table, id);
    });
  }
}

void CTerminalStartup::OpenFirstPage() {
  // The start pages; their first show waits until the program's data are up.
  m_docManager->SetFirstShowDeferred(true);
  childframe::CZQChildFrame* start = m_docManager->OpenStartPages();
  m_docManager->SetFirstShowDeferred(false);
  if (start != nullptr) {
    m_firstPage = start;
    // The first page fills the page area.
    if (auto* window = qobject_cast<QMdiSubWindow*>(start->parentWidget())) window->showMaximized();
  } else {
    foundation::WriteRunLog("启动首页未能打开：" + m_docManager->LastError());
    OpenEmptyPage();
  }
  // The pen and brush that charts print with, made once with the page's data.
  charts::CChartDC::InitPrintObjects();
  m_firstPage->StartUp();
  // The start page's quote list was given its market before the code tables were read: it
  // shows that market again now that its instruments are there.
  for (grids::CTableBaseWnd* window : m_firstPage->findChildren<grids::CTableBaseWnd*>()) {
    if (const grids::CZQGridTable* table = window->GetGrid()) {
      const settings::CodeRecord shown = table->GetCurrentMarket();
      window->SetMarket(&shown, nullptr, false);
    }
  }
  // The start-up options of the page frame, relayed by the main frame: the formula library.
  platform::SendMessage(m_frame->MessageHandle(), frame::GetOrvMainMessage(), frame::GetOrvMainMessage(), 0);
  // The user pages' hot keys, now that the formula library's keyboard entry is there.
  pages::GetPageConfigStore().RegisterHotKeys(nullptr);
  // The page that stands in for the quote board takes its start command, as the board would.
  if (start == nullptr) {
    std::int32_t command = pages::kStartCommand;
    m_firstPage->OpenPageWithCode(&command, nullptr, 0, nullptr);
  }
  // The start page's list as the user left it (its record, tabs, columns and order).
  pages::RestoreStartList(m_firstPage);
  // The page the user left at the last exit, now that its instruments and formulas are there.
  pages::ReopenSessionPage();
}

void CTerminalStartup::OpenEmptyPage() {
  auto* page = new childframe::CZQChildFrame;
  auto* view = new pages::CViewCutPage(page);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  page->AddView(view);
  page->SetActiveView(view);
  // The view steps through the instrument lists of its page frame and edits while it is active.
  m_codeList = std::make_unique<views::CFrameCodeList>(*page);
  view->SetCodeListProvider(m_codeList.get());
  view->OnActivateView(true);
  // The first page fills the page area.
  if (QMdiSubWindow* window = m_frame->AddPageFrame(page)) window->showMaximized();
  // The empty page is a page document too: it can be saved and closed like any page.
  pages::CZQDoc::Attach(*page, {view}, nullptr);
  m_firstPage = page;
}

void CTerminalStartup::ShowFirstPage() {
  if (!m_frame->RestoreLayout()) {
    m_frame->showMaximized();
  } else {
    m_frame->show();
  }
  m_firstPage->OnFirstShow();
  if (m_probeDriver) m_probeDriver->ReportStarted(m_clock.elapsed());
  if (!platform::BrowserEngineAvailable()) {
    QTimer::singleShot(0, m_frame.get(), [] {
      platform::MessageBoxStyle style;
      style.icon = platform::MessageBoxIcon::Warning;
      platform::MessageBox(nullptr, platform::BrowserEngineProblem() + "详见运行日志 runlog.dat。", style);
    });
  }
  // Damaged files of the user's found so far, and later, are told once the window stands.
  QTimer::singleShot(0, m_frame.get(), [frame = m_frame.get()] {
    foundation::InstallDamagedFileTeller([frame](const std::string& text) {
      platform::MessageBox(frame, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    });
  });
}

void CTerminalStartup::Shutdown() {
  foundation::InstallDamagedFileTeller({});
  // The pages are kept by the page-save rules while everything they show still stands.
  pages::SaveStartListAtExit(m_firstPage);
  pages::SavePagesAtExit();
  childframe::DiscardPendingBatches();
  foundation::CCommManager& manager = foundation::GetCommManager();
  manager.SetKindTimer(false, -1, true);
  // Only the program's own temporary files that an earlier run left behind go; a user's file whose
  // name merely ends like one stays.
  platform::RemoveStaleTemporaryFiles(foundation::GetPathByKind(foundation::path_kind::kSelfFunSouces), m_runStart);
  platform::RemoveStaleTemporaryFiles(foundation::GetAppDirectory(), m_runStart);
  // The code files still waiting are written before the tables go; then no answer arrives any
  // more while the page frame releases the data.
  marketdata::CDataInitThread::Stop();
  manager.CloseAll();
  childframe::CZQChildFrame::OnCloseCleanup();
  // The news bar saves its settings and its notices.
  CloseNewsBar();
  // The alarm list goes first: it saves the alarm store.
  screening::ClosePriceAlarms();
  ReleaseFormulaEngine();
  SaveExRightsMode();
  childframe::InstallConnectionIndicatorSink({});
  m_probeDriver.reset();
  m_publisher.reset();
  dialogs::RemoveToolDialogs();
  dialogs::RemoveExRightsCommands();
  datamaint::RemoveDataMaintenance();
  info::RemoveMemoBook();
  info::RemoveZiXunDialogs();
  // Research-report dialogs still open close; their page search ends with them.
  info::StockYjbgDialogList::Instance().CloseAll();
  childframe::InstallResearchReportOpener({});
  grids::InstallReportHtmlView({});
  grids::InstallHtmlPageOpener({});
  grids::InstallInfoPageOpener({});
  grids::InstallOrderLinkOpener({});
  html::InstallReportLinkHandler({});
  html::InstallViewLinkDownloader({});
  info::InstallGradeAgreement({});
  InstallInfoBrowserPane(false);
  info::InstallInfoBrowser(false);
  InstallInfoBrowserLinks(false);
  // The pages close as at any close, so that a page opened by name is written back.
  pages::SetShuttingDown(true);
  pages::CloseAllPages(nullptr);
  pages::ShutDownSplitPages();
  m_frame.reset();
  commands::UninstallCommandRouting();
  childframe::InstallPopupMessageShower({});
  html::RemoveAutoInfoPrompt();
  html::RemoveSmallRightPage();
  html::RemoveNoticeWindows();
  commands::UninstallTabStripServices();
  frame::InstallPageCommandHook({});
  frame::InstallMenuBarMenuHook({});
  charts::RemoveTrendCutMakers();
  charts::RemoveSmallQuoteBox();
  charts::RemoveKLineCutMakers();
  charts::RemoveStarFieldMaker();
  charts::InstallStudyMaker({});
  charts::InstallTableHistoryDay({});
  charts::InstallTrendPageCommand({});
  charts::InstallTechPageServices({});
  info::InstallLeftBarHypertextTab({});
  charts::InstallTrendInfoConnectionReader({});
  charts::InstallIndexInfoConnectionReader({});
  charts::InstallInfoAnswerDecoder({});
  // The wait windows are top-level windows of their own: they go before the application does.
  childframe::DestroyProgressPrompt();
  childframe::DestroySectorProgressPrompt();
  dialogs::RemoveAreaStatistics();
  pages::UninstallPageStoreServices();
  commands::InstallImportTargetHook({});
  pages::InstallDocManager(nullptr);
  pages::InstallSystemSettings({});
  pages::InstallCommandPageName({});
  pages::InstallCommandPageFinder({});
  pages::InstallPageKindOpener({});
  commands::InstallFunctionCommandHook({});
  dialogs::RemoveSettingsDialogs();
  m_docManager.reset();
  controls::ShutDownControlServices();
}

}  // namespace startup
