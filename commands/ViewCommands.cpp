#include "commands/ViewCommands.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QStatusBar>
#include <array>
#include <optional>
#include <string>

#include "childframe/AlarmCommands.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/CommWindows.h"
#include "childframe/FrameGlobals.h"
#include "childframe/FrameHooks.h"
#include "foundation/CStockRecord.h"
#include "commands/CommandTargets.h"
#include "commands/CompoundCommands.h"
#include "commands/MenuFilling.h"
#include "commands/SectorImport.h"
#include "commands/SystemSettings.h"
#include "controls/AboutDialogs.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewQuote.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "sectors/SectorCommands.h"
#include "sectors/SectorHooks.h"
#include "sectors/SelectRangeDlg.h"
#include "frame/CMainFrame.h"
#include "views/CZQBaseView.h"
#include "views/ViewTypes.h"
#include "views/SyntheticInput.h"

namespace commands {
namespace {

// Display bits of the routing.
constexpr std::uint32_t kViewCrossCursorBit = 0x200;
constexpr std::uint32_t kViewRightBarBit = 0x80;
constexpr std::uint32_t kViewRightBarMirrorBit = 0x20000000;
// The Level-2 quote page (LEVEL2走势).
constexpr std::int32_t kLevel2PageCommand = 29902;

// How a row of the command tables is carried out.
enum class ViewAction : std::uint8_t {
  kNothing,
  kCutKey,      // a key press to a page view
  kAnyKey,      // a key press to any program view
  kOpenPage,    // the page of `value` opened or activated
  kTarget,      // the installed work of the command
  kFormula,     // a formula-library window of kind `value`
  kFormulaSlot, // the same with the analysis-window slot, the focus back to the view after
  kSettings,    // the system settings sheet on page `value`
};

struct ViewCommandRow {
  std::uint32_t first;
  std::uint32_t last;
  ViewAction action;
  std::int32_t value;
  const char* name;  // the menu text, for the user when the work is not there yet
  std::int32_t option = 0;
};

// Table C and the rows of tables A and B that need no code of their own.
constexpr std::array kViewCommandRows = {
    ViewCommandRow{29796, 29796, ViewAction::kTarget, 0, "主工具条"},
    ViewCommandRow{29797, 29797, ViewAction::kTarget, 0, "画线工具条"},
    ViewCommandRow{29798, 29798, ViewAction::kTarget, 0, "跑马灯"},
    ViewCommandRow{29800, 29800, ViewAction::kNothing, 0, ""},
    ViewCommandRow{29802, 29802, ViewAction::kTarget, 0, "页面管理条"},
    ViewCommandRow{29803, 29803, ViewAction::kTarget, 0, "自动换页"},
    ViewCommandRow{29804, 29804, ViewAction::kTarget, 0, "备忘录"},
    ViewCommandRow{29805, 29805, ViewAction::kNothing, 0, ""},
    ViewCommandRow{29807, 29807, ViewAction::kNothing, 0, ""},
    ViewCommandRow{29808, 29808, ViewAction::kFormula, 0x0B00, "公式窗口"},
    ViewCommandRow{29809, 29809, ViewAction::kTarget, 0, "联动分析"},
    ViewCommandRow{29811, 29811, ViewAction::kTarget, 0, "资讯"},
    ViewCommandRow{29815, 29815, ViewAction::kTarget, 0, "股市计算器"},
    ViewCommandRow{29816, 29817, ViewAction::kNothing, 0, ""},
    ViewCommandRow{29818, 29818, ViewAction::kTarget, 0, "期货计算器"},
    ViewCommandRow{29819, 29819, ViewAction::kNothing, 0, ""},
    ViewCommandRow{29820, 29823, ViewAction::kTarget, 0, "报价表"},
    ViewCommandRow{29824, 29825, ViewAction::kNothing, 0, ""},
    ViewCommandRow{29856, 29857, ViewAction::kTarget, 0, "多股票组合"},
    ViewCommandRow{29862, 29862, ViewAction::kFormula, 0x0701, "请选择技术指标"},
    ViewCommandRow{29863, 29863, ViewAction::kCutKey, platform::vk::kDelete, ""},
    ViewCommandRow{29864, 29867, ViewAction::kFormulaSlot, 0x0900, "选股系统"},
    ViewCommandRow{29868, 29868, ViewAction::kFormulaSlot, 0x0980, "选股系统"},
    ViewCommandRow{29869, 29869, ViewAction::kFormula, 0x0E00, "预警系统"},
    ViewCommandRow{29873, 29873, ViewAction::kFormulaSlot, 0x0960, "交易系统优选"},
    ViewCommandRow{29874, 29874, ViewAction::kFormula, 0x070E, "系统指示"},
    ViewCommandRow{29875, 29875, ViewAction::kNothing, 0, ""},
    ViewCommandRow{29876, 29876, ViewAction::kFormulaSlot, 0x0950, "系统测试"},
    ViewCommandRow{29877, 29877, ViewAction::kNothing, 0, ""},
    ViewCommandRow{29878, 29879, ViewAction::kTarget, 0, "选择股票"},
    ViewCommandRow{29880, 29880, ViewAction::kFormula, 0x0711, "请选择技术指标"},
    ViewCommandRow{29883, 29883, ViewAction::kSettings, 10091, ""},
    ViewCommandRow{29884, 29884, ViewAction::kTarget, 0, "收藏"},
    ViewCommandRow{29885, 29885, ViewAction::kSettings, 10021, ""},
    ViewCommandRow{29886, 29886, ViewAction::kFormula, 0x0D00, "公式查找"},
    ViewCommandRow{29895, 29895, ViewAction::kTarget, 0, "选择日期"},
    ViewCommandRow{29898, 29898, ViewAction::kFormula, 0x0711, "请选择财务指标", 0x10000000},
    ViewCommandRow{29899, 29899, ViewAction::kTarget, 0, "两股对比"},
    ViewCommandRow{29900, 29900, ViewAction::kFormula, 0x0704, "交易系统指示"},
    ViewCommandRow{29901, 29901, ViewAction::kFormula, 0x0708, "五彩K线指示"},
    ViewCommandRow{29902, 29902, ViewAction::kNothing, 0, ""},
    ViewCommandRow{29903, 29903, ViewAction::kFormulaSlot, 0x0990, "新版预警系统"},
    ViewCommandRow{29904, 29904, ViewAction::kFormulaSlot, 0x09B0, "新版预警系统"},
    ViewCommandRow{29918, 29918, ViewAction::kTarget, 0, "区间分析报表"},
    ViewCommandRow{29919, 29921, ViewAction::kTarget, 0, "分析报表"},
    ViewCommandRow{29930, 29930, ViewAction::kTarget, 0, "数据下载模板"},
    ViewCommandRow{29931, 29932, ViewAction::kNothing, 0, ""},
    ViewCommandRow{29933, 29933, ViewAction::kTarget, 0, "通讯选项"},
    ViewCommandRow{29934, 29934, ViewAction::kTarget, 0, "更换图标"},
    ViewCommandRow{29935, 29936, ViewAction::kTarget, 0, "分析报表"},
    ViewCommandRow{29975, 29975, ViewAction::kCutKey, platform::vk::kUp, ""},
    ViewCommandRow{29976, 29976, ViewAction::kCutKey, platform::vk::kDown, ""},
    ViewCommandRow{29977, 29977, ViewAction::kCutKey, platform::vk::kLeft, ""},
    ViewCommandRow{29978, 29978, ViewAction::kCutKey, platform::vk::kRight, ""},
    ViewCommandRow{29979, 29979, ViewAction::kCutKey, platform::vk::kPrior, ""},
    ViewCommandRow{29980, 29980, ViewAction::kCutKey, platform::vk::kNext, ""},
    ViewCommandRow{29981, 29990, ViewAction::kTarget, 0, "页面单元"},
    ViewCommandRow{29991, 29991, ViewAction::kTarget, 0, "港股经纪追踪"},
    ViewCommandRow{29992, 29992, ViewAction::kTarget, 0, "指数条设置"},
    ViewCommandRow{29993, 29993, ViewAction::kSettings, 30853, ""},
    ViewCommandRow{29999, 29999, ViewAction::kTarget, 0, "报价表"},
    ViewCommandRow{30000, 30000, ViewAction::kSettings, 130, ""},
    ViewCommandRow{30001, 30003, ViewAction::kTarget, 0, "页面分割"},
    ViewCommandRow{30006, 30006, ViewAction::kFormula, 0x0B00, "公式管理"},
    ViewCommandRow{30015, 30015, ViewAction::kAnyKey, platform::vk::kReturn, ""},
    ViewCommandRow{30019, 30019, ViewAction::kTarget, 0, "财务/除权数据"},
    ViewCommandRow{30024, 30024, ViewAction::kTarget, 0, "星空图"},
    ViewCommandRow{30025, 30025, ViewAction::kTarget, 0, "数据下载"},
    ViewCommandRow{30026, 30026, ViewAction::kTarget, 0, "数据维护"},
    ViewCommandRow{30027, 30029, ViewAction::kTarget, 0, "自动翻页"},
    ViewCommandRow{30031, 30032, ViewAction::kTarget, 0, "报价表"},
    ViewCommandRow{30033, 30033, ViewAction::kTarget, 0, "设置显示字段"},
    ViewCommandRow{30035, 30035, ViewAction::kNothing, 0, ""},
    ViewCommandRow{30040, 30040, ViewAction::kTarget, 0, "导出文件"},
    ViewCommandRow{30044, 30044, ViewAction::kTarget, 0, "报价表"},
    ViewCommandRow{30050, 30050, ViewAction::kCutKey, platform::vk::kReturn, ""},
    ViewCommandRow{30052, 30052, ViewAction::kNothing, 0, ""},
    ViewCommandRow{30056, 30056, ViewAction::kNothing, 0, ""},
    ViewCommandRow{30057, 30057, ViewAction::kTarget, 0, "修改密码"},
    ViewCommandRow{30058, 30058, ViewAction::kTarget, 0, "套利分析"},
    ViewCommandRow{30059, 30059, ViewAction::kTarget, 0, "浮动盈亏计算器"},
    ViewCommandRow{30060, 30060, ViewAction::kTarget, 0, "港股期权报表"},
    ViewCommandRow{30062, 30062, ViewAction::kTarget, 0, "自选板块"},
    ViewCommandRow{30064, 30064, ViewAction::kTarget, 0, "导出板块"},
    ViewCommandRow{30065, 30065, ViewAction::kTarget, 0, "区间统计"},
    ViewCommandRow{30067, 30067, ViewAction::kTarget, 0, "资讯信息"},
    ViewCommandRow{30070, 30070, ViewAction::kTarget, 0, "历史重演"},
    ViewCommandRow{30071, 30071, ViewAction::kTarget, 0, "K线预测"},
    ViewCommandRow{30068, 30068, ViewAction::kTarget, 0, "HA股价差比较"},
    ViewCommandRow{30129, 30129, ViewAction::kTarget, 0, "更换图标"},
};

const ViewCommandRow* FindViewCommandRow(std::uint32_t command) {
  for (const ViewCommandRow& row : kViewCommandRows) {
    if (command >= row.first && command <= row.last) return &row;
  }
  return nullptr;
}

bool IsCutPage(const views::CZQBaseView* view) { return IsViewOfClass(view, kCutPageClass); }

settings::CSysConfig& Config() { return *settings::GetSysConfig(); }

// A formula-library window; the user is told when the library opens none.
void OpenFormulaWindow(childframe::CZQChildFrame& frame, const ViewCommandRow& row, bool withSlot) {
  static void* analysisWindowSlot = nullptr;
  foundation::CFormulaEditorLibrary& library = childframe::GetFormulaLibrary();
  std::string title = row.name;
  FormulaEditorRequest request;
  request.data1 = row.action == ViewAction::kFormula ? title.data() : nullptr;
  request.data2 = withSlot ? static_cast<void*>(&analysisWindowSlot) : nullptr;
  request.code = row.value & 0xFFFF;
  request.options = row.option;
  request.window = static_cast<std::uint32_t>(frame.Handle());
  const std::intptr_t opened = library.IsLoaded() ? library.OpenExpress(0, &request) : 0;
  if (opened == 0) {
    SayNotAvailable(row.name);
    return;
  }
  if (withSlot) {
    if (childframe::CZQChildFrame* active = childframe::GetActiveChildFrame()) active->SetFocusToView();
  }
}

bool RunRow(childframe::CZQChildFrame& frame, views::CZQBaseView* view, std::uint32_t command,
            const ViewCommandRow& row) {
  switch (row.action) {
    case ViewAction::kNothing: return true;
    case ViewAction::kCutKey:
      if (view != nullptr && IsCutPage(view)) SendViewKey(*view, row.value);
      return true;
    case ViewAction::kAnyKey:
      if (view != nullptr) SendViewKey(*view, row.value);
      return true;
    case ViewAction::kOpenPage: childframe::OpenPageByCommand(row.value); return true;
    case ViewAction::kTarget: RunCommandTarget(frame, command, row.name); return true;
    case ViewAction::kFormula: OpenFormulaWindow(frame, row, false); return true;
    case ViewAction::kFormulaSlot: OpenFormulaWindow(frame, row, true); return true;
    case ViewAction::kSettings: ShowSystemSettings(frame, row.value); return true;
  }
  return true;
}

// Table B rows that need code of their own; false when the command has none.
bool RunMenuBarCommand(childframe::CZQChildFrame& frame, views::CZQBaseView* view, std::uint32_t command) {
  switch (command) {
    case 29799: {  // "状态条(&S)"
      if (CMainFrame* main = CMainFrame::Instance()) main->statusBar()->setVisible(!main->statusBar()->isVisible());
      return true;
    }
    case 29801: {  // "十字光标"
      settings::CSysConfig& config = Config();
      if (config.TestFlags(kViewCrossCursorBit, 0)) {
        config.ClearFlags(kViewCrossCursorBit, 0);
        if (view != nullptr) view->GoBack();
      } else {
        config.SetFlags(kViewCrossCursorBit, 0);
        if (view != nullptr) SendViewKey(*view, platform::vk::kLeft);
      }
      return true;
    }
    case 29806:
      if (view != nullptr && IsViewOfClass(view, kReportClass)) SendViewKey(*view, platform::vk::kTab);
      return true;
    case 29810: controls::OpenBlockCalculation(&frame); return true;
    // The price alarms, once they are there; until then the items say so.
    case 29812:
      if (!childframe::HasAlarmCommands()) {
        SayNotAvailable("预警开关");
      } else {
        frame.OnHostCommand(childframe::kHostAlarmSwitch, frame.IsAlarmRunning() ? 0 : 1);
      }
      return true;
    case 29813:
      if (!childframe::HasAlarmCommands()) {
        SayNotAvailable("预警设置");
      } else {
        frame.OnHostCommand(childframe::kHostAlarmSettings, 0);
      }
      return true;
    case 29814:
      if (!childframe::HasAlarmCommands()) {
        SayNotAvailable("预警列表");
      } else {
        frame.OnHostCommand(childframe::kHostAlarmList, 1);
      }
      return true;
    default: return false;
  }
}

// Commands of table C with code of their own; false when the command has none.
bool RunTableCommand(childframe::CZQChildFrame& frame, views::CZQBaseView* view, std::uint32_t command) {
  switch (command) {
    case 29870: case 29872: case 29896: case 29897:
    case 29913: case 29914: case 29915: case 29916: case 29917:
      OpenAnalysisReport(frame, command);
      return true;
    case 29894: ReinitialiseData(frame); return true;
    case pages::kCommandTenPercentScale: pages::RunTenPercentScaleCommand(frame); return true;
    case 29925: case 29926: case 29927: case 29928: case 29929:
      RunExRightsCommand(frame, command);
      return true;
    case 29974: {  // "隐藏/显示右边信息栏"
      if (view == nullptr || !IsCutPage(view)) return true;
      settings::CSysConfig& config = Config();
      if (config.TestFlags(kViewRightBarBit, 0)) {
        config.ClearFlags(kViewRightBarBit | kViewRightBarMirrorBit, 0);
      } else {
        config.SetFlags(kViewRightBarBit | kViewRightBarMirrorBit, 0);
      }
      if (HasCommandTarget(command)) RunCommandTarget(frame, command, "右边信息栏");
      return true;
    }
    case 29996: ToggleFullScreen(frame); return true;
    case 29997: {  // Alt+Z, 加入到自选板块 / 从自选板块删除: the current stock joins or leaves the favourites
      if (view == nullptr) return true;
      if (const foundation::CStockRecord* stock = view->GetStockForMode()) {
        Config().ToggleFavourite(stock);
        controls::NotifySectorsChanged();
      }
      return true;
    }
    case 29890: {  // the commonly used sectors
      controls::CSelectRangeDlg range(&frame);
      range.m_nMode = controls::CSelectRangeDlg::kFrequentSectors;
      range.DoModal();
      return true;
    }
    case 29998: controls::OpenSectorEditor(2, &frame); return true;
    case 30004: frame.ConnectMainSite(); return true;
    case 30005: frame.DisconnectAll(); return true;
    case 30009:
      if (view != nullptr && IsViewOfClass(view, kMenuPageClass)) {
        SendViewKey(*view, platform::vk::kEscape);
      } else if (view != nullptr && IsCutPage(view)) {
        view->GoBack();
      }
      return true;
    case 30014:
      if (view != nullptr && IsCutPage(view)) SendViewKey(*view, platform::vk::kF1 + 9, 0x1000);
      return true;
    case 30017:
      if (view != nullptr && IsViewOfClass(view, kMenuPageClass)) {
        SendViewKey(*view, platform::vk::kEscape);
      } else if (view != nullptr && IsCutPage(view)) {
        if (CMainFrame* main = CMainFrame::Instance()) main->MdiArea()->activatePreviousSubWindow();
      }
      return true;
    case 30020: {
      controls::CTipOfDayDlg tips(&frame);
      tips.DoModal();
      return true;
    }
    case 30022: frame.OnCommSettings(); return true;
    case 30055: childframe::OpenInfoSites(frame); return true;
    case 30023: controls::OpenSectorEditor(8, &frame); return true;
    case 30034: childframe::CZQChildFrame::ReadAutoUpdatePrompt(false); return true;
    case 30039: controls::OpenBlockBatch(&frame); return true;
    case 30045:
      if (view != nullptr) controls::ShowSectorsOfCurrentStock(&frame);
      return true;
    case 30046: frame.OnAutoConnectCommand(); return true;
    case 30054:
      if (view != nullptr) childframe::OpenPageByCommand(26041);
      return true;
    case 30049: TrackHongKongRankingPopup(frame.Handle()); return true;
    case 30063: RestoreDefaultSchemes(); return true;
    case 30066: ImportSectorFile(frame, {}); return true;
    default: return false;
  }
}

// The quick page command texts of 29887-29889 and 29891-29893, with the items' names.
struct QuickPage {
  const char* text = "";
  const char* name = "";
};

QuickPage QuickPageOf(std::uint32_t command) {
  switch (command) {
    case 29887: return {"130;768", "自选板块"};
    case 29888: return {"130;256", "分类打开"};
    case 29889: return {"130;512", "系统板块"};
    case 29891: return {"96;48", "分时走势图"};
    case 29892: return {"96;49", "买卖力道"};
    case 29893: return {"96;50", "量比指标"};
    default: return {};
  }
}

}  // namespace

views::CZQBaseView* GetActiveZQView(const childframe::CZQChildFrame& frame) {
  return dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(frame.ActiveView()));
}

bool IsViewOfClass(const views::CZQBaseView* view, std::string_view className) {
  return pages::IsViewOfPageClass(view, className);
}

void SendViewKey(views::CZQBaseView& view, int key, std::uint32_t flags) {
  views::SyntheticInputScope synthetic;
  view.OnViewKeyDown(key, 1, flags);
}

void SendViewCommand(views::CZQBaseView& view, std::uint32_t command) {
  platform::SendMessage(view.Handle(), platform::kMsgCommand, command, 0);
}

namespace {

// LEVEL2走势: the Level-2 quote page (made once, then raised again) shows the instrument of the
// page the command came from.
void OpenLevel2Page(views::CZQBaseView* from) {
  const foundation::CStockRecord* stock = from != nullptr ? from->GetStockForMode() : nullptr;
  childframe::CZQChildFrame* opened = childframe::OpenPageByCommand(kLevel2PageCommand);
  if (opened == nullptr) return;
  auto* page = dynamic_cast<pages::CViewCutPage*>(GetActiveZQView(*opened));
  if (page == nullptr || stock == nullptr) return;
  page->ChangeStock(stock, 1, nullptr);
}

// 星空图, 江恩正方 and 江恩六角 of the finance graphics page: the page's instrument opens in its
// intraday page, which then takes the command. true when the command went there.
bool RunChartToolOfFinancePage(views::CZQBaseView* view, std::uint32_t command) {
  if (command != 30024 && command != 30074 && command != 30075) return false;
  if (view == nullptr || !IsViewOfClass(view, pages::kFinanceGraphicsPageClass)) return false;
  const foundation::CStockRecord* stock = view->GetStockForMode();
  if (stock == nullptr) return true;
  // The default page kind: the quote page.
  childframe::CZQChildFrame* opened = childframe::OpenPageByCommand(-1);
  auto* page = opened != nullptr ? dynamic_cast<pages::CViewCutPage*>(GetActiveZQView(*opened)) : nullptr;
  if (page == nullptr || IsViewOfClass(page, pages::kFinanceGraphicsPageClass)) return true;
  page->SwitchChartKind(stock, static_cast<int>(command), opened);
  return true;
}

}  // namespace

bool RouteViewCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  if (command < kFirstViewCommand || command > kLastViewCommand) return false;
  views::CZQBaseView* view = GetActiveZQView(frame);
  if (RunChartToolOfFinancePage(view, command)) return true;
  const bool cutPage = IsCutPage(view);
  if (command == 30018) return true;
  if (command == 29882) {  // "删除叠加"
    if (view != nullptr) SendViewKey(*view, platform::vk::kDelete);
    return true;
  }
  if (command == 30016 || command == 30021) {  // "自动升级"
    if (!childframe::StartUpdateProgram(true)) SayNotAvailable("自动升级");
    return true;
  }
  if (command == 30121) {
    childframe::OpenPageByCommand(static_cast<std::int32_t>(command));
    return true;
  }
  if (command == static_cast<std::uint32_t>(kLevel2PageCommand)) {
    OpenLevel2Page(view);
    return true;
  }
  if (command >= 30112 && command <= 30122) return true;
  if (command == 29795) return true;
  if (command >= 29887 && command <= 29893 && command != 29890) {
    // A quick page command first; the page view then gets the command too.
    const QuickPage page = QuickPageOf(command);
    RunQuickPageCommand(frame, page.text, page.name);
    if (cutPage) SendViewCommand(*view, command);
    return true;
  }
  if (command == 30074 || command == 30075) {  // "江恩正方", "江恩六角": the page of the active view
    if (cutPage) SendViewCommand(*view, command);
    return true;
  }
  if (RunMenuBarCommand(frame, view, command)) return true;
  if (command >= 30081 && command <= 30111) {
    if (cutPage) SendViewCommand(*view, command);
    return true;
  }
  if (command >= 29844 && command <= 29853) {
    RunPeriodCommand(frame, command);
    return true;
  }
  if (command == 29858 || (command >= 29937 && command <= 29947)) {
    // The intraday chart of 1 to 10 days; a K-line page shows the intraday chart first.
    if (!cutPage || view->GetMainObject() == nullptr) return true;
    const int kind = view->GetCodeRecord()->kind;
    if (view->OnMainObjectCommand(command) == 0 && (kind == views::kKindKLine || kind == views::kKindIndexKLine)) {
      SendViewCommand(*view, 30013);  // 分时走势
      if (view->GetMainObject() != nullptr) view->OnMainObjectCommand(command);
    }
    return true;
  }
  if (RunTableCommand(frame, view, command)) return true;
  if (const ViewCommandRow* row = FindViewCommandRow(command)) return RunRow(frame, view, command, *row);
  if (cutPage) SendViewCommand(*view, command);
  return true;
}

}  // namespace commands
