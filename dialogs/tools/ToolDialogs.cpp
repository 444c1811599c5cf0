#include "dialogs/tools/ToolDialogs.h"

#include <QtCore/QPointer>
#include <algorithm>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameCommands.h"
#include "childframe/FrameHooks.h"
#include "childframe/RequestTag.h"
#include "commands/CommandTargets.h"
#include "commands/UserRecordRequest.h"
#include "dialogs/tools/CatchScreenDlg.h"
#include "dialogs/tools/DlgBrokerList.h"
#include "dialogs/tools/DlgChangePassword.h"
#include "dialogs/tools/DlgSrvCondition.h"
#include "dialogs/tools/DlgUniteAnalysis.h"
#include "dialogs/tools/ExpressStylePage.h"
#include "dialogs/tools/FloatProfitCalcDlg.h"
#include "dialogs/tools/FutureDlg.h"
#include "dialogs/tools/GannParamDlg.h"
#include "dialogs/tools/ReplayDlg.h"
#include "dialogs/tools/DlgFuturesCalc.h"
#include "dialogs/tools/RuxQZReportDlg.h"
#include "dialogs/tools/DrawLineForXiaDanTools.h"
#include "dialogs/tools/TradeBackTest.h"
#include "dialogs/tools/Stock2HKDlg.h"
#include "dialogs/tools/TLFXDlg.h"
#include "dialogs/tools/TabSetupCommands.h"
#include "dialogs/tools/TradingBox.h"
#include "dialogs/tools/DlgInvestCalc.h"
#include "foundation/CommParamsFile.h"
#include "foundation/SiteSettings.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "settings/CurrentStock.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"

namespace dialogs {
namespace {

// The stock calculator's owner slot: the window empties it when it goes.
CDlgInvestCalc* g_stockCalculator = nullptr;
// The server condition window's owner slot, emptied the same way.
PimDlgSrvCondition* g_serverConditions = nullptr;

QWidget* MainWindow() { return CMainFrame::Instance(); }

void Tell(const char* text) {
  platform::MessageBox(MainWindow(), text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

}  // namespace

CDlgInvestCalc* StockCalculator() { return g_stockCalculator; }

bool OpenStockCalculator(childframe::CZQChildFrame&, std::uint32_t) {
  if (g_stockCalculator == nullptr) {
    g_stockCalculator = new CDlgInvestCalc(MainWindow());
    g_stockCalculator->SetOwnerSlot(controls::COrvBaseDialog::OwnerSlot(&g_stockCalculator));
  }
  g_stockCalculator->ShowCentred(MainWindow());
  return true;
}

bool RunFuturesCalculator(childframe::CZQChildFrame&, std::uint32_t) {
  CDlgFuturesCalc dialog(nullptr);
  dialog.DoModal();
  // The dialog writes the table again when it goes; a file that cannot be written is told here.
  if (!dialog.SaveTable()) Tell(kFuturesFileNotSaved);
  return true;
}

bool RunFloatProfitCalculator(childframe::CZQChildFrame&, std::uint32_t) {
  CFloatProfitCalcDlg dialog(MainWindow());
  dialog.DoModal();
  return true;
}

PimDlgSrvCondition* ServerConditions() { return g_serverConditions; }

bool OpenServerConditions(childframe::CZQChildFrame&, std::uint32_t) {
  if (g_serverConditions == nullptr) {
    g_serverConditions = new PimDlgSrvCondition(&g_serverConditions, MainWindow());
    return true;
  }
  g_serverConditions->ShowDialog(controls::sw::kShowNormal);
  g_serverConditions->raise();
  g_serverConditions->activateWindow();
  return true;
}

bool OpenSystemStockPool(childframe::CZQChildFrame& frame, std::uint32_t) {
  constexpr int kQuoteReportPage = 26201;
  const std::vector<std::byte> request =
      BuildConditionRequest(kSystemStockPoolName, childframe::AdvanceRequestTag(1), kCommandSystemStockPool);
  frame.SendRequest(request, 1, 1);
  settings::ViewRequestBlock block;
  block.kind = -1;
  block.SetText(kSystemStockPoolName);
  const auto list = [&block](childframe::CZQChildFrame& target) {
    return platform::SendMessage(target.Handle(), frame::CompileDragDataMessage(), childframe::kSectorListCode,
                                 reinterpret_cast<platform::LParam>(&block)) != 0;
  };
  if (list(frame)) return true;
  childframe::CZQChildFrame* report = childframe::OpenPageByCommand(kQuoteReportPage);
  return report != nullptr && list(*report);
}

bool RunChangePassword(childframe::CZQChildFrame& frame, std::uint32_t) {
  foundation::SitePublicBlock site;
  foundation::CSiteSettings().LoadPublic(site);
  CDlgChangePassword dialog(MainWindow());
  dialog.SetUserName(site.CommonText1());
  if (dialog.DoModal() != controls::kIdOk) return true;
  // The frame's handle is the key the server's answer comes back under.
  if (commands::SendPasswordChangeRequest(dialog.Record(), static_cast<std::uint32_t>(frame.Handle())) == 0) {
    Tell(kNotConnectedForPassword);
  }
  return true;
}

void InstallToolDialogs() {
  InstallTradeBackTestMarks();
  commands::InstallCommandTarget(kCommandStockCalculator, &OpenStockCalculator);
  commands::InstallCommandTarget(kCommandFuturesCalculator, &RunFuturesCalculator);
  commands::InstallCommandTarget(kCommandChangePassword, &RunChangePassword);
  commands::InstallCommandTarget(kCommandScreenCapture, &RunScreenCapture);
  InstallBrokerList();
  InstallOptionReport();
  commands::InstallCommandTarget(kCommandFloatProfit, &RunFloatProfitCalculator);
  commands::InstallCommandTarget(kCommandServerConditions, &OpenServerConditions);
  commands::InstallCommandTarget(kCommandSystemStockPool, &OpenSystemStockPool);
  commands::InstallCommandTarget(kCommandArbitrage, &RunArbitrageDialog);
  InstallStock2HK();
  InstallUniteAnalysis();
  InstallTabSetupDialogs();
  InstallGannParamDialogs();
  commands::InstallCommandTarget(kCommandKLineForecast, &RunKLineForecast);
  commands::InstallCommandTarget(kCommandHistoryReplay, &RunHistoryReplay);
  InstallExpressStylePage();
  InstallOrderLineTools();
  InstallTradingBox();
}

void RemoveToolDialogs() {
  for (const std::uint32_t command :
       {kCommandStockCalculator, kCommandFuturesCalculator, kCommandChangePassword, kCommandScreenCapture,
        kCommandFloatProfit, kCommandServerConditions, kCommandSystemStockPool, kCommandArbitrage}) {
    commands::InstallCommandTarget(command, {});
  }
  RemoveBrokerList();
  RemoveOptionReport();
  RemoveStock2HK();
  RemoveUniteAnalysis();
  RemoveTabSetupDialogs();
  RemoveGannParamDialogs();
  commands::InstallCommandTarget(kCommandKLineForecast, {});
  commands::InstallCommandTarget(kCommandHistoryReplay, {});
  RemoveExpressStylePage();
  RemoveOrderLineTools();
  RemoveTradingBox();
  if (g_serverConditions != nullptr) {
    QPointer<PimDlgSrvCondition> conditions = g_serverConditions;
    conditions->DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
    delete conditions.data();
    g_serverConditions = nullptr;
  }
  if (g_stockCalculator == nullptr) return;
  QPointer<CDlgInvestCalc> open = g_stockCalculator;
  // Closed as the user closes it: the profile values are written.
  open->DispatchMessage(platform::kMsgCommand, controls::kIdCancel, 0);
  delete open.data();
  g_stockCalculator = nullptr;
}

}  // namespace dialogs
