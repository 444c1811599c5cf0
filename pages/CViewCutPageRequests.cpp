// What the chart objects of a page ask of it: the menus of a cut's buttons, the indicator tabs of
// the strip, the small page of the right-hand panel, tips, the object menus, the interval
// statistics, the quick alarms, the line-study list, the data editor and the trading window. The
// dialogs of other units are installed at start-up; a request without one says "暂不可用".

#include <QtGui/QCursor>
#include <QtWidgets/QMenu>

#include <cstdio>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameLibraries.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "controls/OrvMenu.h"
#include "marketdata/QuoteHelpers.h"
#include "foundation/OutsideLibraries.h"
#include "foundation/PackedDate.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/COrvCoolTab.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDocManager.h"
#include "pages/FormulaTabLists.h"
#include "pages/ObjectRequestWindows.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/DisplayFlags.h"
#include "views/CViewObject.h"
#include "views/DrawObjectProperties.h"

namespace pages {
namespace {

ObjectRequestServices& Services() {
  static ObjectRequestServices services;
  return services;
}

ObjectRequestWindows& RequestWindows() {
  static ObjectRequestWindows windows;
  return windows;
}

void SayNotYet(QWidget* parent, const char* name) {
  platform::MessageBox(parent, std::string("「") + name + "」暂不可用");
}

// Button ids of a cut's button strip.
constexpr std::int32_t kButtonSector = 1;
constexpr std::int32_t kButtonRightBar = 3;
constexpr std::int32_t kButtonDown = 6;
constexpr std::int32_t kButtonUp = 7;
constexpr std::int32_t kButtonQuickAlarm = 8;
constexpr std::uint32_t kCommandRightInfoBar = 29974;
constexpr std::uint32_t kCommandAlarmSystem = 29903;
constexpr std::uint32_t kCommandOtherIndicator = 29862;
constexpr std::uint32_t kCommandEditFormula = 28723;
constexpr int kKeyDown = 0x28;
constexpr int kKeyUp = 0x26;
// The sector of an instrument in the configuration folder.
constexpr const char* kStockToBlockFile = "StockToBlock.ini";
constexpr const char* kCodeToBlockSection = "CodeToBlock";
constexpr platform::WParam kSectorListCode = 0x1007;
// The quick-alarm menu's own items.
constexpr int kAlarmResults = 9997;
constexpr int kAlarmList = 9998;
constexpr int kAlarmClear = 9999;
// Request 28741's data words.
constexpr std::intptr_t kChoiceCommonIndicators = 32;
constexpr std::intptr_t kChoiceRightArea = 128;
constexpr std::intptr_t kChoiceChartSets = 256;
constexpr int kChoiceAnswer = 2;
// Small-page actions.
constexpr std::int32_t kSmallPageDestroy = 1;
constexpr std::int32_t kSmallPageCreate = 2;
constexpr std::int32_t kSmallPageShow = 3;
constexpr std::int32_t kSmallPageHide = 4;

std::int32_t MinuteDate(std::int32_t packed) {
  // Packed times of 2012 and later fill all 32 bits, so only -1 (unset) and plain dates stay.
  const std::uint32_t value = static_cast<std::uint32_t>(packed);
  if (packed == -1 || value <= 99999999u) return packed;
  return static_cast<std::int32_t>((value / 100000000u + 1990u) * 10000u + value % 100000000u / 10000u);
}

// The period of the page's alarms: the K-line cut's period on a technical-analysis page, one
// minute on an intraday page.
QuickAlarmPeriod QuickAlarmPeriodOf(CViewCutPage& page, int kind) {
  if (kind == 96) return {1, 1, 192};
  auto* cut = dynamic_cast<charts::CCutTechAnalysis*>(page.GetMainObject());
  if (cut == nullptr) return {};
  const int type = cut->PeriodType();
  int units = 0;
  int dataKind = 0;
  if (type == 9) {
    const charts::PeriodBlock block = cut->GetPeriodBlock();
    return {type, block.units, block.kind};
  }
  if (marketdata::GetPeriodInfo(type, units, dataKind, nullptr) == 0) return {};
  return {type, units, dataKind};
}

int RunButtonRequest(CViewCutPage& page, const ChartButtonRequest& button) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if ((button.flags & kButtonSendsCommand) != 0) {
    if (frame != nullptr) {
      platform::SendMessage(frame->Handle(), platform::kMsgCommand, static_cast<platform::WParam>(button.id), 0);
    }
    return 0;
  }
  const foundation::CStockRecord* stock = page.GetCurrentStock();
  switch (button.id) {
    case kButtonSector: {
      if (frame == nullptr || stock == nullptr) return 0;
      const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + kStockToBlockFile;
      const std::string name = platform::ReadProfileString(path, kCodeToBlockSection, stock->GetCodeText(), "");
      if (name.empty()) return 0;
      settings::ViewRequestBlock block;
      block.kind = -1;
      block.SetText(name);
      platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), kSectorListCode,
                            reinterpret_cast<platform::LParam>(&block));
      return 0;
    }
    case kButtonRightBar:
      if (frame != nullptr) platform::SendMessage(frame->Handle(), platform::kMsgCommand, kCommandRightInfoBar, 0);
      return 0;
    case kButtonDown:
    case kButtonUp:
      platform::SendMessage(page.Handle(), kMsgPageKeyDown, button.id == kButtonDown ? kKeyDown : kKeyUp, 0);
      return 0;
    case kButtonQuickAlarm: {
      // The alarms need an instrument and a period the monitor knows: K-line and intraday pages.
      const int kind = page.GetCodeRecord()->kind;
      if (stock == nullptr || (kind != 105 && kind != 36 && kind != 96)) return 0;
      if (!Services().quickAlarmNames) {
        SayNotYet(&page, "快速预警");
        return 0;
      }
      const std::vector<std::string> names = Services().quickAlarmNames();
      if (names.empty()) return 0;
      const QuickAlarmPeriod period = QuickAlarmPeriodOf(page, kind);
      if (period.type == 0) return 0;
      const foundation::StockCode code = stock->Code();
      controls::COrvMenu menu;
      menu.CreatePopupMenu();
      int id = 1;
      for (const std::string& name : names) {
        const bool held = Services().quickAlarmHeld && Services().quickAlarmHeld(name, code, period);
        menu.AppendMenu(controls::mf::kString | (held ? controls::mf::kChecked : 0), id++, name);
      }
      menu.AppendMenu(controls::mf::kSeparator, 0);
      menu.AppendMenu(controls::mf::kString, kAlarmClear, "清除所有快速预警");
      menu.AppendMenu(controls::mf::kString, kAlarmList, "查看所有快速预警");
      menu.AppendMenu(controls::mf::kString, kAlarmResults, "预警结果");
      // The button's rectangle is in the page's logical units: on the screen first.
      QRect device = button.rect;
      page.LogicalToDeviceRect(device);
      device = device.normalized();
      const QPoint at = page.mapToGlobal(QPoint(device.left() - device.width(), device.bottom()));
      const int choice = menu.TrackPopupMenu(controls::tpm::kReturnCmd, at.x(), at.y(), &page);
      if (choice == kAlarmResults) {
        if (frame != nullptr) platform::SendMessage(frame->Handle(), platform::kMsgCommand, kCommandAlarmSystem, 0);
      } else if (choice == kAlarmList) {
        if (Services().showQuickAlarms) Services().showQuickAlarms(&page);
      } else if (choice == kAlarmClear) {
        if (Services().clearQuickAlarms) Services().clearQuickAlarms();
      } else if (choice >= 1 && choice <= static_cast<int>(names.size())) {
        if (Services().addQuickAlarm) Services().addQuickAlarm(names[static_cast<std::size_t>(choice - 1)], code, period);
      }
      return 0;
    }
    default:
      return 0;
  }
}

int RunSmallPageRequest(CViewCutPage& page, SmallPageRequest& request) {
  QWidget* window = request.window;
  switch (request.action) {
    case kSmallPageDestroy:
      if (window != nullptr) window->deleteLater();
      return 0;
    case kSmallPageCreate: {
      request.window = nullptr;
      if (!RequestWindows().smallPage) {
        SayNotYet(&page, "右边小图");
        return 0;
      }
      QWidget* made = RequestWindows().smallPage(page, SmallPageAddress());
      if (made == nullptr) return 0;
      made->setObjectName(QString::number(kSmallPageControlId));
      // Marked as the small page; the right-hand panel that asked owns it and places it.
      made->setProperty("smallPage", true);
      made->setGeometry(QRect());
      request.window = made;
      return 1;
    }
    case 0:
    case kSmallPageShow:
      if (window != nullptr && window->isHidden()) {
        window->show();
        window->setEnabled(true);
      }
      return 0;
    case kSmallPageHide:
      if (window != nullptr && window->isVisible()) {
        window->hide();
        window->setEnabled(false);
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void InstallObjectRequestServices(ObjectRequestServices services) { Services() = std::move(services); }

void InstallObjectRequestWindows(ObjectRequestWindows windows) { RequestWindows() = std::move(windows); }
const ObjectRequestWindows& GetObjectRequestWindows() { return RequestWindows(); }

std::string SmallPageAddress() {
  return platform::ReadProfileString(GetFilterMenuCfgPath(), kSmallPageSection, kSmallPageKey, kSmallPageDefault);
}

void InstallQuickAlarms(ObjectRequestServices services) {
  Services().quickAlarmNames = std::move(services.quickAlarmNames);
  Services().quickAlarmHeld = std::move(services.quickAlarmHeld);
  Services().addQuickAlarm = std::move(services.addQuickAlarm);
  Services().clearQuickAlarms = std::move(services.clearQuickAlarms);
  Services().showQuickAlarms = std::move(services.showQuickAlarms);
}

void InstallIntervalStatistics(decltype(ObjectRequestServices::intervalStatistics) statistics) {
  Services().intervalStatistics = std::move(statistics);
}

int ConvertIntervalDates(IntervalRecord& record, int periodType, int periodKind, int periodWord) {
  const auto minutes = [&record] {
    record.start = MinuteDate(record.start);
    record.end = MinuteDate(record.end);
    return 2;
  };
  if (periodType >= 1 && periodType <= 5) return minutes();
  if (periodType != 9) return 1;
  if (periodKind == 1) return minutes();
  if (periodKind != 2) return 1;
  for (std::int32_t* position : {&record.start, &record.end}) {
    if (*position < 0) continue;
    *position = foundation::CTimeToDate(
        foundation::PackedDateToTime(static_cast<std::uint64_t>(*position), periodWord, 2));
  }
  return 2;
}

int CViewCutPage::OnObjectRequest(int code, void* data) {
  if (code == static_cast<int>(settings::OrvOpenDetailReportMessage())) return data != nullptr ? 1 : 0;
  switch (code) {
    case kRequestStrip: {
      grids::COrvCoolTab* strip = IndicatorStrip();
      if (strip == nullptr) return 0;
      const auto* request = static_cast<const StripRequest*>(data);
      const foundation::CStockRecord* stock = request != nullptr ? request->stock : nullptr;
      const grids::CCoolTabItem* current = strip->GetFixedItem(strip->GetSavedFixedIndex());
      if (current == nullptr) return 0;
      if (current->kind == grids::cool_tab::kKindIndicatorTabs) FillKLineIndicatorTabs(strip, true, stock);
      if (current->kind == grids::cool_tab::kKindTemplateTabs) FillTemplateTabs(kTechTemplateSection, strip, true, stock);
      return 0;
    }
    case kRequestButton:
      return data != nullptr ? RunButtonRequest(*this, *static_cast<const ChartButtonRequest*>(data)) : 0;
    case kRequestSmallPage:
      return data != nullptr ? RunSmallPageRequest(*this, *static_cast<SmallPageRequest*>(data)) : 0;
    case kRequestIndicatorChoice: {
      const auto choice = reinterpret_cast<std::intptr_t>(data);
      if (choice == kChoiceCommonIndicators) {
        QMenu menu;
        FillCommonIndicatorMenu(menu);
        platform::SetCommandId(menu.addAction(QStringLiteral("选择其他指标...")), kCommandOtherIndicator);
        const std::uint32_t chosen = platform::RunPopupMenu(menu, QCursor::pos());
        if (chosen != 0 && !OnCommand(chosen)) {
          if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
            platform::SendMessage(frame->Handle(), platform::kMsgCommand, chosen, 0);
          }
        }
      } else if (choice == kChoiceRightArea) {
        if (settings::CSysConfig* config = settings::GetSysConfig()) {
          const bool on = !config->TestFlags(settings::display_flag::kRightInfoBar, 0);
          if (on) {
            config->SetFlags(settings::display_flag::kRightInfoBar, 0);
          } else {
            config->ClearFlags(settings::display_flag::kRightInfoBar, 0);
          }
          ShowRightInfoBar(on);
        }
      } else if (choice == kChoiceChartSets) {
        if (RequestWindows().chartSetList) {
          RequestWindows().chartSetList(*this, QCursor::pos());
        } else {
          SayNotYet(this, "指标组合列表");
        }
      }
      return kChoiceAnswer;
    }
    case kRequestTip: {
      const auto* tip = static_cast<const TipRequest*>(data);
      if (tip == nullptr || tip->text.empty()) return 0;
      ShowChartTip(kRequestTip, tip->heading, std::string(), tip->text);
      return 1;
    }
    case kRequestIndicatorMenu:
    case kRequestPriceChartMenu:
    case kRequestOverlayMenu: {
      const auto* request = static_cast<const ObjectMenuRequest*>(data);
      controls::COrvMenu loaded;
      if (!loaded.LoadMenu(code)) return 0;
      std::unique_ptr<QMenu> bar(loaded.Detach());
      QMenu* menu = bar.get();
      for (QAction* action : bar->actions()) {
        if (action->menu() != nullptr) {
          menu = action->menu();
          break;
        }
      }
      if (request != nullptr && request->noFormulaEdit != 0) {
        if (QAction* edit = platform::FindCommandAction(*menu, kCommandEditFormula)) menu->removeAction(edit);
      }
      // The main object marks what it shows (the K-line style of the price chart).
      if (views::CViewObject* main = GetMainObject(); main != nullptr && views::CViewObject::IsLive(main)) {
        main->UpdateMenuChecks(menu);
      }
      const QPoint at = request != nullptr && request->point != nullptr ? *request->point : QCursor::pos();
      RunPageMenu(*menu, at);
      return 1;
    }
    case kRequestLineStudyList:
      // The list shows the lines of the page's main price figure, the owner of the line studies.
      if (views::HasStudyListDialog()) {
        views::OpenStudyListDialog(this);
      } else {
        SayNotYet(this, "画线列表");
      }
      return 0;
    case kRequestIntervalStatistics:
    case kRequestIntervalMarks: {
      auto* request = static_cast<IntervalRequest*>(data);
      if (request == nullptr) return 0;
      IntervalRecord record;
      record.marks = code == kRequestIntervalMarks ? 1 : 0;
      if (request->fill && !request->fill(record)) return 0;
      const int type = GetPageType();
      int mode = 0;
      if (type == 4 || type == 5) {
        if (!request->hasFigure) return 0;
        mode = ConvertIntervalDates(record, request->periodType, request->periodKind, request->periodWord);
      }
      if (!Services().intervalStatistics) {
        SayNotYet(this, "阶段统计");
        return 0;
      }
      Services().intervalStatistics(*this, GetCurrentStock(), request->object, mode, record);
      return 0;
    }
    case kRequestDataEdit: {
      auto* request = static_cast<DataEditRequest*>(data);
      if (request == nullptr) return 1;
      request->dialog = nullptr;
      if (!RequestWindows().dataEdit) {
        SayNotYet(this, "修改数据");
        return 1;
      }
      request->dialog = RequestWindows().dataEdit(*this, *request);
      return 1;
    }
    case kRequestExRights:
      // The frame's command opens the shared "高级复权" dialog of the current instrument.
      if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
        platform::SendMessage(frame->Handle(), platform::kMsgCommand, kRequestExRights, 0);
      }
      return 1;
    case kRequestTradeWindow: {
      // The trading window, once the trading command has made it: moved to the rectangle (in the
      // page's logical units) or hidden without one; nothing while it is not shown.
      platform::Window* trade = platform::Window::FromHandle(childframe::GetTradeWindowLibrary()->TradeWindow());
      if (trade == nullptr || !trade->isVisible()) return 1;
      if (const auto* rect = static_cast<const QRect*>(data)) {
        QRect device = *rect;
        LogicalToDeviceRect(device);
        device = device.normalized();
        if (QWidget* parent = trade->parentWidget(); parent != nullptr && parent != this) {
          device.moveTopLeft(parent->mapFromGlobal(mapToGlobal(device.topLeft())));
        }
        trade->setGeometry(device);
        trade->update();
      } else {
        trade->hide();
      }
      return 1;
    }
    case kRequestHistoryReplay:
      if (RequestWindows().historyWindow) RequestWindows().historyWindow(code, data);
      return 0;
    default:
      // -1, 30011 and codes of no request.
      return 0;
  }
}

}  // namespace pages
