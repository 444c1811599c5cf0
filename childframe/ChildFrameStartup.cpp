// The page frame's one-time data start-up, its first show and its close clean-up, in the order
// the program depends on: local data before the connections use it, the formula library once the
// main window can answer it, and at close everything that holds data written back before the
// tables that the data belong to go away.

#include <QtCore/QFileInfo>
#include <QtCore/QString>

#include "childframe/CZQChildFrame.h"
#include "childframe/CalcEngineHooks.h"
#include "childframe/DataTasks.h"
#include "childframe/FrameHooks.h"
#include "childframe/FrameGlobals.h"
#include "childframe/HostCommandState.h"
#include "childframe/FrameLibraries.h"
#include "childframe/LocalStoreBinding.h"
#include "childframe/RequestSender.h"
#include "formula/compiler/CZQDataSource.h"
#include "foundation/CommManager.h"
#include "foundation/HostAllocator.h"
#include "foundation/OutsideLibraries.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RunLog.h"
#include "foundation/SiteSettings.h"
#include "marketdata/CDataInitThread.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/HisFinance.h"
#include "marketdata/InterruptedWrites.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/NegativeIndexOptions.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/StockFiles.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"
#include "settings/SharedStores.h"
#include "frame/CMainFrame.h"
#include "frame/FormulaHost.h"
#include "frame/RegisteredMessages.h"

namespace childframe {
namespace {

bool g_startedUp = false;
bool g_firstShown = false;
// The longest wait at the close for a data task to stop.
constexpr int kTaskFinishMs = 10000;
bool g_autoConnectAsked = false;

// A file that is there but gave nothing is damaged (an emptied one too: the terminal never writes
// one empty): the run log says so and start-up goes on.
void ReportIfDamaged(const std::string& path, int loaded, const char* what) {
  const QFileInfo file(QString::fromStdString(path));
  if (loaded > 0 || !file.exists()) return;
  foundation::WriteRunLog(std::string(what) + " " + path + (file.size() == 0 ? " 为空，未读入" : " 已损坏，未读入"));
}

// A damaged code file stays as it is; the run log says what of it was read.
void ReportDamagedCodeFile(const marketdata::StockFileDamage& file) {
  if (file.report.read == 0) {
    foundation::WriteRunLog("代码文件 " + file.path + " 已损坏，未读入");
    return;
  }
  foundation::WriteRunLog("代码文件 " + file.path + " 已损坏，读入 " + std::to_string(file.report.read) + " 条记录，跳过 " +
                          std::to_string(file.report.skipped) + " 条");
}

// What killed writes left behind is cleared before any store file is opened.
void ClearInterruptedWritesOnce() {
  const marketdata::InterruptedWrites cleared = marketdata::ClearInterruptedWrites(foundation::GetAppDirectory());
  if (cleared.temporariesRemoved + cleared.journalsFinished == 0) return;
  foundation::WriteRunLog("启动时清理了中断的写入：临时文件 " + std::to_string(cleared.temporariesRemoved) + " 个，" +
                          "完成或放弃的数据文件日志 " + std::to_string(cleared.journalsFinished) + " 个");
}

}  // namespace

void SetAutoConnectRequested(bool on) { g_autoConnectAsked = on; }
bool IsAutoConnectRequested() { return g_autoConnectAsked; }

bool CZQChildFrame::StartUp() {
  if (g_startedUp) return false;
  g_startedUp = true;
  CMainFrame* main = CMainFrame::Instance();
  const platform::WindowHandle owner = main ? main->MessageHandle() : Handle();

  ClearInterruptedWritesOnce();
  marketdata::LoadPinyinAbbreviations();
  marketdata::CreateBuiltInTables();
  settings::BuildFormulaHostTable(
      *settings::GetSysConfig(),
      {&settings::ColumnPropertyTablePointer(), reinterpret_cast<void*>(&foundation::HostAllocate),
       reinterpret_cast<void*>(&foundation::HostFree),
       const_cast<void*>(static_cast<const void*>(marketdata::FinanceFieldMapPointer())),
       reinterpret_cast<void*>(&frame::FormulaHostCallback)});
  GetLocalStoreBinding().Open(owner);

  // Connections are made and opened now; their timers wait for the first page (OnFirstShow).
  foundation::CCommManager& manager = foundation::GetCommManager();
  manager.SetAutoStart(false);
  manager.ConnectAll({.window = owner,
                      .message = frame::CommDataMessage(),
                      .quotes = 1,
                      .info = 1,
                      .futures = 1,
                      .forex = 1,
                      .hongKong = 1,
                      .foreign = 1});

  std::vector<marketdata::StockFileDamage> damaged;
  marketdata::LoadStockFiles("", &damaged);
  for (const marketdata::StockFileDamage& file : damaged) ReportDamagedCodeFile(file);
  settings::CSysConfig& config = *settings::GetSysConfig();
  config.LoadUserBlockDefs(0);
  config.LoadFormerNames(0);
  LoadKeyboardOrder();
  BuildColumnTable();
  marketdata::OpenAllMarketStores();
  ReportIfDamaged(marketdata::GetDefaultFinancePath(), marketdata::LoadCurrentFinance(""), "财务数据文件");
  ReportIfDamaged(marketdata::GetDefaultExRightsPath(), marketdata::LoadExRights(""), "除权数据文件");
  marketdata::LoadNegativeIndexOptions();

  // The index overview from the local store, shown before any server answers.
  GetLocalStoreBinding().AnswerIndexOverview();
  UpdateSourceStatus();
  ArmFrameTimers();
  return true;
}

bool CZQChildFrame::OnFirstShow() {
  if (g_firstShown) return false;
  g_firstShown = true;
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock& block = foundation::GetSitePublicBlock();
  sites.LoadPublic(block);
  if (g_autoConnectAsked || block.AutoConnect()) {
    // With several sites of the main kind the site test picks the current one first.
    const auto connect = [] {
      foundation::CSiteSettings reloaded;
      reloaded.LoadPublic(foundation::GetSitePublicBlock());
      foundation::GetCommManager().SetKindTimer(true, -1, true);
    };
    if (!RunLoginSiteTest(*this, connect)) foundation::GetCommManager().SetKindTimer(true, -1, true);
  } else {
    platform::PostMessage(Handle(), platform::kMsgCommand, kCommandAutoConnect, 0);
  }
  return true;
}

int CZQChildFrame::BindFormulaLibrary() {
  CMainFrame* main = CMainFrame::Instance();
  if (main == nullptr) {
    platform::MessageBox(this, "系统启动不正常,调入主窗口失败!");
    return 1;
  }
  foundation::CFormulaEditorLibrary& library = GetFormulaLibrary();
  // A missing formula library ends the program here (the essential-library handler).
  if (library.Bind() == 0) return 0;
  library.OpenCompile(main->MessageHandle(), 0, 2);
  formula::InstallFormulaHostCallback(&frame::FormulaHostCallback);
  // The grade prompt may open a modal dialog: it comes once the start-up has finished.
  platform::PostMessage(Handle(), frame::GetOrvMainMessage(), frame::GetOrvMainMessage() + kGradePromptSubCode, 0);
  return 1;
}

void CZQChildFrame::OnCloseCleanup() {
  if (!g_startedUp) return;
  // The workers that read the stores end before the stores go: the formula library's monitors
  // first, then the calculations.
  CZQChildFrame* active = GetActiveChildFrame();
  TellFormulaLibraryClosing(active != nullptr ? active->Handle() : 0);
  FinishCalc();
  FinishDataTask(kTaskFinishMs);
  ResetHostCommandState();
  // The report columns go back to the user's column file.
  DestroyColumnTable();
  marketdata::ClearPinyinTable();
  // The snapshot stores write back before the tables they mirror go (with the other shared
  // stores and the compression holder).
  marketdata::ReleaseMarketStores();
  settings::ReleaseSharedStores();
  ReleaseFrameLibraries();
  GetLocalStoreBinding().Close();
  g_startedUp = false;
}

}  // namespace childframe
