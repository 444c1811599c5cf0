#include <QtWidgets/QApplication>

#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "dialogs/settings/IndexBarDialog.h"
#include "dialogs/settings/PageSpecCommand.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "frame/CMainStatusWnd.h"
#include "settings/CurrentStock.h"
#include "sectors/SectorHooks.h"

namespace dialogs {
namespace {

// The market class of the instrument the frame's page shows, 0 without one.
foundation::MarketType PageMarketClass(childframe::CZQChildFrame& frame) {
  return foundation::GetMarketClass(frame.GetCurrentCodeRecord().code.marketType);
}

bool RunChooserCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  CSelectContractDlg chooser(&frame);
  chooser.m_mode = command == kCommandOverlay ? kSelectOverlay : kSelectOpen;
  chooser.m_marketType = PageMarketClass(frame);
  chooser.DoModal();
  return true;
}

bool RunIndexBarCommand(childframe::CZQChildFrame&, std::uint32_t) {
  frame::CMainStatusWnd* status = frame::CMainStatusWnd::Instance();
  if (status == nullptr) {
    commands::SayNotAvailable("指数条设置");
    return false;
  }
  status->EditIndexBarSettings();
  return true;
}

bool ChooseContracts(QWidget* parent, std::vector<foundation::CStockRecord*>& chosen) {
  CSelectContractDlg chooser(parent);
  chooser.m_mode = kSelectMultiple;
  chooser.m_pStockArray = &chosen;
  return chooser.DoModal() == controls::kIdOk;
}

}  // namespace

void InstallChooserCommands() {
  commands::InstallCommandTarget(kCommandSelectContract, &RunChooserCommand);
  commands::InstallCommandTarget(kCommandOverlay, &RunChooserCommand);
  commands::InstallCommandTarget(kCommandIndexBarSettings, &RunIndexBarCommand);
  controls::GetSectorHooks().chooseContracts = &ChooseContracts;
  frame::InstallIndexBarEditor([](QWidget* parent, frame::IndexBarDialogValues& values) {
    if (!RunIndexBarDialog(parent, values)) return false;
    AskIndexBarQuotes();
    return true;
  });
  InstallIndexBarQuotes();
  // The frame's quick page commands choose with the chooser too.
  InstallPageSpecCommand();
}

void RemoveChooserCommands() {
  commands::InstallCommandTarget(kCommandSelectContract, {});
  commands::InstallCommandTarget(kCommandOverlay, {});
  commands::InstallCommandTarget(kCommandIndexBarSettings, {});
  controls::GetSectorHooks().chooseContracts = {};
  frame::InstallIndexBarEditor({});
  RemovePageSpecCommand();
}

}  // namespace dialogs
