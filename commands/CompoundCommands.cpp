#include "commands/CompoundCommands.h"

#include <QtCore/QDir>
#include <QtWidgets/QStatusBar>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameHooks.h"
#include "childframe/MultiPeriodPrompt.h"
#include "commands/CommandTargets.h"
#include "commands/ViewCommands.h"
#include "controls/dialogs/MessageBoxes.h"
#include "foundation/CommManager.h"
#include "foundation/ProgramPaths.h"
#include "pages/CViewCutPage.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "settings/CSysConfig.h"
#include "frame/CMainFrame.h"
#include "views/CZQBaseView.h"

namespace commands {
namespace {

constexpr std::uint32_t kCompoundFullScreenBit = 0x100;
constexpr std::uint32_t kCompoundExRightsOn = 0x40000;
constexpr std::uint32_t kCompoundExRightsBackward = 0x80000;
constexpr int kCompoundPeriodKey = 0x77;  // F8
constexpr std::int32_t kAnalysisReportPage = 26024;
constexpr std::int32_t kDefaultPageCommand = -1;

settings::CSysConfig& CompoundConfig() { return *settings::GetSysConfig(); }

bool ForwardExRightsOn() {
  const settings::CSysConfig& config = CompoundConfig();
  return config.TestFlags(kCompoundExRightsOn, 0) && !config.TestFlags(kCompoundExRightsBackward, 0);
}

// The view takes the adjustment (1 adjust, 0 not): the installed work switches the events of the
// page's instrument on or off (every one of them); then the page's chart loads its bars again in
// the adjustment chosen.
void ApplyExRights(childframe::CZQChildFrame& frame, views::CZQBaseView* view, std::uint32_t command) {
  if (view == nullptr) return;
  if (HasCommandTarget(command)) RunCommandTarget(frame, command, "复权");
  view->OnMainObjectCommand(command);
  view->InvalidateObject(nullptr);
}

bool CopySchemeBackup(const std::string& folder, const char* name) {
  std::string bytes;
  if (platform::ReadWholeFile(folder + name + ".bak", bytes) != platform::FileReadResult::kOk) return false;
  return platform::WriteFileAtomically(folder + name, std::string_view(bytes));
}

}  // namespace

void RunPeriodCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  views::CZQBaseView* view = GetActiveZQView(frame);
  if (command == 29852 && childframe::IsMultiPeriodPromptOn() && HasCommandTarget(command)) {
    // The multi-day input dialog; a cancelled dialog ends the command.
    if (!RunCommandTarget(frame, command, "多日线")) return;
  }
  if (view != nullptr && !view->IsInSplitPage()) {
    // The default page opens on the instrument the view showed.
    const foundation::CStockRecord* stock = view->GetStockForMode();
    childframe::CZQChildFrame* opened = childframe::OpenPageByCommand(kDefaultPageCommand);
    if (opened == nullptr) return;
    view = GetActiveZQView(*opened);
    if (view == nullptr) return;
    if (auto* page = dynamic_cast<pages::CViewCutPage*>(view); page != nullptr && stock != nullptr) page->SwitchPage(stock, true);
  }
  if (view == nullptr || !IsViewOfClass(view, kCutPageClass)) return;
  const int period = static_cast<int>(command) - 29843;
  const int days = CompoundConfig().MultiDayLimit();
  SendViewKey(*view, kCompoundPeriodKey,
              (static_cast<std::uint32_t>(period) << 16) | (static_cast<std::uint32_t>(days) & 0xFFFF));
}

void ToggleFullScreen(childframe::CZQChildFrame& frame) {
  settings::CSysConfig& config = CompoundConfig();
  CMainFrame* main = CMainFrame::Instance();
  if (!config.TestFlags(kCompoundFullScreenBit, 0)) {
    controls::MessageBoxDontAskAgain(&frame,
                                     "将切换到全屏状态。\n可用Alt+Enter组合键或是单击左下角的“菜单”返回到非全屏状态!",
                                     "提示", 0x2000030, 0, 0, "切换到全屏状态");
    config.SetFlags(kCompoundFullScreenBit, 0);
    if (main != nullptr) {
      main->showFullScreen();
      if (!main->statusBar()->isVisible()) main->statusBar()->show();
    }
    return;
  }
  config.ClearFlags(kCompoundFullScreenBit, 0);
  if (main != nullptr) {
    main->showNormal();
    main->showMaximized();
  }
}

int AnalysisReportKind(std::uint32_t command) {
  if (command >= 29864 && command <= 29868) return 137;
  switch (command) {
    case 29870: return 134;
    case 29872: case 29896: return 144;
    case 29897: return 135;
    default: break;
  }
  if (command >= 29913 && command <= 29917) return 136;
  return 0;
}

void OpenAnalysisReport(childframe::CZQChildFrame& frame, std::uint32_t command) {
  if (GetActiveZQView(frame) == nullptr) return;
  childframe::CZQChildFrame* opened = childframe::OpenPageByCommand(kAnalysisReportPage);
  if (opened == nullptr) {
    SayNotAvailable("分析报表");
    return;
  }
  if (AnalysisReportKind(command) == 0) return;
  // The report page computes the report of the command (its table's work); until the reports
  // are there the page opens empty and says so.
  if (HasCommandTarget(command)) {
    RunCommandTarget(*opened, command, "分析报表");
  } else {
    SayNotAvailable("分析报表");
  }
}

void RunExRightsCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  views::CZQBaseView* view = GetActiveZQView(frame);
  settings::CSysConfig& config = CompoundConfig();
  if (command == 29929) {
    const std::uint32_t next = ForwardExRightsOn() ? 29926u
                               : config.TestFlags(kCompoundExRightsBackward, 0) ? 29928u
                                                                              : 29925u;
    platform::SendMessage(frame.Handle(), platform::kMsgCommand, next, 0);
    return;
  }
  if (command == 29927) {
    if (view != nullptr) RunCommandTarget(frame, command, "高级复权");
    return;
  }
  if (view == nullptr) return;
  // 29925 on a page that already adjusts forward switches the adjustment off.
  if (command == 29925 && view->IsInSplitPage() && ForwardExRightsOn()) command = 29928;
  switch (command) {
    case 29925:
      config.SetFlags(kCompoundExRightsOn, 0);
      config.ClearFlags(kCompoundExRightsBackward, 0);
      break;
    case 29926: config.SetFlags(kCompoundExRightsOn | kCompoundExRightsBackward, 0); break;
    case 29928: config.ClearFlags(kCompoundExRightsOn | kCompoundExRightsBackward, 0); break;
    default: return;
  }
  ApplyExRights(frame, view, command);
}

void ReinitialiseData(childframe::CZQChildFrame& frame) {
  // The initialisation data are asked from a server again: without a connection they would be
  // deleted with nothing to replace them.
  if (foundation::GetCommManager().CountConnected() == 0) {
    platform::MessageBox(&frame, "未连接主站，不能重新初始化数据。");
    return;
  }
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kInitDat);
  if (!folder.empty()) {
    QDir dir(QString::fromStdString(folder));
    // Only the contents go: the folder itself is where the answers are stored again.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (entry.isDir() && !entry.isSymLink()) {
        QDir(entry.absoluteFilePath()).removeRecursively();
      } else {
        QFile::remove(entry.absoluteFilePath());
      }
    }
  }
  frame.RequestStartupData(2, 258);
}

bool RestoreDefaultSchemes(bool tellUser) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kSetting);
  const bool colours = CopySchemeBackup(folder, "ColorTempl.cfg");
  const bool fonts = CopySchemeBackup(folder, "FontTempl.cfg");
  const bool restored = colours && fonts;
  if (tellUser) {
    platform::MessageBox(nullptr, restored ? "恢复默认设置成功,重新运行软件." : "恢复默认设置失败.");
  }
  return restored;
}

}  // namespace commands
