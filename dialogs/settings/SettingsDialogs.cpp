#include "dialogs/settings/SettingsDialogs.h"

#include <QtCore/QRect>
#include <QtGui/QCursor>

#include <cstdint>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/KLineFigureTypes.h"
#include "childframe/PageHooks.h"
#include "commands/CommandTargets.h"
#include "controls/dialogs/DialogTip.h"
#include "dialogs/settings/Advance.h"
#include "dialogs/settings/DisplayFieldDlg.h"
#include "dialogs/settings/DlgChangeIcon.h"
#include "dialogs/settings/DlgInputName.h"
#include "dialogs/settings/DlgLabelAdd.h"
#include "dialogs/settings/DlgRightTabSetting.h"
#include "dialogs/settings/DrawLineListDlg.h"
#include "dialogs/settings/IndicatorCalcDlg.h"
#include "dialogs/settings/LineStudySheet.h"
#include "dialogs/settings/MoveCostDlg.h"
#include "dialogs/settings/MultiPeriodInput.h"
#include "dialogs/settings/SelectContractDlg.h"
#include "dialogs/settings/SettingListBox.h"
#include "dialogs/settings/SmallInputs.h"
#include "dialogs/settings/SystemSettingsSheet.h"
#include "settings/CSysConfig.h"
#include "frame/CombinationStore.h"
#include "frame/MenuCommands.h"
#include "pages/CViewCutPage.h"
#include "pages/LabelSettingDialogs.h"
#include "pages/ObjectRequestWindows.h"
#include "views/CZQView.h"
#include "views/DrawObjectProperties.h"

namespace dialogs {
namespace {

CSettingListBox*& PopupSlot() {
  static CSettingListBox* popup = nullptr;
  return popup;
}

std::function<void(charts::CDrawTechKLine*, int, int)>& EarlierPageCommand() {
  static std::function<void(charts::CDrawTechKLine*, int, int)> earlier;
  return earlier;
}

}  // namespace

CSettingListBox* CombinationPopup() { return PopupSlot(); }

CSettingListBox* ShowCombinationPopup(QWidget* page, QPoint screen) {
  if (CSettingListBox* open = PopupSlot()) open->DestroyWindow();
  PopupSlot() = nullptr;
  auto* popup = new CSettingListBox;
  if (!popup->CreatePopup(CSettingListBox::OwnerSlot(&PopupSlot()), kListSorted,
                          QRect(screen, QSize(kCombinationPopupWidth, kCombinationPopupHeight)), page)) {
    delete popup;
    return nullptr;
  }
  frame::FillCombinationList(&popup->List());
  PopupSlot() = popup;
  return popup;
}

void InstallSettingsDialogs() {
  InstallLineStudyPropertySheet();
  // 工具 → 系统设置 and the pages' openers of the settings sheet.
  InstallSystemSettingsSheet();
  commands::InstallCommandTarget(kCommandMultiPeriod, &RunMultiPeriodPrompt);
  InstallChooserCommands();
  InstallFieldDialogs();
  // The name prompt of the work-space manager (a new work space's name).
  childframe::InstallPublicInputDialog([](QWidget* parent, childframe::PublicInputRequest& request) {
    const std::string text =
        RunPublicInputDialog(request.caption, request.prompt, request.text, &request.existing, request.options, parent);
    if (text.empty()) return false;
    request.text = text;
    return true;
  });
  settings::InstallDialogTipStyleSink([](const settings::DialogTipStyle& style) {
    auto font = [](const settings::CFontItem* item) { return item != nullptr ? &item->GetFont() : nullptr; };
    auto colour = [](const settings::CColorItem* item) { return item != nullptr ? &item->colour : nullptr; };
    controls::SetDialogTipStyle(font(style.bodyFont), font(style.titleFont), colour(style.bodyBackground),
                                colour(style.bodyText), colour(style.titleBackground), colour(style.titleText));
  });
  // A chart's title item of the combinations opens their floating list at the pointer; the
  // figure's other page commands go where they went before.
  charts::KLineFigureHooks hooks = charts::GetKLineFigureHooks();
  EarlierPageCommand() = hooks.pageCommand;
  hooks.pageCommand = [](charts::CDrawTechKLine* figure, int command, int argument) {
    if (command == kPageRequestTitleItem && argument == kTitleItemCombinations) {
      // The page answers its chart's request; a view that is no page shows the list itself.
      views::CZQView* view = figure != nullptr ? figure->OwnView() : nullptr;
      if (auto* page = dynamic_cast<pages::CViewCutPage*>(view)) {
        page->OnObjectRequest(pages::kRequestIndicatorChoice,
                              reinterpret_cast<void*>(static_cast<std::intptr_t>(kTitleItemCombinations)));
        return;
      }
      ShowCombinationPopup(view != nullptr ? view->ViewWindow() : nullptr, QCursor::pos());
      return;
    }
    if (EarlierPageCommand()) EarlierPageCommand()(figure, command, argument);
  };
  charts::InstallKLineFigureHooks(hooks);
  pages::ObjectRequestWindows windows = pages::GetObjectRequestWindows();
  windows.chartSetList = [](pages::CViewCutPage& page, QPoint screen) { ShowCombinationPopup(&page, screen); };
  pages::InstallObjectRequestWindows(std::move(windows));
  // 画线列表 of the chart pages' context menu.
  views::InstallStudyListDialog(&OpenDrawLineList);
  commands::InstallCommandTarget(kCommandCostSettings, &RunMoveCostSettings);
  commands::InstallCommandTarget(kCommandUserFeedback, &RunFeedbackDialog);
  commands::InstallCommandTarget(kCommandChangeIcon, &RunChangeIconDialog);
  commands::InstallCommandTarget(kCommandChangeIconToo, &RunChangeIconDialog);
  // The chart pages' template names, their top tab buttons and the right-hand tab groups.
  pages::InstallTemplateNameDialog(&RunTemplateNameDialog);
  pages::InstallLabelAddDialog(&RunLabelAddDialog);
  commands::InstallCommandTarget(kCommandRightTabSettings, &RunRightTabSettings);
  // 功能 → 指标计算器: an indicator's latest values as columns of the active page's quote list.
  InstallIndicatorCalculator();
}

void RemoveSettingsDialogs() {
  views::InstallPropertySheet({});
  RemoveSystemSettingsSheet();
  commands::InstallCommandTarget(kCommandMultiPeriod, {});
  RemoveChooserCommands();
  RemoveFieldDialogs();
  childframe::InstallPublicInputDialog({});
  settings::InstallDialogTipStyleSink({});
  charts::KLineFigureHooks hooks = charts::GetKLineFigureHooks();
  hooks.pageCommand = EarlierPageCommand();
  charts::InstallKLineFigureHooks(hooks);
  EarlierPageCommand() = {};
  views::InstallStudyListDialog({});
  pages::ObjectRequestWindows windows = pages::GetObjectRequestWindows();
  windows.chartSetList = {};
  pages::InstallObjectRequestWindows(std::move(windows));
  commands::InstallCommandTarget(kCommandCostSettings, {});
  commands::InstallCommandTarget(kCommandUserFeedback, {});
  commands::InstallCommandTarget(kCommandChangeIcon, {});
  commands::InstallCommandTarget(kCommandChangeIconToo, {});
  pages::InstallTemplateNameDialog({});
  pages::InstallLabelAddDialog({});
  commands::InstallCommandTarget(kCommandRightTabSettings, {});
  RemoveIndicatorCalculator();
  if (CSettingListBox* open = PopupSlot()) delete open;
  PopupSlot() = nullptr;
}

}  // namespace dialogs
