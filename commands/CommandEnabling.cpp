#include "commands/CommandEnabling.h"

#include <QtWidgets/QStatusBar>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "commands/FunctionCommands.h"
#include "commands/ViewCommands.h"
#include "foundation/CStockRecord.h"
#include "foundation/CommManager.h"
#include "grids/framework/CZQGridTable.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewMenuPage.h"
#include "pages/CViewMulti.h"
#include "pages/CViewQuote.h"
#include "settings/CSysConfig.h"
#include "frame/CMainFrame.h"
#include "views/CZQBaseView.h"

namespace commands {
namespace {

constexpr std::uint32_t kEnableCrossCursorBit = 0x200;
constexpr std::uint32_t kEnableFullScreenBit = 0x100;
constexpr std::uint32_t kEnableRightBarBit = 0x80;
constexpr std::uint32_t kEnableExRightsOn = 0x40000;
constexpr std::uint32_t kEnableExRightsBackward = 0x80000;
constexpr int kFinanceReportKind = 144;
constexpr int kContractListKind = 272;
constexpr std::uint32_t kLargeQuoteTableOption = 0x100000;
constexpr int kPageModeSectorRange = 15;

commands::FunctionPaletteShownHook& PaletteShownSlot() {
  static commands::FunctionPaletteShownHook hook;
  return hook;
}

bool Flag(std::uint32_t bit) { return settings::GetSysConfig()->TestFlags(bit, 0); }

bool ModeIn(int mode, std::initializer_list<int> modes) {
  for (int m : modes) {
    if (m == mode) return true;
  }
  return false;
}

int CurrentKind(views::CZQBaseView& view) {
  const settings::CodeRecord* record = view.GetCurrentCodeRecord();
  return record != nullptr ? record->kind : 0;
}

// The instrument of the view's record, or of its report table when it shows one.
std::uint16_t RecordInstrumentType(views::CZQBaseView& view) {
  // The multi-chart page works on the instrument of its active pane or current ranking row.
  if (auto* multi = dynamic_cast<pages::CViewMulti*>(&view)) {
    const foundation::CStockRecord* stock = multi->WorkedStock();
    return stock != nullptr ? stock->Code().marketType : 0;
  }
  if (view.HasActiveTable()) {
    const foundation::CStockRecord* stock = view.GetTableStock();
    return stock != nullptr ? stock->Code().marketType : 0;
  }
  const settings::CodeRecord* record = view.GetCodeRecord();
  return record != nullptr && !record->code.IsNull() ? record->code.marketType : 0;
}

bool IsStockNotIndex(std::uint16_t type) {
  return (type & 0xF000) == foundation::kMarketClassStock && !IsExchangeIndexType(type);
}

// Step 5: the record kinds that can be exported.
bool IsExportableKind(int kind) {
  return ModeIn(kind, {96, 105, 130, 131, 132, 133, 153, 161, 162, 163, 117}) || (kind >= 16 && kind <= 40);
}

void Decide(frame::CommandUi& ui, bool enabled) { ui.enabled = enabled; }

// The table of step 14, with a view.
bool DecideWithView(views::CZQBaseView& view, frame::CommandUi& ui) {
  const std::uint32_t command = ui.command;
  const int mode = view.GetPageModeOf(nullptr);
  const bool cutPage = IsViewOfClass(&view, kCutPageClass);
  switch (command) {
    case 29801:
      if (cutPage && mode >= 3 && mode <= 9) {
        ui.enabled = true;
        ui.checked = Flag(kEnableCrossCursorBit);
      } else {
        ui.enabled = false;
      }
      return true;
    case 29803: {
      Decide(ui, view.GetMainObject() != nullptr);
      const auto* page = dynamic_cast<const pages::CViewCutPage*>(&view);
      ui.text = page != nullptr && page->IsAutoPageChange() ? "停止自动换页" : "自动换页";
      return true;
    }
    case 29856: case 29857:
      if (CurrentKind(view) == kFinanceReportKind) {
        ui.enabled = false;
        return true;
      }
      return false;
    case 29863: case 29874: case 29924: case 29981:
      if (!cutPage) return false;
      ui.enabled = mode == 4 || mode == 5;
      if (command == 29981) ui.checked = view.MainObjectHasStyle(0x8000);
      return true;
    case 29877: case 30074: case 30075: {
      const std::uint16_t type = RecordInstrumentType(view);
      const std::uint16_t group = type & 0xFFF0;
      ui.enabled = type != 0 && group != 0x1400 && group != 0x1800 && group != 0x2400 && group != 0x2800;
      return true;
    }
    case 30009: case 30017:
      if (!IsViewOfClass(&view, kMenuPageClass)) return false;
      // Only below the menu's root level is there a level to go back to.
      if (const auto* menu = dynamic_cast<const pages::CViewMenuPage*>(&view)) {
        ui.enabled = !menu->IsAtRoot();
      } else {
        ui.enabled = !view.History().empty();
      }
      return true;
    case 30012:
      ui.enabled = CurrentKind(view) != kFinanceReportKind && mode != 4 && mode != 5;
      return true;
    case 30013:
      if (view.GetMainObject() != nullptr && mode == 3) {
        ui.enabled = view.MainObjectHasStyle(0x400000) || view.MainObjectHasStyle(0x200000);
      } else {
        ui.enabled = !ModeIn(mode, {3, 6, 7, 8, 9});
      }
      return true;
    case 30014: {
      const settings::CodeRecord* record = view.GetCurrentCodeRecord();
      if (record == nullptr) return false;
      if (record->kind == kFinanceReportKind) {
        ui.enabled = false;
        return true;
      }
      const std::uint16_t type = record->code.marketType;
      const std::uint16_t group = type & 0xFFF0;
      ui.enabled = (group != 0x1100 && group != 0x1200) || (type & 0xF) != 0;
      return true;
    }
    case 30024: ui.enabled = IsStockNotIndex(RecordInstrumentType(view)); return true;
    case 30038:
      if (view.GetMainObject() != nullptr && mode == 3) {
        ui.enabled = !view.MainObjectHasStyle(0x400000);
      } else {
        ui.enabled = mode == 4;
      }
      return true;
    case 30070: ui.enabled = mode >= 3 && mode <= 9; return true;
    case 30071: ui.enabled = mode == 4 || mode == 5; return true;
    case 30648: {
      const settings::CodeRecord* record = view.GetCodeRecord();
      ui.enabled = record != nullptr && IsStockNotIndex(record->code.marketType);
      return true;
    }
    case 27332: ui.checked = (view.GetTableOptions() & kLargeQuoteTableOption) != 0; return true;
    case 26233:
      if (CurrentKind(view) != kFinanceReportKind) return false;
      ui.enabled = false;
      return true;
    default: return false;
  }
}

// Commands decided the same with or without a view.
bool DecideAlways(childframe::CZQChildFrame& frame, frame::CommandUi& ui) {
  switch (ui.command) {
    case 29799:
      if (CMainFrame* main = CMainFrame::Instance()) ui.checked = main->statusBar()->isVisible();
      return true;
    case 29802: ui.checked = CMainFrame::Instance() != nullptr; return true;
    case 29796:
      if (CMainFrame* main = CMainFrame::Instance()) ui.checked = main->IsMainToolBarShown();
      return true;
    case 29797:
      if (CMainFrame* main = CMainFrame::Instance()) ui.checked = main->IsDrawToolBarShown();
      return true;
    case 29812: ui.radio = frame.IsAlarmRunning(); return true;
    case 29884: ui.checked = PaletteShownSlot() && PaletteShownSlot()(); return true;
    case 29925: ui.checked = Flag(kEnableExRightsOn) && !Flag(kEnableExRightsBackward); return true;
    case 29926: ui.checked = Flag(kEnableExRightsBackward); return true;
    case 29928: ui.checked = !Flag(kEnableExRightsOn); return true;
    case 29974:
      if (ui.inMenu) {
        const platform::WindowHandle bar = frame.FindControlBar(4096);
        const bool shown = bar != 0 ? platform::Window::FromHandle(bar) != nullptr &&
                                          platform::Window::FromHandle(bar)->isVisible()
                                    : Flag(kEnableRightBarBit);
        ui.text = shown ? "隐藏右边信息栏" : "显示右边信息栏";
      }
      return true;
    case 29996:
      if (ui.inMenu) ui.text = Flag(kEnableFullScreenBit) ? "关闭全屏显示\tALT+ENTER" : "全屏显示\tALT+ENTER";
      return true;
    case 30005: ui.enabled = foundation::GetCommManager().CountConnected() > 0; return true;
    default: return false;
  }
}

}  // namespace

FunctionPaletteShownHook InstallFunctionPaletteShown(FunctionPaletteShownHook hook) {
  return std::exchange(PaletteShownSlot(), std::move(hook));
}

bool IsExchangeIndexType(std::uint16_t type) {
  const std::uint16_t subType = type & 0xF;
  return (type & 0xF000) == foundation::kMarketClassStock && (type & 0x0F00) != 0 && (subType == 0 || subType == 14);
}

bool UpdateViewCommand(childframe::CZQChildFrame& frame, frame::CommandUi& ui) {
  views::CZQBaseView* view = GetActiveZQView(frame);
  const std::uint32_t command = ui.command;
  if (view == nullptr) {
    switch (command) {
      case 29797: case 29894: case 29925: case 29926: case 29928: case 29998: case 30009:
      case 30012: case 30013: case 30014: case 30017: case 30045:
        ui.enabled = true;
        if ((command >= 29925 && command <= 29928) || command == 29797) DecideAlways(frame, ui);
        return true;
      case 29877: case 30074: case 30075: case 30024:
        ui.enabled = false;
        return true;
      default: break;
    }
  }
  if (command == 29873) {
    ui.enabled = view != nullptr && view->GetStockForMode() != nullptr;
    return true;
  }
  if (command == 30040) {
    const settings::CodeRecord* record = view != nullptr ? view->GetCodeRecord() : nullptr;
    ui.enabled = record != nullptr && IsExportableKind(record->kind);
    return true;
  }
  if (DecideAlways(frame, ui)) return true;
  if (command == pages::kCommandTenPercentScale) {
    pages::UpdateTenPercentScaleCommand(frame, ui);
    return true;
  }
  if (pages::UpdatePageViewCommand(frame, ui)) return true;
  if (view == nullptr) return false;
  if (pages::CViewCutPage* page = pages::FramePageView(frame); page != nullptr && page->UpdatePageCommand(ui)) return true;
  if (command >= 30027 && command <= 30032 && command != 30030) {
    // Automatic page turning of the page's table: the mode it runs in.
    pages::CViewCutPage* page = pages::FramePageView(frame);
    pages::CPageTableWindow* window = page != nullptr ? page->GetTableWindow() : nullptr;
    const auto* table = window != nullptr ? qobject_cast<grids::CZQGridTable*>(window->GetGrid()) : nullptr;
    if (table == nullptr) return false;
    const int turning = table->GetAutoPageTurn();
    if (command == 30027) {
      ui.enabled = turning != -1;
    } else {
      static constexpr int kModes[] = {0, 1, -2, 2, 3};
      ui.radio = turning == kModes[command - 30028];
    }
    return true;
  }
  if (command >= 29844 && command <= 29853) {
    ui.radio = view->GetPeriod() == static_cast<int>(command) - 29843;
    return true;
  }
  const int mode = view->GetPageModeOf(nullptr);
  if (command >= 27818 && command <= 27868 && mode == kPageModeSectorRange) {
    ui.checked = static_cast<int>(command) == LastFunctionCommand(frame);
    return true;
  }
  if (command >= 27321 && command <= 27331) {
    // The contract-list page marks the list it shows.
    const settings::CodeRecord* record = view->GetCodeRecord();
    if (record == nullptr || record->kind != kContractListKind) return false;
    ui.radio = static_cast<std::uint32_t>(record->flags) == (command | 0x100);
    return true;
  }
  if (command >= 30082 && command <= 30110) {
    if (!IsViewOfClass(view, kCutPageClass)) return false;
    ui.enabled = mode == 4 || mode == 5;
    return true;
  }
  if (command >= 29937 && command <= 29947) {
    ui.enabled = ModeIn(mode, {3, 4, 5, 15});
    return true;
  }
  return DecideWithView(*view, ui);
}

}  // namespace commands
