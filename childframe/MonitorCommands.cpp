// The monitor engines' signals as the page frame answers them (host command 100): the signal's
// entry gets the instrument's quote, decimals, unit and stock information by value, the formula
// library's monitor windows take it, and then the prompt, the sound, the signal window and the
// sector the signal asks for.

#include <QtCore/QFileInfo>
#include <QtCore/QTime>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>

#include "childframe/CZQChildFrame.h"
#include "childframe/DataTasks.h"
#include "childframe/FrameGlobals.h"
#include "childframe/HostCommandState.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/OutsideLibraries.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StockCode.h"
#include "marketdata/MarketStores.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteWriter.h"
#include "platform/Sound.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "frame/RegisteredMessages.h"

namespace childframe {
namespace {

constexpr std::int32_t kAlarmSignalRequest = 0x09A0;
constexpr std::int32_t kSelectionSignalRequest = 0x09C0;
constexpr platform::WParam kSignalWindowEntry = 10;
constexpr platform::WParam kAlarmWindowShow = 5;
constexpr std::uint32_t kOpenAlarmWindowCommand = 29869;

constexpr std::uint16_t kMonitorListType = 0x0A10;
constexpr std::uint16_t kSelectionListType = 0x0A0F;
constexpr std::uint16_t kMonitorBarType = 0x1400;

MonitorHooks& Monitors() {
  static MonitorHooks hooks;
  return hooks;
}

SignalTaker& Taker() {
  static SignalTaker taker;
  return taker;
}

// The formula library's monitor windows take the signal.
std::intptr_t LibraryTakesSignal(MonitorSignal& signal, platform::WindowHandle frame) {
  foundation::CFormulaEditorLibrary& library = GetFormulaLibrary();
  if (!library.IsLoaded()) return 0;
  FormulaEditorRequest request;
  request.code = signal.entry->engineKind == kIndicatorAlarms ? kAlarmSignalRequest : kSelectionSignalRequest;
  request.window = frame;
  request.startMode = 1;
  request.data1 = &signal;
  return library.OpenExpress(0, &request);
}

void PlaySignalSound(const SignalSettings& settings) {
  // Only the configured file's name counts: it is looked up in the sound folder.
  const QString name = QFileInfo(QString::fromStdString(settings.soundPath)).fileName();
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSound) + name.toStdString();
  if (!name.isEmpty() && QFileInfo(QString::fromStdString(path)).isFile()) {
    platform::GetSoundService().Play(path);
  } else {
    QApplication::beep();
  }
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
}

}  // namespace

int MonitorEngineNumber(std::int32_t engineKind) {
  switch (engineKind) {
    case kIndicatorAlarms: return 1;
    case kSelectionMonitor: return 2;
    case kIntelligentMonitor: return 4;
    case kIntelligentMonitor2: return 6;
    default: return 0;
  }
}

int MonitorDownloadKind(std::int32_t engineKind) {
  switch (engineKind) {
    case kIndicatorAlarms: return 1;
    case kSelectionMonitor: return 2;
    case kIntelligentMonitor: return 3;
    case kIntelligentMonitor2: return 4;
    default: return 0;
  }
}

std::vector<std::byte> BuildMonitorListRequest(const MonitorRequest& request) {
  const int engine = MonitorEngineNumber(request.engineKind);
  if (engine == 0 || request.instruments.size() > 0xFFFF) return {};
  platform::ByteWriter packet;
  packet.WriteU16LE(request.engineKind == kSelectionMonitor ? kSelectionListType : kMonitorListType);
  packet.WriteZeros(2);
  packet.WriteI32LE(engine);
  packet.WriteU32LE(0x3F);
  packet.WriteU32LE(1);
  packet.WriteU16LE(static_cast<std::uint16_t>(request.instruments.size()));
  packet.WriteU16LE(static_cast<std::uint16_t>(engine));
  for (const foundation::StockCode& code : request.instruments) foundation::WriteStockCode(packet, code);
  return packet.TakeBytes();
}

std::vector<std::byte> BuildMonitorBarRequest(const MonitorRequest& request) {
  const int engine = MonitorEngineNumber(request.engineKind);
  if (engine == 0 || request.items.size() > 0xFFFF) return {};
  platform::ByteWriter packet;
  packet.WriteU16LE(kMonitorBarType);
  packet.WriteZeros(2);
  packet.WriteI32LE(engine);
  packet.WriteZeros(10);
  packet.WriteU16LE(static_cast<std::uint16_t>(engine));
  packet.WriteU16LE(static_cast<std::uint16_t>(std::clamp(request.barsWanted, kMinMonitorBars, 0xFFFF)));
  packet.WriteU16LE(static_cast<std::uint16_t>(request.items.size()));
  packet.WriteU32LE(static_cast<std::uint32_t>(request.instruments.size()));
  for (std::uint32_t item : request.items) packet.WriteU32LE(item);
  for (const foundation::StockCode& code : request.instruments) foundation::WriteStockCode(packet, code);
  packet.WriteZeros(8);
  return packet.TakeBytes();
}

void InstallMonitorHooks(MonitorHooks hooks) { Monitors() = std::move(hooks); }

void InstallMonitorDownloadHooks(std::function<void(int, std::int32_t, std::vector<std::byte>, bool)> queue,
                                 std::function<void(int)> stopDownloads) {
  Monitors().queue = std::move(queue);
  Monitors().stopDownloads = std::move(stopDownloads);
}

void InstallMonitorEngineHooks(std::function<bool(std::int32_t)> hasWorkers,
                               std::function<void(const MonitorRequest&)> startWorker,
                               std::function<void(std::int32_t)> stopWorkers) {
  Monitors().hasWorkers = std::move(hasWorkers);
  Monitors().startWorker = std::move(startWorker);
  Monitors().stopWorkers = std::move(stopWorkers);
}

void InstallWatchHooks(std::function<int(void* watchRequest, platform::WindowHandle resultWindow)> start,
                       std::function<void()> stop) {
  Monitors().startWatch = std::move(start);
  Monitors().stopWatch = std::move(stop);
}

std::intptr_t CZQChildFrame::OnWatchCommand(std::int32_t command, std::intptr_t argument) {
  const MonitorHooks& hooks = Monitors();
  if (command == host_command::kStartWatch) {
    if (argument == 0 || !hooks.startWatch) return 0;
    return hooks.startWatch(reinterpret_cast<void*>(argument), Handle()) == 1 ? 1 : 0;
  }
  if (argument == 0 && hooks.stopWatch) hooks.stopWatch();
  TellLibraryWindow(GetHostCommandState().alarmIndicator, 1, 0);
  return 0;
}

std::intptr_t CZQChildFrame::OnMonitorCommand(std::int32_t command, const MonitorRequest* request) {
  if (request == nullptr) return 0;
  const MonitorHooks& hooks = Monitors();
  const int downloadKind = MonitorDownloadKind(request->engineKind);
  if (downloadKind == 0) return 0;
  switch (command) {
    case host_command::kMonitorHasWorkers: return hooks.hasWorkers && hooks.hasWorkers(request->engineKind) ? 1 : 0;
    case host_command::kMonitorStartStop:
      if (request->stopFlag != 0) {
        if (hooks.stopWorkers) hooks.stopWorkers(request->engineKind);
      } else if (hooks.startWorker) {
        hooks.startWorker(*request);
      }
      return 0;
    case host_command::kMonitorBars:
    case host_command::kMonitorQuotes: {
      const bool bars = command == host_command::kMonitorBars;
      std::vector<std::byte> packet = bars ? BuildMonitorBarRequest(*request) : BuildMonitorListRequest(*request);
      if (packet.empty()) return 0;
      if (hooks.queue) {
        hooks.queue(downloadKind, request->engineKind, std::move(packet), !bars);
      } else {
        // Without the engines' own connections the request leaves with the frame's requests.
        RequestList requests;
        requests.push_back(std::move(packet));
        SendRequestBatch(AdvanceRequestTag(1), requests, {}, 0x0001 | kBatchSendNow | kBatchNoListPackets);
      }
      return 0;
    }
    case host_command::kMonitorStopDownloads:
      if (hooks.stopDownloads) hooks.stopDownloads(downloadKind);
      return 0;
    default: return 0;
  }
}

namespace {
SignalPromptHook& SignalPromptSlot() {
  static SignalPromptHook hook;
  return hook;
}
}  // namespace

SignalPromptHook InstallSignalPromptHook(SignalPromptHook hook) {
  SignalPromptHook before = std::move(SignalPromptSlot());
  SignalPromptSlot() = std::move(hook);
  return before;
}

SignalTaker InstallSignalTaker(SignalTaker taker) {
  SignalTaker before = std::move(Taker());
  Taker() = std::move(taker);
  return before;
}

std::string FormatSignalPrompt(const SignalEntry& entry, int hour, int minute, int second) {
  const std::string date = !entry.dateText.empty() ? entry.dateText : std::to_string(entry.date);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", hour, minute, second);
  const char* head = entry.engineKind == kIndicatorAlarms ? "[预警：" : "[选股：";
  return head + Trimmed(entry.stock.GetName()) + "]条件：" + entry.condition + " \r\n日期：" + date + " \r\n时间：" +
         time;
}

std::intptr_t CZQChildFrame::OnMonitorSignal(MonitorSignal* signal) {
  if (signal == nullptr || signal->entry == nullptr) return 0;
  SignalEntry& entry = *signal->entry;
  const foundation::StockCode code = entry.stock.Code();
  entry.decimals = static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code));
  entry.priceUnit = marketdata::GetPriceUnitOfCode(&code);
  const foundation::CStockRecord* known = marketdata::FindStock(&code, false);
  entry.stockInfo = known != nullptr ? 1 : 0;
  entry.quote.clear();
  if (const marketdata::StockSummary* summary = marketdata::GetStockSummary(code)) {
    entry.quote.assign(summary->bytes.begin(), summary->bytes.end());
  }
  if (entry.engineKind != kIndicatorAlarms && entry.engineKind != kSelectionMonitor) return 0;
  const std::intptr_t taken = Taker() ? Taker()(*signal, Handle()) : LibraryTakesSignal(*signal, Handle());
  if (taken != 1) return 0;
  if (entry.settings.popup && (entry.date != 0 || !entry.dateText.empty())) {
    const QTime now = QTime::currentTime();
    const std::string text = FormatSignalPrompt(entry, now.hour(), now.minute(), now.second());
    if (SignalPromptSlot()) {
      SignalPromptSlot()(text, entry.stock, 0);
    } else {
      ShowTaskPrompt(text);
    }
  }
  if (entry.settings.playSound) PlaySignalSound(entry.settings);
  HostCommandState& state = GetHostCommandState();
  if (entry.settings.tellSignalWindow) {
    TellLibraryWindow(state.signalWindow, kSignalWindowEntry, reinterpret_cast<platform::LParam>(&entry));
  }
  if (!entry.settings.sector.empty() && known != nullptr) {
    const foundation::CStockRecord* records[] = {known};
    settings::GetSysConfig()->UpdateBlock(entry.settings.sector, settings::BlockOperation::kAdd, records);
  }
  return 0;
}

void CZQChildFrame::ShowAlarmWindow() {
  const platform::WindowHandle alarm = GetHostCommandState().alarmWindow;
  platform::Window* window = platform::Window::FromHandle(alarm);
  if (window == nullptr || !window->isVisible()) {
    platform::SendMessage(Handle(), platform::kMsgCommand, kOpenAlarmWindowCommand, 0);
    return;
  }
  TellLibraryWindow(alarm, kAlarmWindowShow, 0);
}

}  // namespace childframe
