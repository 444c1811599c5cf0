// The formula library's host commands that look data up, keep the library's windows and answer
// the watch: sectors and their members, instruments, price units, the current instrument, the
// windows the library registers and the hits of the condition watch.

#include <QtCore/QDateTime>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "childframe/AlarmCommands.h"
#include "childframe/DataTasks.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/FrameKeys.h"
#include "childframe/HostCommandState.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/PageHooks.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "childframe/TradingWindow.h"
#include "foundation/HostAllocator.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/FileBytes.h"
#include "platform/Sound.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "settings/ShortcutTables.h"
#include "sectors/AddToBlockDlg.h"
#include "sectors/SectorCommands.h"
#include "sectors/SelectRangeDlg.h"
#include "frame/RegisteredMessages.h"

namespace childframe {
namespace {

constexpr int kSectorNamesMask = 243;
// The sector dialog as a picker.
constexpr int kSectorPickerMode = 0x40;
constexpr int kDialogOk = 1;
constexpr int kSectorListMask = 241;
constexpr platform::WParam kSectorListAnswer = 2;
// Flags the alarm window answers a watch hit with.
constexpr std::int32_t kHitSound = 2;
constexpr std::int32_t kHitText = 4;
constexpr std::int32_t kHitTaken = 8;
constexpr char kAlarmSoundFile[] = "AlarmSound.wav";
// The alarm quotes go at once, the local data provider answering too.
constexpr std::uint32_t kAlarmQuoteFlags = 0x0001 | kBatchSendNow;

platform::WindowHandle WindowOf(std::intptr_t argument) { return static_cast<platform::WindowHandle>(argument); }

// The value records that command 6 made and 7 has not released yet.
std::set<void*>& ValueRecordCopies() {
  static std::set<void*> copies;
  return copies;
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

platform::LResult TellLibraryWindow(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam) {
  if (!platform::IsWindowAlive(window)) return 0;
  return platform::SendMessage(window, frame::CompileDataMessage(), wParam, lParam);
}

HostCommandState& GetHostCommandState() {
  static HostCommandState state;
  return state;
}

void ResetHostCommandState() { GetHostCommandState() = HostCommandState(); }

std::vector<foundation::CStockRecord>& CollectRangeStocks(const std::vector<RangeEntry>& range) {
  std::vector<foundation::CStockRecord>& stocks = GetHostCommandState().rangeStocks;
  stocks.clear();
  std::set<std::string> seen;
  const auto keep = [&](const foundation::CStockRecord* record) {
    if (record != nullptr && seen.insert(record->GetCodeText()).second) stocks.push_back(*record);
  };
  for (const RangeEntry& entry : range) {
    if (entry.selector == kRangeCodeText) {
      keep(marketdata::FindStockByText(entry.name, 0, marketdata::kFindByCode | marketdata::kFindNoDefault, false));
    } else if (entry.selector == kRangeSector) {
      if (entry.name.empty()) continue;
      std::vector<foundation::CStockRecord*> members;
      settings::GetSysConfig()->ReadBlockMembers(&members, entry.name, 0);
      for (const foundation::CStockRecord* member : members) keep(member);
    } else {
      std::vector<foundation::CStockRecord*> members;
      marketdata::GetStocksOfType(static_cast<foundation::MarketType>(entry.selector), members);
      for (const foundation::CStockRecord* member : members) keep(member);
    }
  }
  return stocks;
}

std::string FormatWatchHitText(const WatchHit& hit) {
  const std::string code = hit.code.GetCodeText();
  // MMDDhhmm.
  const int minute = hit.time % 100;
  const int hour = hit.time / 100 % 100;
  const int day = hit.time / 10000 % 100;
  const int month = hit.time / 1000000 % 100;
  const std::string time = TwoDigits(month) + "-" + TwoDigits(day) + " " + TwoDigits(hour) + ":" + TwoDigits(minute);
  return "股票" + code + "预警提示信息开始\r\n\r\n预警条件:" + hit.condition + "\r\n预警时间:" + time + "\r\n预警描述:" +
         (hit.description.empty() ? std::string("无") : hit.description) + "\r\n\r\n股票" + code +
         "预警提示信息终止\r\n\r\n";
}

std::intptr_t CZQChildFrame::OnWatchHit(const WatchHit* hit) {
  if (hit == nullptr) return -1;
  HostCommandState& state = GetHostCommandState();
  const auto flags = static_cast<std::int32_t>(
      TellLibraryWindow(state.alarmWindow, 0, reinterpret_cast<platform::LParam>(hit)) & 0xFFFF);
  if ((flags & kHitSound) != 0 && !state.alarmSoundLooping) {
    platform::GetSoundService().Play(foundation::GetPathByKind(foundation::path_kind::kSetting) + kAlarmSoundFile);
    state.alarmSoundLooping = true;
  }
  if ((flags & kHitText) != 0) {
    DataTaskText record;
    record.text = FormatWatchHitText(*hit);
    OnDownloadDataMsg(kTaskPrompt, reinterpret_cast<platform::LParam>(&record));
  }
  TellLibraryWindow(state.alarmIndicator, 0, 0);
  return flags & kHitTaken;
}

std::intptr_t CZQChildFrame::TakeKeyboardEntry(const KeyboardEntryChoice& choice) {
  KeyboardEntryResult& result = GetKeyboardEntryResult();
  result = KeyboardEntryResult{};
  // A page chosen by its hot key opens by its name.
  if (!choice.pageName.empty()) return OpenNamedPage(choice.pageName) != nullptr ? 1 : 0;
  // A keyboard-wizard word typed whole runs its command on the active page.
  if (const std::optional<std::int32_t> kind = settings::FindTypedWord(choice.typed.empty() ? choice.text : choice.typed)) {
    platform::Window* page = platform::Window::FromHandle(ActiveView());
    if (page == nullptr) return 0;
    page->setFocus();
    return platform::SendMessage(page->Handle(), kMsgTypedCodeCommand, static_cast<platform::WParam>(*kind), 0) != 0 ? 1 : 0;
  }
  const std::size_t length = std::min(choice.text.size(), result.text.size() - 1);
  std::copy_n(choice.text.begin(), length, result.text.begin());
  CZQChildFrame* target = this;
  if (choice.marketType != 0) {
    result.code.marketType = choice.marketType;
    std::copy(choice.code.begin(), choice.code.end(), result.code.code.begin());
    // The picked instrument is the one the user now looks at: what a page or a split page's new
    // unit takes as the current instrument.
    settings::SetCurrentRequestCode(result.code);
    // The page the user keeps for the instrument takes it, when that is another page.
    if (CZQChildFrame* page = OpenPageForStock(*this, result.code); page != nullptr && !page->IsDestroyed()) {
      target = page;
    }
  }
  // The active page takes the entry as an Enter whose key-flag word says it came from here.
  platform::Window* view = platform::Window::FromHandle(target->ActiveView());
  if (view == nullptr) return 0;
  if (result.HasCode()) {
    // The page may take the instrument itself, or leave one of another market to a page of its own.
    const platform::LResult answer = platform::SendMessage(view->Handle(), kMsgCodeChosen, kCodeChosenStock,
                                                           reinterpret_cast<platform::LParam>(&result.code));
    if (answer == kCodeChosenStock) {
      // -1: the default page (the quote page).
      CZQChildFrame* page = OpenPageByCommand(-1);
      view = page != nullptr && !page->IsDestroyed() ? platform::Window::FromHandle(page->ActiveView()) : nullptr;
      if (view == nullptr) return 0;
    } else if (answer != 0) {
      return 1;
    }
  }
  view->setFocus();
  return platform::SendMessage(view->Handle(), kKeyMessageDown, kEntryEnterKey, kEntryKeyFlagWord) != 0 ? 1 : 0;
}

std::intptr_t CZQChildFrame::OnLibraryCommand(std::int32_t command, std::intptr_t argument) {
  namespace hc = host_command;
  HostCommandState& state = GetHostCommandState();
  settings::CSysConfig& config = *settings::GetSysConfig();
  switch (command) {
    case kHostAlarmSwitch:
    case kHostAlarmList:
    case kHostAlarmSettings:
      return RunAlarmCommand(*this, command, argument);
    case hc::kAddToSectorDialog:
      controls::OpenSectorEditor(kSectorPickerMode, platform::Window::FromHandle(WindowOf(argument)));
      return 0;
    case hc::kRangeDialog: {
      controls::CSelectRangeDlg dialog(platform::Window::FromHandle(WindowOf(argument)));
      dialog.DoModal();
      return 0;
    }
    case hc::kAddStockToSector: {
      const auto* code = reinterpret_cast<const foundation::StockCode*>(argument);
      if (code == nullptr) return 0;
      controls::CAddToBlockDlg dialog(kSectorPickerMode, nullptr);
      if (dialog.DoModal() != kDialogOk) return 0;
      const foundation::CStockRecord* stock = marketdata::FindStock(code, false);
      if (stock != nullptr && !dialog.ChosenSector().empty()) {
        const foundation::CStockRecord* records[] = {stock};
        config.UpdateBlock(dialog.ChosenSector(), settings::BlockOperation::kAdd, records);
      }
      return 0;
    }
    case hc::kCopyValueRecord: {
      if (argument == 0) return 0;
      void* copy = foundation::HostAllocate(argument, foundation::kHostFormulaRecord);
      if (copy != nullptr) ValueRecordCopies().insert(copy);
      return reinterpret_cast<std::intptr_t>(copy);
    }
    case hc::kFreeValueRecord: {
      // Only a record that 6 made is released; any other address is left alone.
      auto* record = reinterpret_cast<void*>(argument);
      if (ValueRecordCopies().erase(record) != 0) foundation::HostFree(record, foundation::kHostFormulaRecord);
      return 0;
    }
    case hc::kKeyboardEntryChosen: {
      const auto* choice = reinterpret_cast<const KeyboardEntryChoice*>(argument);
      return choice != nullptr ? TakeKeyboardEntry(*choice) : 0;
    }
    case hc::kKeyRoute: {
      const auto* query = reinterpret_cast<const KeyRouteQuery*>(argument);
      if (query == nullptr) return 0;
      platform::Window* owner = platform::Window::FromHandle(query->window);
      return HandleKeyboardWizardKey(owner != nullptr ? owner : this, KeyMessage{query->message, query->key, 0});
    }
    case hc::kAlarmQuotes:
    case hc::kAlarmQuotesAgain:
    case hc::kAlarmQuotesOnce: {
      // Live quotes of every instrument the alarm windows watch, sent at once. They go with the
      // current tag: asked again every few seconds, they must not make the answers that the pages
      // wait for look stale.
      RequestList requests;
      GetFrameAnswerWindows().BuildAlarmQuoteRequests(requests);
      if (!requests.empty()) SendRequestBatch(AdvanceRequestTag(0), requests, {}, kAlarmQuoteFlags);
      return 1;
    }
    case hc::kFindStock: {
      const auto* code = reinterpret_cast<const foundation::StockCode*>(argument);
      return code != nullptr ? reinterpret_cast<std::intptr_t>(marketdata::FindStock(code, true)) : 0;
    }
    case hc::kListSectorsTo: {
      if (!platform::IsWindowAlive(WindowOf(argument))) return 0;
      std::vector<std::string> names;
      config.GetBlockNames(kSectorNamesMask, &names);
      TellLibraryWindow(WindowOf(argument), 0, reinterpret_cast<platform::LParam>(&names));
      return 0;
    }
    case hc::kSectorMemberCount: {
      const auto* name = reinterpret_cast<const char*>(argument);
      if (name == nullptr) return 0;
      std::vector<foundation::CStockRecord*> members;
      return config.ReadBlockMembers(&members, name, 0);
    }
    case hc::kCollectCurrentStock: {
      if (argument == 0) return 0;
      const settings::CodeRecord& current = GetCurrentCodeRecord();
      if (ActiveView() == 0 || current.code.IsNull()) return 0;
      std::vector<foundation::StockCode> list{current.code};
      if (argument != -1) TellLibraryWindow(WindowOf(argument), 0, reinterpret_cast<platform::LParam>(&list));
      return static_cast<std::intptr_t>(list.size());
    }
    case hc::kSectorListWindow:
      if (argument != 0) state.sectorListWindow = WindowOf(argument);
      return 0;
    case hc::kAlwaysOne: return 1;
    case hc::kListSectors: {
      std::vector<std::string> names;
      config.GetBlockNames(kSectorListMask, &names);
      TellLibraryWindow(state.sectorListWindow, kSectorListAnswer, reinterpret_cast<platform::LParam>(&names));
      return static_cast<std::intptr_t>(names.size());
    }
    case hc::kPriceUnitOfType:
      return marketdata::GetPriceUnit(static_cast<foundation::MarketType>(argument & 0xFFFF));
    case hc::kAlwaysTwo: return 2;
    case hc::kCurrentInstrument: {
      if (ActiveView() == 0) return 0;
      return reinterpret_cast<std::intptr_t>(&GetCurrentCodeRecord());
    }
    case hc::kFillSectorMembers: {
      auto* query = reinterpret_cast<SectorMembersQuery*>(argument);
      if (query == nullptr || query->members == nullptr) return 0;
      return config.ReadBlockMembers(query->members, query->name, 0);
    }
    case hc::kWatchHit: return OnWatchHit(reinterpret_cast<const WatchHit*>(argument));
    case hc::kMonitorSignal: return OnMonitorSignal(reinterpret_cast<MonitorSignal*>(argument));
    case hc::kShowAlarmWindow: ShowAlarmWindow(); return 0;
    case hc::kStartWatch:
    case hc::kStopWatch:
      return OnWatchCommand(command, argument);
    case hc::kMonitorHasWorkers:
    case hc::kMonitorBars:
    case hc::kMonitorQuotes:
    case hc::kMonitorStopDownloads:
    case hc::kMonitorStartStop:
      return OnMonitorCommand(command, reinterpret_cast<const MonitorRequest*>(argument));
    case hc::kAlarmWindow:
      if (argument != 0) state.alarmWindow = WindowOf(argument);
      return 0;
    case hc::kTradingWindowData:
      // The data goes to the trading window when there is one; none in this system.
      if (platform::Window* window = GetTradingWindow(1)) return SendToTradingWindow(window, argument);
      return 0;
    case hc::kStopAlarmSound:
      if (state.alarmSoundLooping) {
        platform::GetSoundService().Stop();
        state.alarmSoundLooping = false;
      }
      return 0;
    default: return OnCalcCommand(command, argument);
  }
}

}  // namespace childframe
