#include "commands/FunctionCommands.h"

#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/CommWindows.h"
#include "childframe/FrameHooks.h"
#include "childframe/TradingWindow.h"
#include "commands/CommandTargets.h"
#include "commands/ViewCommands.h"
#include "foundation/LanguageTool.h"
#include "foundation/ServerAdmin.h"
#include "pages/BlockMenu.h"
#include "pages/CViewCutPage.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "sectors/SectorHooks.h"
#include "views/CZQBaseView.h"
#include "views/ViewTypes.h"

namespace commands {
namespace {

constexpr const char* kLastFunctionProperty = "lastFunctionCommand";

FunctionCommandHook& FunctionCommandSlot() {
  static FunctionCommandHook hook;
  return hook;
}
constexpr std::int32_t kQuoteReportPage = 26201;

// The quote page view that the function commands need: the active one, else that of the quote
// report page, opened for it; null when neither is there.
views::CZQBaseView* QuotePageView(childframe::CZQChildFrame& frame) {
  views::CZQBaseView* view = GetActiveZQView(frame);
  if (view != nullptr && IsViewOfClass(view, kCutPageClass) && !IsViewOfClass(view, kInfoClass)) return view;
  childframe::CZQChildFrame* opened = childframe::OpenPageByCommand(kQuoteReportPage);
  view = opened != nullptr ? GetActiveZQView(*opened) : nullptr;
  return view != nullptr && IsViewOfClass(view, kCutPageClass) ? view : nullptr;
}

// 26258-26262: the instrument of the frame's page joins the sector of that item of the
// "加入到板块" menus (the user's sectors in the order the sector menus list them).
void AddToListedSector(childframe::CZQChildFrame& frame, std::uint32_t command) {
  if (command < pages::kFirstAddToSectorCommand) return;
  const std::string name = pages::UserSectorAt(command - pages::kFirstAddToSectorCommand);
  pages::CViewCutPage* page = pages::FramePageView(frame);
  const foundation::CStockRecord* stock = page != nullptr ? page->GetCurrentStock() : nullptr;
  if (name.empty() || stock == nullptr) return;
  const foundation::CStockRecord* const records[] = {stock};
  if (settings::GetSysConfig()->UpdateBlock(name, settings::BlockOperation::kAdd, records) > 0) {
    controls::NotifySectorsChanged();
  }
}

bool RunFunctionCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  frame.setProperty(kLastFunctionProperty, static_cast<int>(command));
  switch (command) {
    case 27331: RunQuickPageCommand(frame, "272;74", "选择合约"); return true;
    case 27189: RunCommandTarget(frame, command, "条件列表"); return true;
    case 27190: RunCommandTarget(frame, command, "系统股票池"); return true;
    case 27191: RunCommandTarget(frame, command, "截屏"); return true;
    case 27192: case 27193: RunCommandTarget(frame, command, "顶部页签设置"); return true;
    case 27194: RunCommandTarget(frame, command, "右侧页签设置"); return true;
    case 27195: RunCommandTarget(frame, command, "用户指标分配"); return true;
    case 27196: childframe::OpenCommOptions(frame); return true;
    case 27197: RunCommandTarget(frame, command, "交易框"); return true;
    // 语言工具: the outside language tool, with no file of its own.
    case 27201: foundation::LaunchLanguageTool(" ", static_cast<std::uint32_t>(frame.Handle())); return true;
    case childframe::kTradingWindowCommand: childframe::ShowTradingWindow(); return true;
    case 26227: return true;
    case foundation::kServerFunctionCommand:
      foundation::OnServerFunctionCommand(frame.Handle(), 1, 30911);
      return true;
    default: break;
  }
  if (command >= 26257 && command <= 26262) {
    AddToListedSector(frame, command);
    return true;
  }
  if (HasCommandTarget(command)) return RunCommandTarget(frame, command, {});
  // The quote lists and rankings are the quote page views' work (their report tables), which
  // installs itself with them; until then the user is told. A page not on the screen yet is the
  // start page being set up, not a user's command: it stays empty without a box over the start.
  const FunctionCommandHook& hook = FunctionCommandSlot();
  views::CZQBaseView* view = hook ? QuotePageView(frame) : nullptr;
  if ((view == nullptr || !hook(*view, command)) && frame.isVisible()) SayNotAvailable("行情报价");
  return true;
}

// 浏览器 (Ctrl+F10): the information page (资料浏览) as a web browser.
void OpenBrowserPage(childframe::CZQChildFrame& frame) {
  childframe::CZQChildFrame* opened = childframe::OpenPageByCommand(28491);
  views::CZQBaseView* target = opened != nullptr ? GetActiveZQView(*opened) : nullptr;
  if (target == nullptr || !IsViewOfClass(target, kInfoClass)) {
    SayNotAvailable("浏览器");
    return;
  }
  settings::CodeRecord record;
  record.kind = views::kKindInfoPage;
  record.flags = 28490;
  if (const foundation::StockCode* current = settings::GetCurrentStockCode(); current != nullptr) record.code = *current;
  target->ChangeCode(record, false, true, 0, false);
  target->RecalcLayout(QRect(), -1);
  target->RequestData();
}

}  // namespace

void InstallFunctionCommandHook(FunctionCommandHook hook) { FunctionCommandSlot() = std::move(hook); }

int LastFunctionCommand(const childframe::CZQChildFrame& frame) {
  return frame.property(kLastFunctionProperty).toInt();
}

bool RouteFunctionCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  if (command >= 26201 && command <= 28401) return RunFunctionCommand(frame, command);
  if (command >= 28464 && command <= 28489) {
    views::CZQBaseView* view = GetActiveZQView(frame);
    if (view != nullptr && IsViewOfClass(view, kCutPageClass)) SendViewCommand(*view, command);
    return true;
  }
  if (command >= 30648 && command <= 30654) {
    if (command == 30648 && GetActiveZQView(frame) != nullptr) RunCommandTarget(frame, command, "财务图示");
    return true;
  }
  // 浏览器: the browser page.
  if (command == 28691) {
    childframe::OpenPageByCommand(28691);
    return true;
  }
  // 浏览器 of the information page: the information page as a web browser.
  if (command == 28490) {
    OpenBrowserPage(frame);
    return true;
  }
  // 特色资料浏览: the featured-information page.
  if (command == 26040) {
    childframe::OpenPageByCommand(26040);
    return true;
  }
  return false;
}

}  // namespace commands
