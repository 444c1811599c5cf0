// The monitor engines as the rest of the program reaches them: the pass trigger of the local data
// layer, the page frame's start, stop and worker queries, the data requests and signals handed to
// the active page frame, the quick alarms of the chart pages and their list, and the marks the
// charts read when no selection has kept any.

#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/HostCommandState.h"
#include "formula/bridges/TaskFiles.h"
#include "marketdata/AnswerHooks.h"
#include "pages/CViewCutPage.h"
#include "platform/UiCalls.h"
#include "screening/ConditionSelect.h"
#include "screening/MonitorEngine.h"
#include "screening/ShortIndicateDlg.h"

namespace screening {
namespace {

std::intptr_t TellActiveFrame(std::int32_t command, void* argument) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return 0;
  return frame->OnHostCommand(command, reinterpret_cast<std::intptr_t>(argument));
}

// Runs on the user-interface thread and waits for it, as a sent message does.
void OnUiThread(std::function<void()> work) {
  platform::uicalls::CallAndWait(
      [work = std::move(work)] {
        work();
        return std::intptr_t{0};
      },
      0);
}

childframe::MonitorRequest FrameRequestOf(const MonitorDataRequest& request) {
  childframe::MonitorRequest out;
  out.engineKind = request.kind;
  out.instruments = request.codes;
  out.barsWanted = request.barCount;
  for (const formula::PeriodDetail& period : request.periods) {
    out.items.push_back(static_cast<std::uint16_t>(period.count) |
                        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(period.unit)) << 16));
  }
  return out;
}

MonitorReports FrameReports() {
  MonitorReports reports;
  reports.barsWanted = [](const MonitorDataRequest& request) {
    OnUiThread([request] {
      childframe::MonitorRequest frameRequest = FrameRequestOf(request);
      TellActiveFrame(childframe::host_command::kMonitorBars, &frameRequest);
    });
  };
  reports.quotesWanted = [](const MonitorDataRequest& request) {
    OnUiThread([request] {
      childframe::MonitorRequest frameRequest = FrameRequestOf(request);
      TellActiveFrame(childframe::host_command::kMonitorQuotes, &frameRequest);
    });
  };
  reports.signal = [](const MonitorSignalReport& signal) {
    childframe::SignalEntry entry;
    entry.engineKind = signal.kind;
    entry.stock = signal.stock;
    entry.condition = signal.conditionName;
    entry.date = signal.summary ? signal.summary->date : (signal.firstHit ? signal.firstHit->date : 0);
    entry.settings.popup = true;
    OnUiThread([&entry] {
      childframe::MonitorSignal record{&entry};
      TellActiveFrame(childframe::host_command::kMonitorSignal, &record);
    });
  };
  return reports;
}

CMonitorEngine* EngineForFrame(std::int32_t kind) {
  CMonitorEngine* engine = GetMonitorByKind(kind, false);
  if (engine != nullptr) engine->SetReports(FrameReports());
  return engine;
}

MonitorAddRequest QuickAlarmRequest(const std::string& name, const foundation::StockCode& code,
                                    const pages::QuickAlarmPeriod& period) {
  MonitorAddRequest request;
  request.codes = {code};
  request.name = name;
  request.periodType = period.type;
  request.period = {static_cast<std::int16_t>(period.count), static_cast<std::int16_t>(period.unit)};
  request.list = 0;
  return request;
}

}  // namespace

void InstallMonitorEngines() {
  marketdata::InstallMonitorStartHook(
      [](int mode, std::span<const std::byte> answer) { return StartMonitorByKind(mode, answer); });
  childframe::InstallMonitorEngineHooks(
      [](std::int32_t kind) {
        const CMonitorEngine* engine = GetMonitorByKind(kind, true);
        return engine != nullptr && engine->HasWorkers();
      },
      [](const childframe::MonitorRequest& request) {
        if (CMonitorEngine* engine = EngineForFrame(request.engineKind)) engine->StartWorker();
      },
      [](std::int32_t kind) {
        if (CMonitorEngine* engine = GetMonitorByKind(kind, true)) engine->StopWorkers();
      });
  InstallMonitorHitLookup([](const foundation::StockCode& code) -> const std::vector<ConditionHit>* {
    const CMonitorEngine* engine = GetSelectStockMonitor(true);
    if (engine == nullptr) return nullptr;
    // The charts keep reading the array after the call: one copy per thread stays valid until
    // that thread asks again.
    thread_local std::vector<ConditionHit> hits;
    hits = engine->AllResultsOf(code);
    return hits.empty() ? nullptr : &hits;
  });
  pages::ObjectRequestServices services;
  services.quickAlarmNames = [] {
    std::vector<std::string> names;
    formula::ListTaskFiles(&names, GetIndicateMonitor()->Suffix());
    return names;
  };
  services.quickAlarmHeld = [](const std::string& name, const foundation::StockCode& code,
                               const pages::QuickAlarmPeriod& period) {
    return GetIndicateMonitor()->FindCondition(QuickAlarmRequest(name, code, period)) != nullptr;
  };
  services.addQuickAlarm = [](const std::string& name, const foundation::StockCode& code,
                              const pages::QuickAlarmPeriod& period) {
    CMonitorEngine* engine = EngineForFrame(kIndicateMonitorKind);
    // The list changes only while no worker runs.
    engine->StopWorkers();
    const std::int32_t result = engine->AddCondition(QuickAlarmRequest(name, code, period));
    engine->StartWorker();
    return result != 0;
  };
  services.clearQuickAlarms = [] {
    CMonitorEngine* engine = EngineForFrame(kIndicateMonitorKind);
    const bool running = engine->HasWorkers();
    engine->StopWorkers();
    engine->RemoveAllConditions(0);
    if (running) engine->StartWorker();
  };
  services.showQuickAlarms = [](QWidget* parent) {
    CShortIndicateDlg dialog(parent, GetIndicateMonitor());
    dialog.DoModal();
  };
  pages::InstallQuickAlarms(std::move(services));
}

}  // namespace screening
