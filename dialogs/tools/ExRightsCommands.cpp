#include "dialogs/tools/ExRightsCommands.h"

#include <QtCore/QPointer>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/KLineFigureTypes.h"
#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "commands/ViewCommands.h"
#include "dialogs/tools/DlgExRightsData.h"
#include "marketdata/ExRightsData.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewMulti.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "views/CZQBaseView.h"

namespace dialogs {
namespace {

// The modeless window's owner slot: the window empties it when it goes.
CDlgExRightsData* g_advanced = nullptr;

std::function<void(charts::CDrawTechKLine*, int, int)>& EarlierPageCommand() {
  static std::function<void(charts::CDrawTechKLine*, int, int)> earlier;
  return earlier;
}

QWidget* ExRightsOwner() { return CMainFrame::Instance(); }

const foundation::CStockRecord* PageStock(childframe::CZQChildFrame& frame) {
  views::CZQBaseView* view = commands::GetActiveZQView(frame);
  return view != nullptr ? view->GetStockForMode() : nullptr;
}

bool RunExRightsData(childframe::CZQChildFrame& frame, std::uint32_t) {
  OpenExRightsDialog(kExRightsFull, PageStock(frame));
  return true;
}

bool RunAdvancedAdjust(childframe::CZQChildFrame& frame, std::uint32_t) {
  OpenExRightsDialog(kExRightsAdvanced, PageStock(frame));
  return true;
}

bool RunAdjustment(childframe::CZQChildFrame& frame, std::uint32_t command) {
  views::CZQBaseView* view = commands::GetActiveZQView(frame);
  if (view == nullptr) return false;
  // A multi-chart grid adjusts all its panes.
  if (auto* page = dynamic_cast<pages::CViewCutPage*>(view)) {
    auto* multi = dynamic_cast<pages::CViewMulti*>(page->GetTopPageView());
    if (multi != nullptr && multi->HasPageStyle(pages::kMultiStyleStock | pages::kMultiStylePeriod) != 0) {
      multi->OnAdjustCommand(command);
      return true;
    }
  }
  SetExRightsApplied(view, view->GetStockForMode(), command == kCommandAdjustNone ? 0 : 1);
  return true;
}

}  // namespace

CDlgExRightsData* AdvancedExRightsWindow() { return g_advanced; }

void OpenExRightsDialog(int mode, const foundation::CStockRecord* stock) {
  if (mode == kExRightsFull) {
    CDlgExRightsData dialog(ExRightsOwner(), kExRightsFull);
    dialog.SetInstrument(stock);
    dialog.DoModal();
    return;
  }
  if (g_advanced == nullptr) {
    auto* window = new CDlgExRightsData(ExRightsOwner(), mode);
    window->SetOwnerSlot(controls::COrvBaseDialog::OwnerSlot(&g_advanced));
    g_advanced = window;
    window->SetInstrument(stock);
    if (!window->CreateAdvanced(ExRightsOwner())) {
      g_advanced = nullptr;
      delete window;
      return;
    }
  } else {
    g_advanced->ShowInstrument(stock);
  }
  g_advanced->ShowDialog(controls::sw::kShowNormal);
  if (g_advanced->isHidden()) g_advanced->show();
  g_advanced->raise();
  g_advanced->activateWindow();
}

int SetExRightsApplied(views::CZQBaseView* view, const foundation::CStockRecord* stock, int flag) {
  if (view == nullptr) return 3;
  if (stock == nullptr) {
    view->InvalidateObject(nullptr);
    return -1;
  }
  std::vector<const marketdata::ExRightsItem*> held;
  marketdata::ExRightsItems* items = nullptr;
  if (marketdata::CopyExRightsRecords(&stock->Code(), held) > 0) items = marketdata::FindExRightsRecords(&stock->Code());
  if (items == nullptr) {
    view->InvalidateObject(nullptr);
    return -2;
  }
  for (const auto& item : *items) {
    if (item != nullptr) item->inUse = static_cast<std::uint8_t>(flag);
  }
  if (auto* page = dynamic_cast<pages::CViewCutPage*>(view)) {
    page->OnSettingsChange(frame::CompileUpdateDataMessage() - 1, reinterpret_cast<std::intptr_t>(items));
  }
  view->InvalidateObject(nullptr);
  CDlgExRightsData::ShowStoreAgain();
  return 0;
}

void InstallExRightsCommands() {
  pages::InstallPaneExRightsReload([](views::CZQBaseView& pane, bool on) {
    SetExRightsApplied(&pane, pane.GetStockForMode(), on ? 1 : 0);
  });
  commands::InstallCommandTarget(kCommandExRightsData, &RunExRightsData);
  commands::InstallCommandTarget(kCommandAdvancedAdjust, &RunAdvancedAdjust);
  for (const std::uint32_t command : {kCommandAdjustForward, kCommandAdjustBackward, kCommandAdjustNone}) {
    commands::InstallCommandTarget(command, &RunAdjustment);
  }
  // A double click on a chart's ex-rights mark asks for the events of its instrument.
  charts::KLineFigureHooks hooks = charts::GetKLineFigureHooks();
  EarlierPageCommand() = hooks.pageCommand;
  hooks.pageCommand = [](charts::CDrawTechKLine* figure, int command, int argument) {
    if (command == static_cast<int>(kCommandExRightsData)) {
      views::CZQView* view = figure != nullptr ? figure->OwnView() : nullptr;
      const foundation::CStockRecord* stock = figure != nullptr ? figure->GetStockRecord() : nullptr;
      if (stock == nullptr && view != nullptr) stock = view->GetStockForMode();
      OpenExRightsDialog(kExRightsAdvanced, stock);
      return;
    }
    if (EarlierPageCommand()) EarlierPageCommand()(figure, command, argument);
  };
  charts::InstallKLineFigureHooks(hooks);
}

void RemoveExRightsCommands() {
  for (const std::uint32_t command : {kCommandExRightsData, kCommandAdvancedAdjust, kCommandAdjustForward,
                                      kCommandAdjustBackward, kCommandAdjustNone}) {
    commands::InstallCommandTarget(command, {});
  }
  charts::KLineFigureHooks hooks = charts::GetKLineFigureHooks();
  hooks.pageCommand = EarlierPageCommand();
  charts::InstallKLineFigureHooks(hooks);
  EarlierPageCommand() = {};
  if (g_advanced == nullptr) return;
  QPointer<CDlgExRightsData> open = g_advanced;
  open->DestroyWindow();
  delete open.data();
  g_advanced = nullptr;
}

}  // namespace dialogs
