// The formula library's host commands answered by the page frame: look-ups and constants, the
// windows it registers, the condition watch's hits, the calculation prompts, and the sector
// statistics as the frame drives them (the engine here is the test's, which hands the run over).

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/CalcEngineHooks.h"
#include "childframe/HostCommandState.h"
#include "childframe/ProgressPrompt.h"
#include "childframe/TradingWindow.h"
#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionList.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/MessageBox.h"
#include "platform/Sound.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "frame/OpenPromptThread.h"
#include "frame/RegisteredMessages.h"
#include "tests/childframe/PromptRecorder.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

namespace hc = childframe::host_command;

// A window of the library: keeps every "Compile Data" it gets and answers with `answer`.
class LibraryWindow : public platform::Window {
 public:
  struct Got {
    platform::WParam wParam;
    platform::LParam lParam;
    std::vector<std::string> names;  // when the message carried a list of names
  };
  std::vector<Got> got;
  platform::LResult answer = 0;
  bool namesCarried = false;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != frame::CompileDataMessage()) return platform::Window::OnMessage(message, wParam, lParam);
    Got entry{wParam, lParam, {}};
    if (namesCarried && lParam != 0) entry.names = *reinterpret_cast<const std::vector<std::string>*>(lParam);
    got.push_back(entry);
    return answer;
  }
};

// What the engine of these tests keeps of a calculation request.
struct HeldRequest {
  std::uint16_t kind = 0;
  std::vector<std::string> formulas;
  std::size_t instruments = 0;
  std::int32_t endDate = 0;
  platform::WindowHandle window = 0;
};

// The engine of these tests: keeps the run or request it is handed.
struct HeldEngine {
  std::optional<childframe::CalcRun> run;
  std::optional<HeldRequest> request;
  int stops = 0;
  int answer = childframe::kCalcStarted;
  HeldEngine() {
    childframe::CalcEngineHooks hooks;
    hooks.dispatch = [this](childframe::CalcRun given) {
      if (answer == childframe::kCalcStarted) run = std::move(given);
      return answer;
    };
    hooks.dispatchRequest = [this](const formula::CalcRequest* given, platform::WindowHandle window, bool*) {
      if (answer != childframe::kCalcStarted || given == nullptr) return answer;
      HeldRequest held;
      held.kind = given->GetKind();
      if (given->GetList() != nullptr) {
        for (const auto& set : given->GetList()->GetGroups()) {
          for (const auto& condition : set->GetConditions()) held.formulas.push_back(condition->GetFormulaName());
        }
      }
      held.instruments = given->GetRange().GetInstruments().size();
      held.endDate = given->GetEndDate();
      held.window = window;
      request = held;
      return answer;
    };
    hooks.stop = [this] { ++stops; };
    hooks.running = [this] { return run.has_value() || request.has_value(); };
    childframe::InstallCalcEngine(std::move(hooks));
  }
  ~HeldEngine() { childframe::InstallCalcEngine({}); }
};

class HostCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    childframe::ResetHostCommandState();
  }
  void TearDown() override {
    childframe::ResetHostCommandState();
    storeformula::CloseSampleStore();
  }
  std::intptr_t Ask(std::int32_t command, std::intptr_t argument = 0) { return frame.OnHostCommand(command, argument); }
  template <typename T>
  std::intptr_t Ask(std::int32_t command, T* argument) {
    return frame.OnHostCommand(command, reinterpret_cast<std::intptr_t>(argument));
  }

  childframe::CZQChildFrame frame;
};

TEST_F(HostCommandsTest, ConstantsLookUpsAndUnknownNumbers) {
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 0);
  const foundation::StockCode known = shares[0]->Code();
  const foundation::StockCode unknown(0x1101, "999998");
  struct Row {
    const char* name;
    std::int32_t command;
    std::intptr_t argument;
    std::intptr_t expected;
  };
  const Row rows[] = {
      {"39 answers 1", hc::kAlwaysOne, 0, 1},
      {"69 answers 2", hc::kAlwaysTwo, 0, 2},
      {"3 is a known no-op", 3, 5, 0},
      {"48 with any argument", 48, 1234, 0},
      {"65546", 65546, 0, 0},
      {"a number no table lists", 777777, 1, 0},
      {"19 with a null code", hc::kFindStock, 0, 0},
      {"19 finds the record", hc::kFindStock, reinterpret_cast<std::intptr_t>(&known),
       reinterpret_cast<std::intptr_t>(shares[0])},
      {"19 falls back to the default record", hc::kFindStock, reinterpret_cast<std::intptr_t>(&unknown),
       reinterpret_cast<std::intptr_t>(marketdata::FindStock(&unknown, true))},
      {"68 the price unit of a type", hc::kPriceUnitOfType, 0x71101, marketdata::GetPriceUnit(0x1101)},
      {"31 with no name", hc::kSectorMemberCount, 0, 0},
      {"67 with no range", hc::kCollectRange, 0, 0},
      {"72 without a prompt", hc::kCancelCalc, 0, 0},
      {"32 with 0", hc::kCollectCurrentStock, 0, 0},
      {"71 without a view", hc::kCurrentInstrument, 0, 0},
      {"27 with no hit", hc::kWatchHit, 0, -1},
      {"6 with no record", hc::kCopyValueRecord, 0, 0},
      {"105 with no code", hc::kAddStockToSector, 0, 0},
      {"7 with no record", hc::kFreeValueRecord, 0, 0},
      {"7 with a record 6 did not make", hc::kFreeValueRecord, reinterpret_cast<std::intptr_t>(&known), 0},
      {"23 with no key", hc::kKeyRoute, 0, 0},
      {"43 with no alarm windows", hc::kAlarmQuotes, 0, 1},
      {"47 with no alarm windows", hc::kAlarmQuotesOnce, 0, 1},
      {"27198 without a trading window", hc::kTradingWindowData, 1234, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(Ask(row.command, row.argument), row.expected) << row.name;
}

TEST(TradingWindowTest, NoTradingWindowInThisSystem) {
  EXPECT_EQ(childframe::GetTradingWindow(1), nullptr);
  EXPECT_EQ(childframe::GetTradingWindow(0), nullptr);
  EXPECT_EQ(childframe::SendToTradingWindow(nullptr, 1234), 1);
  EXPECT_FALSE(childframe::ShowTradingWindow());
}

TEST_F(HostCommandsTest, SectorsListedToTheLibraryWindows) {
  LibraryWindow list;
  list.namesCarried = true;
  std::vector<std::string> expected;
  settings::GetSysConfig()->GetBlockNames(241, &expected);
  // 46 before the library registered its window: the count, no message.
  EXPECT_EQ(Ask(hc::kListSectors), static_cast<std::intptr_t>(expected.size()));
  EXPECT_EQ(Ask(hc::kSectorListWindow, 0), 0);  // null changes nothing
  EXPECT_EQ(Ask(hc::kSectorListWindow, list.Handle()), 0);
  EXPECT_EQ(Ask(hc::kListSectors), static_cast<std::intptr_t>(expected.size()));
  ASSERT_EQ(list.got.size(), 1U);
  EXPECT_EQ(list.got[0].wParam, 2U);
  EXPECT_EQ(list.got[0].names, expected);
  // 24 sends the sectors of mask 243 to the window named.
  LibraryWindow other;
  other.namesCarried = true;
  std::vector<std::string> all;
  settings::GetSysConfig()->GetBlockNames(243, &all);
  EXPECT_EQ(Ask(hc::kListSectorsTo, other.Handle()), 0);
  ASSERT_EQ(other.got.size(), 1U);
  EXPECT_EQ(other.got[0].wParam, 0U);
  EXPECT_EQ(other.got[0].names, all);
  // 31 and 80 read a sector's members.
  std::vector<foundation::CStockRecord*> members;
  const int count = settings::GetSysConfig()->ReadBlockMembers(&members, "沪市精选", 0);
  ASSERT_GT(count, 0);
  EXPECT_EQ(Ask(hc::kSectorMemberCount, "沪市精选"), count);
  std::vector<foundation::CStockRecord*> filled;
  childframe::SectorMembersQuery query{"沪市精选", &filled};
  EXPECT_EQ(Ask(hc::kFillSectorMembers, &query), count);
  EXPECT_EQ(filled, members);
}

TEST_F(HostCommandsTest, RangeStocksOnceEachInRangeOrder) {
  std::vector<foundation::CStockRecord*> members;
  ASSERT_GT(settings::GetSysConfig()->ReadBlockMembers(&members, "沪市精选", 0), 1);
  std::vector<foundation::CStockRecord*> market;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, market), 0);
  // A code that the sector holds too, the sector, a code nobody knows, then the whole market.
  const std::vector<childframe::RangeEntry> range = {{members[1]->GetCodeText(), childframe::kRangeCodeText},
                                                     {"沪市精选", childframe::kRangeSector},
                                                     {"999998", childframe::kRangeCodeText},
                                                     {"", childframe::kRangeSector},
                                                     {"", 0x1101}};
  const auto* stocks = reinterpret_cast<const std::vector<foundation::CStockRecord>*>(Ask(hc::kCollectRange, &range));
  ASSERT_NE(stocks, nullptr);
  std::vector<std::string> codes;
  for (const foundation::CStockRecord& stock : *stocks) codes.push_back(stock.GetCodeText());
  std::vector<std::string> expected = {members[1]->GetCodeText()};
  for (const foundation::CStockRecord* member : members) {
    if (member != members[1]) expected.push_back(member->GetCodeText());
  }
  for (const foundation::CStockRecord* stock : market) {
    if (std::find(expected.begin(), expected.end(), stock->GetCodeText()) == expected.end()) {
      expected.push_back(stock->GetCodeText());
    }
  }
  EXPECT_EQ(codes, expected);
}

// A selection request (29864) starts the engine over its instruments with the library's window
// as the receiver, and its instruments, each once, become the range stock list the result table
// counts its hit rate by; the library's own request (16) leaves that list alone.
TEST_F(HostCommandsTest, SelectionRequestsKeepTheirInstrumentsAsTheRangeStocks) {
  HeldEngine engine;
  LibraryWindow window;
  std::vector<foundation::CStockRecord*> market;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, market), 2);
  formula::CalcRequest request;
  request.SetKind(formula::kRequestOneCondition);
  for (const foundation::CStockRecord* stock : {market[0], market[1], market[0]}) request.GetRange().AddInstrument(stock, nullptr);
  ::CalcRequestCommand command;
  command.request = &request;
  command.window = window.Handle();
  EXPECT_EQ(Ask(hc::kSelectionRequest, &command), childframe::kCalcStarted);
  ASSERT_TRUE(engine.request.has_value());
  EXPECT_EQ(engine.request->window, window.Handle());
  EXPECT_EQ(engine.request->instruments, 3U);
  const std::vector<foundation::CStockRecord>& kept = childframe::GetHostCommandState().rangeStocks;
  ASSERT_EQ(kept.size(), 2U);
  EXPECT_EQ(kept[0].GetCodeText(), market[0]->GetCodeText());
  EXPECT_EQ(kept[1].GetCodeText(), market[1]->GetCodeText());
  formula::CalcRequest other;
  other.GetRange().AddInstrument(market[2], nullptr);
  command.request = &other;
  EXPECT_EQ(Ask(hc::kLibraryCalcRequest, &command), childframe::kCalcStarted);
  EXPECT_EQ(childframe::GetHostCommandState().rangeStocks.size(), 2U);
  EXPECT_EQ(Ask(hc::kSelectionRequest, static_cast<::CalcRequestCommand*>(nullptr)), childframe::kCalcBusy);
  EXPECT_EQ(childframe::GetHostCommandState().rangeStocks.size(), 2U);
}

TEST_F(HostCommandsTest, WatchHitsAskTheAlarmWindowAndShowTheirText) {
  platform::SoundRecorder sounds;
  std::vector<std::string> prompts;
  QCoreApplication::processEvents();  // texts that tests before this one left queued go first
  frame::PromptShower before = frame::InstallPromptShower(
      [&](int, const std::string& text, int) { prompts.push_back(text); });
  LibraryWindow alarm;
  LibraryWindow indicator;
  alarm.answer = 2 | 4 | 8 | 0x10000;  // sound, text, taken; high bits are not flags
  Ask(hc::kAlarmWindow, alarm.Handle());
  childframe::GetHostCommandState().alarmIndicator = indicator.Handle();
  childframe::WatchHit hit;
  hit.time = 1030905;  // 3 January, 9:05
  hit.code = foundation::StockCode(0x1101, "600000");
  hit.condition = "MACD金叉";
  EXPECT_EQ(Ask(hc::kWatchHit, &hit), 8);
  ASSERT_EQ(alarm.got.size(), 1U);
  EXPECT_EQ(alarm.got[0].lParam, reinterpret_cast<platform::LParam>(&hit));
  ASSERT_EQ(indicator.got.size(), 1U);
  EXPECT_EQ(indicator.got[0].wParam, 0U);
  ASSERT_TRUE(testpump::PumpUntil([&] { return prompts.size() == 1; }));
  EXPECT_EQ(prompts[0],
            "股票600000预警提示信息开始\r\n\r\n预警条件:MACD金叉\r\n预警时间:01-03 09:05\r\n预警描述:无\r\n\r\n"
            "股票600000预警提示信息终止\r\n\r\n");
  // The alarm sound starts once however many hits ask for it, and again after the library's stop.
  Ask(hc::kWatchHit, &hit);
  EXPECT_EQ(sounds.Played().size(), 1U);
  Ask(hc::kStopAlarmSound);
  EXPECT_EQ(sounds.StopCount(), 1);
  Ask(hc::kWatchHit, &hit);
  ASSERT_EQ(sounds.Played().size(), 2U);
  EXPECT_NE(sounds.Played()[1].find("AlarmSound.wav"), std::string::npos);
  // A window that takes nothing: no sound, no text, flag 0.
  alarm.answer = 0;
  hit.description = "放量";
  EXPECT_EQ(Ask(hc::kWatchHit, &hit), 0);
  EXPECT_NE(childframe::FormatWatchHitText(hit).find("预警描述:放量\r\n"), std::string::npos);
  // Every hit that asked for its text showed it (and nothing is left queued for a later test).
  ASSERT_TRUE(testpump::PumpUntil([&] { return prompts.size() == 3; }));
  frame::InstallPromptShower(std::move(before));
}

TEST_F(HostCommandsTest, MonitorSignalsKeepTheirValuesAndAskForWhatTheyWant) {
  platform::SoundRecorder sounds;
  std::vector<std::string> prompts;
  QCoreApplication::processEvents();  // texts that tests before this one left queued go first
  frame::PromptShower before = frame::InstallPromptShower(
      [&](int, const std::string& text, int) { prompts.push_back(text); });
  std::vector<std::int32_t> taken;
  childframe::SignalTaker previous = childframe::InstallSignalTaker(
      [&](childframe::MonitorSignal& signal, platform::WindowHandle) -> std::intptr_t {
        taken.push_back(signal.entry->engineKind);
        return 1;
      });
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 0);
  LibraryWindow signalWindow;
  childframe::GetHostCommandState().signalWindow = signalWindow.Handle();
  testsupport::WriteFile("Sound/ding.wav", "RIFF");
  settings::GetSysConfig()->UpdateBlock("预警股票", settings::BlockOperation::kClear);

  childframe::SignalEntry entry;
  entry.stock = *shares[0];
  entry.condition = "突破";
  entry.date = 20240105;
  entry.settings.popup = true;
  entry.settings.playSound = true;
  entry.settings.soundPath = "C:/elsewhere/ding.wav";
  entry.settings.tellSignalWindow = true;
  entry.settings.sector = "预警股票";
  childframe::MonitorSignal signal{&entry};
  childframe::MonitorSignal empty;
  EXPECT_EQ(Ask(hc::kMonitorSignal, 0), 0);
  EXPECT_EQ(Ask(hc::kMonitorSignal, &empty), 0);
  // The intelligent monitors' signals are not handed over and show nothing; their values are set.
  for (std::int32_t kind : {childframe::kIntelligentMonitor, childframe::kIntelligentMonitor2}) {
    entry.engineKind = kind;
    EXPECT_EQ(Ask(hc::kMonitorSignal, &signal), 0);
  }
  EXPECT_TRUE(taken.empty());
  const foundation::StockCode code = entry.stock.Code();
  EXPECT_EQ(entry.priceUnit, marketdata::GetPriceUnitOfCode(&code));
  EXPECT_EQ(entry.decimals, marketdata::GetCodeDecimals(&code));
  EXPECT_EQ(entry.stockInfo, 1);

  entry.engineKind = childframe::kIndicatorAlarms;
  EXPECT_EQ(Ask(hc::kMonitorSignal, &signal), 0);
  EXPECT_EQ(taken, std::vector<std::int32_t>{childframe::kIndicatorAlarms});
  ASSERT_EQ(sounds.Played().size(), 1U);
  EXPECT_EQ(sounds.Played()[0], testsupport::ProgramFolder() + "Sound/ding.wav");
  ASSERT_EQ(signalWindow.got.size(), 1U);
  EXPECT_EQ(signalWindow.got[0].wParam, 10U);
  EXPECT_EQ(signalWindow.got[0].lParam, reinterpret_cast<platform::LParam>(&entry));
  std::vector<foundation::CStockRecord*> members;
  settings::GetSysConfig()->ReadBlockMembers(&members, "预警股票", 0);
  ASSERT_EQ(members.size(), 1U);
  EXPECT_EQ(members[0]->GetCodeText(), entry.stock.GetCodeText());
  ASSERT_TRUE(testpump::PumpUntil([&] { return !prompts.empty(); })) << entry.settings.popup;
  ASSERT_EQ(prompts.size(), 1U) << prompts[0];
  EXPECT_EQ(prompts[0].rfind("[预警：" + entry.stock.GetName() + "]条件：突破 \r\n日期：20240105 \r\n时间：", 0), 0U)
      << prompts[0];
  // A configured sound that the sound folder does not hold: the default beep, nothing played.
  entry.settings.soundPath = "missing.wav";
  entry.settings.popup = false;
  Ask(hc::kMonitorSignal, &signal);
  EXPECT_EQ(sounds.Played().size(), 1U);

  entry.engineKind = childframe::kSelectionMonitor;
  entry.dateText = "2024-01-05";
  EXPECT_EQ(childframe::FormatSignalPrompt(entry, 9, 5, 7),
            "[选股：" + entry.stock.GetName() + "]条件：突破 \r\n日期：2024-01-05 \r\n时间：09:05:07");
  childframe::InstallSignalTaker(std::move(previous));
  frame::InstallPromptShower(std::move(before));
}

TEST_F(HostCommandsTest, MonitorRequestsQueuedInTheEngineDownloadWindows) {
  struct Queued {
    int downloadKind;
    std::int32_t engineKind;
    std::vector<std::byte> packet;
    bool restartTimer;
  };
  std::vector<Queued> queued;
  std::vector<int> stopped;
  std::vector<std::int32_t> started;
  childframe::MonitorHooks hooks;
  hooks.queue = [&](int kind, std::int32_t engine, std::vector<std::byte> packet, bool restart) {
    queued.push_back({kind, engine, std::move(packet), restart});
  };
  hooks.stopDownloads = [&](int kind) { stopped.push_back(kind); };
  hooks.hasWorkers = [&](std::int32_t kind) { return kind == childframe::kSelectionMonitor; };
  hooks.startWorker = [&](const childframe::MonitorRequest& request) { started.push_back(request.engineKind); };
  hooks.stopWorkers = [&](std::int32_t kind) { started.push_back(-kind); };
  childframe::InstallMonitorHooks(hooks);

  childframe::MonitorRequest request;
  request.engineKind = childframe::kIntelligentMonitor;
  request.instruments = {foundation::StockCode(0x1101, "600000"), foundation::StockCode(0x1201, "000001")};
  request.items = {7, 9, 11};
  request.barsWanted = 30;
  Ask(hc::kMonitorBars, &request);
  ASSERT_EQ(queued.size(), 1U);
  EXPECT_EQ(queued[0].downloadKind, 3);
  EXPECT_FALSE(queued[0].restartTimer);
  const std::vector<std::byte>& bars = queued[0].packet;
  ASSERT_EQ(bars.size(), 36U + 4 * 3 + 8 * 2);
  const auto u16 = [](const std::vector<std::byte>& b, std::size_t at) {
    return static_cast<unsigned>(b[at]) | static_cast<unsigned>(b[at + 1]) << 8;
  };
  const auto u32 = [&](const std::vector<std::byte>& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; };
  EXPECT_EQ(u16(bars, 0), 0x1400U);
  EXPECT_EQ(u32(bars, 4), 4U);
  EXPECT_EQ(u16(bars, 18), 4U);
  EXPECT_EQ(u16(bars, 20), 65U);  // 30 bars asked: at least 65
  EXPECT_EQ(u16(bars, 22), 3U);
  EXPECT_EQ(u32(bars, 24), 2U);
  EXPECT_EQ(u32(bars, 28 + 8), 11U);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bars.data()) + 40 + 2, 6), "600000");
  for (std::size_t at = bars.size() - 8; at < bars.size(); ++at) EXPECT_EQ(bars[at], std::byte{0});

  request.engineKind = childframe::kSelectionMonitor;
  Ask(hc::kMonitorQuotes, &request);
  ASSERT_EQ(queued.size(), 2U);
  EXPECT_TRUE(queued[1].restartTimer);
  const std::vector<std::byte>& list = queued[1].packet;
  ASSERT_EQ(list.size(), 20U + 8 * 2);
  EXPECT_EQ(u16(list, 0), 0x0A0FU);
  EXPECT_EQ(u32(list, 4), 2U);
  EXPECT_EQ(u32(list, 8), 0x3FU);
  EXPECT_EQ(u32(list, 12), 1U);
  EXPECT_EQ(u16(list, 16), 2U);
  EXPECT_EQ(u16(list, 18), 2U);
  request.engineKind = childframe::kIndicatorAlarms;
  Ask(hc::kMonitorQuotes, &request);
  EXPECT_EQ(u16(queued[2].packet, 0), 0x0A10U);

  // Workers: asked, started and stopped by kind; a kind that is no engine answers 0.
  request.engineKind = childframe::kSelectionMonitor;
  EXPECT_EQ(Ask(hc::kMonitorHasWorkers, &request), 1);
  Ask(hc::kMonitorStartStop, &request);
  request.stopFlag = 1;
  Ask(hc::kMonitorStartStop, &request);
  EXPECT_EQ(started, (std::vector<std::int32_t>{childframe::kSelectionMonitor, -childframe::kSelectionMonitor}));
  Ask(hc::kMonitorStopDownloads, &request);
  EXPECT_EQ(stopped, std::vector<int>{2});
  // The condition watch: started once, then reported as running; a stop tells the indicator.
  int watchStarts = 0;
  childframe::MonitorHooks watch = hooks;
  watch.startWatch = [&](void*, platform::WindowHandle window) {
    EXPECT_EQ(window, frame.Handle());
    return watchStarts++ == 0 ? 0 : 1;
  };
  watch.stopWatch = [&] { --watchStarts; };
  childframe::InstallMonitorHooks(watch);
  LibraryWindow indicator;
  childframe::GetHostCommandState().alarmIndicator = indicator.Handle();
  int watchRequest = 0;
  EXPECT_EQ(Ask(hc::kStartWatch, 0), 0);
  EXPECT_EQ(Ask(hc::kStartWatch, &watchRequest), 0);
  EXPECT_EQ(Ask(hc::kStartWatch, &watchRequest), 1);
  EXPECT_EQ(Ask(hc::kStopWatch, 0), 0);
  EXPECT_EQ(watchStarts, 1);
  ASSERT_EQ(indicator.got.size(), 1U);
  EXPECT_EQ(indicator.got[0].wParam, 1U);
  Ask(hc::kStopWatch, 1);  // any other argument only tells the indicator
  EXPECT_EQ(watchStarts, 1);
  EXPECT_EQ(indicator.got.size(), 2U);
  request.engineKind = 12345;
  EXPECT_EQ(Ask(hc::kMonitorHasWorkers, &request), 0);
  Ask(hc::kMonitorBars, &request);
  EXPECT_EQ(queued.size(), 3U);
  EXPECT_EQ(Ask(hc::kMonitorBars, 0), 0);
  childframe::InstallMonitorHooks({});
}

TEST_F(HostCommandsTest, CalculationPromptFollowsTheEngineReports) {
  prompttest::PromptRecorder prompts;
  HeldEngine engine;
  ASSERT_NE(childframe::EnsureProgressPrompt(&frame), nullptr);
  childframe::GetProgressPrompt()->SetMode(childframe::kPromptModeAskStopCalc);
  childframe::CalcProgressReport report{12, 3};
  Ask(hc::kCalcProgress, &report);
  EXPECT_EQ(prompts.main->texts.back(), "进行中: 3 / 12");
  EXPECT_FLOAT_EQ(prompts.main->progress, 0.25F);
  // 72 stops the calculation without asking and closes the prompt.
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  EXPECT_EQ(Ask(hc::kCancelCalc), 1);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(engine.stops, 1);
  EXPECT_FALSE(prompts.main->alive);
  EXPECT_EQ(Ask(hc::kCancelCalc), 0);
  // 5 tells the screening window and closes the prompt.
  LibraryWindow screening;
  childframe::GetHostCommandState().screeningWindow = screening.Handle();
  childframe::EnsureProgressPrompt(&frame);
  Ask(hc::kScreeningEnded, 0x4000);
  ASSERT_EQ(screening.got.size(), 1U);
  EXPECT_EQ(screening.got[0].wParam, 5U);
  EXPECT_EQ(childframe::GetProgressPrompt(), nullptr);
}

TEST_F(HostCommandsTest, PromptCancelByMode) {
  HeldEngine engine;
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  EXPECT_TRUE(childframe::OnPromptCancel(childframe::kPromptModeStopCalc, true));
  EXPECT_EQ(engine.stops, 1);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_FALSE(childframe::OnPromptCancel(childframe::kPromptModeAskStopCalc, true));
  EXPECT_EQ(engine.stops, 1);
  boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
  EXPECT_TRUE(childframe::OnPromptCancel(childframe::kPromptModeAskStopCalc, true));
  EXPECT_EQ(engine.stops, 2);
  ASSERT_EQ(boxes.Texts().size(), 2U);
  EXPECT_EQ(boxes.Texts()[0], childframe::kCalcCancelQuestion);
}

TEST_F(HostCommandsTest, SectorStatisticsRunReportsAndEnds) {
  prompttest::PromptRecorder prompts;
  prompts.RouteToSector(true);
  HeldEngine engine;
  LibraryWindow tree;
  Ask(hc::kSectorTreeWindow, tree.Handle());
  childframe::HostCommandState& state = childframe::GetHostCommandState();
  auto group = std::make_unique<childframe::SectorGroup>();
  group->name = "测试";
  for (const char* name : {"沪市精选", "深市精选", "沪市精选"}) {
    auto item = std::make_unique<childframe::SectorItem>();
    item->name = name;
    group->items.push_back(std::move(item));
  }
  group->formulaNames = {"MA", "MACD"};
  state.sectorTree.push_back(std::make_unique<childframe::SectorGroup>());
  state.sectorTree.push_back(std::move(group));

  EXPECT_EQ(Ask(hc::kSectorStatistics, 1), 0);
  ASSERT_TRUE(engine.request.has_value());
  const childframe::SectorGroup& run = *state.sectorTree[1];
  // Both sectors' members once each, and a condition list of the group's formulas by name.
  std::vector<foundation::CStockRecord*> sh;
  std::vector<foundation::CStockRecord*> sz;
  settings::GetSysConfig()->ReadBlockMembers(&sh, "沪市精选", 0);
  settings::GetSysConfig()->ReadBlockMembers(&sz, "深市精选", 0);
  ASSERT_EQ(run.stocks.size(), sh.size() + sz.size());
  EXPECT_EQ(engine.request->kind, formula::kRequestListTask);
  ASSERT_EQ(engine.request->instruments, run.stocks.size());
  EXPECT_EQ(engine.request->formulas, (std::vector<std::string>{"MA", "MACD"}));
  EXPECT_GT(engine.request->endDate, 20000101);
  EXPECT_EQ(prompts.sector->texts.front(), "准备...");
  EXPECT_EQ(prompts.sector->mode, childframe::kPromptModeTask);
  EXPECT_TRUE(prompts.sector->shown);

  // The condition list's rows ("Compile Data" 15 to the frame): one value per formula, then the
  // circulating capital, kept as the instrument's score; the progress in per cent.
  const auto count = static_cast<std::int32_t>(run.stocks.size());
  childframe::SectorValuesReport row{0, {1.5, 2.5, 9.0}};
  Ask(hc::kSectorValues, &row);
  ASSERT_EQ(run.valueRows.size(), 1U);
  EXPECT_EQ(run.valueRows[0], (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(run.scores, std::vector<double>{9.0});
  EXPECT_EQ(prompts.sector->texts.back(), "单股计算...");
  row = {count / 2, {0.0, 0.0, -1.0}};
  Ask(hc::kSectorValues, &row);
  EXPECT_NEAR(prompts.sector->progress, (count / 2 * 100 / count) / 100.0, 1e-6);
  // The end: the row of the instrument count + 2 stores nothing and tells the tree window.
  row = {count + 2, {0.0, 0.0, -1.0}};
  Ask(hc::kSectorValues, &row);
  EXPECT_EQ(run.valueRows.size(), 2U);
  ASSERT_FALSE(tree.got.empty());
  EXPECT_EQ(tree.got.back().wParam, 1U);
  EXPECT_EQ(tree.got.back().lParam, 1);

  // Progress texts of the two halves.
  Ask(hc::kSectorProgress, 150);
  EXPECT_EQ(prompts.sector->texts.back(), "板块统计...");
  EXPECT_FLOAT_EQ(prompts.sector->progress, 0.5F);
  Ask(hc::kSectorProgress, 50);
  EXPECT_EQ(prompts.sector->texts.back(), "单股计算...");
  EXPECT_FLOAT_EQ(prompts.sector->progress, 0.5F);
  Ask(hc::kImportProgress, 130);
  EXPECT_EQ(prompts.sector->texts.back(), "导入中: 100%...");
  EXPECT_FLOAT_EQ(prompts.sector->progress, 1.0F);

  // The user closed the prompt: the next progress report stops the engine and tells the window.
  Ask(hc::kSectorPromptText, 0);
  EXPECT_EQ(prompts.sector->texts.back(), "终止...");
  EXPECT_FALSE(prompts.sector->alive);
  Ask(hc::kSectorProgress, 10);
  EXPECT_EQ(engine.stops, 1);
  EXPECT_EQ(tree.got.back().wParam, 3U);

  // 12 frees the tree and forgets the window.
  Ask(hc::kFreeSectorTree);
  EXPECT_TRUE(state.sectorTree.empty());
  EXPECT_EQ(state.sectorTreeWindow, 0U);
}

TEST_F(HostCommandsTest, SectorStatisticsThatCannotRunEndsAtOnce) {
  prompttest::PromptRecorder prompts;
  prompts.RouteToSector(true);
  HeldEngine engine;
  engine.answer = childframe::kCalcNothingToDo;
  LibraryWindow tree;
  Ask(hc::kSectorTreeWindow, tree.Handle());
  childframe::HostCommandState& state = childframe::GetHostCommandState();
  auto group = std::make_unique<childframe::SectorGroup>();
  auto item = std::make_unique<childframe::SectorItem>();
  item->name = "没有这个板块";
  group->items.push_back(std::move(item));
  state.sectorTree.push_back(std::move(group));
  EXPECT_EQ(Ask(hc::kSectorStatistics, 0), 0);
  EXPECT_TRUE(state.sectorTree[0]->stocks.empty());
  EXPECT_TRUE(state.sectorTree[0]->scores.empty());
  EXPECT_FALSE(prompts.sector->alive);
  ASSERT_FALSE(tree.got.empty());
  EXPECT_EQ(tree.got.back().wParam, 1U);
  // A group index the tree does not have starts nothing.
  EXPECT_EQ(Ask(hc::kSectorStatistics, 7), 0);
  EXPECT_FALSE(engine.request.has_value());
  // A values report for a group that is gone is dropped.
  childframe::SectorValuesReport report{0, {1.0}};
  EXPECT_EQ(Ask(hc::kSectorValues, &report), 0);
}

}  // namespace
