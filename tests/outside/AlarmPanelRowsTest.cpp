#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "childframe/FrameAnswerWindows.h"
#include "childframe/HostCommandState.h"
#include "outside/Teskel/AlarmPanelRows.h"

namespace {

std::vector<std::string> g_rows;

int RecordRow(int operation, const childframe::AlarmPanelRecord* record) {
  g_rows.push_back(std::to_string(operation) + " " + record->stock.GetCodeText() + " " + record->condition + " " +
                   record->price + (record->rising != 0 ? " rising" : "") + " " + std::to_string(record->first) + "," +
                   std::to_string(record->second) + (record->update != 0 ? " update" : ""));
  return 0;
}

int RecordOther(int operation, const childframe::AlarmPanelRecord*) {
  g_rows.push_back("other " + std::to_string(operation));
  return 0;
}

childframe::SignalEntry Entry(std::int32_t price) {
  childframe::SignalEntry entry;
  entry.engineKind = childframe::kIndicatorAlarms;
  entry.stock.SetCode(foundation::StockCode(0x1101, "600000"));
  entry.stock.SetPreviousClose(10000);
  entry.condition = "MACD金叉";
  entry.decimals = 2;
  entry.priceUnit = 1000;
  if (price >= 0) {
    entry.quote.resize(208);
    std::memcpy(entry.quote.data() + 88, &price, sizeof price);
  }
  return entry;
}

TEST(AlarmPanelRowsTest, ASignalBecomesARowOfItsStockConditionTimeAndPrice) {
  struct Case {
    std::int32_t price;  // -1: no quote
    const char* text;
    int rising;
  };
  for (const Case& c : {Case{10250, "10.25", 1}, Case{9800, "9.80", 0}, Case{10000, "10.00", 0}, Case{0, "-", 0},
                        Case{-1, "-", 0}}) {
    const childframe::AlarmPanelRecord row = teskel::BuildSignalRow(Entry(c.price), 9, 5, 7);
    EXPECT_EQ(row.stock.GetCodeText(), "600000");
    EXPECT_EQ(row.condition, "MACD金叉");
    EXPECT_EQ(row.time, "09:05:07");
    EXPECT_EQ(row.price, c.text) << c.price;
    EXPECT_EQ(row.rising, c.rising) << c.price;
    EXPECT_EQ(row.update, 0);
    EXPECT_EQ(row.first, -1);
    EXPECT_EQ(row.second, -1);
  }
  // A quote cut before its price is no quote.
  childframe::SignalEntry cut = Entry(10250);
  cut.quote.resize(90);
  EXPECT_EQ(teskel::BuildSignalRow(cut, 0, 0, 0).price, "-");
}

TEST(AlarmPanelRowsTest, EachRoutineOfTheOperationGetsTheRowOnce) {
  teskel::ClearAlarmRoutines();
  g_rows.clear();
  childframe::SignalEntry entry = Entry(10250);
  childframe::MonitorSignal signal{&entry};
  EXPECT_EQ(teskel::DispatchSignalRow(2464, &signal), 0) << "nobody registered yet";
  EXPECT_FALSE(teskel::RegisterAlarmRoutine(2464, nullptr));
  EXPECT_TRUE(teskel::RegisterAlarmRoutine(2464, &RecordRow));
  EXPECT_TRUE(teskel::RegisterAlarmRoutine(2464, &RecordRow));
  EXPECT_TRUE(teskel::RegisterAlarmRoutine(2496, &RecordOther));
  EXPECT_EQ(teskel::DispatchSignalRow(2464, &signal), 1);
  EXPECT_EQ(g_rows, (std::vector<std::string>{"2464 600000 MACD金叉 10.25 rising -1,-1"}));
  g_rows.clear();
  EXPECT_EQ(teskel::DispatchSignalRow(2496, &signal), 1);
  EXPECT_EQ(g_rows, (std::vector<std::string>{"other 2496"}));
  childframe::MonitorSignal empty;
  EXPECT_EQ(teskel::DispatchSignalRow(2464, &empty), 0);
  EXPECT_EQ(teskel::DispatchSignalRow(2464, nullptr), 0);
  teskel::ClearAlarmRoutines();
  EXPECT_EQ(teskel::DispatchSignalRow(2464, &signal), 0);
}

// Three requests share the record operations' codes: a panel's registration, a monitor signal and
// a block of formula data (the answer's bytes in data1), which must never be read as a signal.
TEST(AlarmPanelRowsTest, RequestsOfTheSharedCodesAreToldApart) {
  teskel::ClearAlarmRoutines();
  g_rows.clear();
  FormulaEditorRequest registration;
  registration.code = 2464;
  registration.value20 = 4;
  registration.callback1 = reinterpret_cast<void*>(&RecordRow);
  EXPECT_EQ(teskel::TakeAlarmRequest(registration), 1);
  registration.callback1 = nullptr;
  EXPECT_EQ(teskel::TakeAlarmRequest(registration), 0);

  std::vector<std::byte> answer(40, std::byte{0x5A});
  FormulaEditorRequest block;
  block.code = 2464;
  block.value20 = 2;
  block.data1 = answer.data();
  block.value28 = static_cast<std::int32_t>(answer.size());
  EXPECT_EQ(teskel::TakeAlarmRequest(block), 1);
  EXPECT_TRUE(g_rows.empty()) << "a data block is no signal";

  childframe::SignalEntry entry = Entry(10250);
  childframe::MonitorSignal signal{&entry};
  FormulaEditorRequest handover;
  handover.code = 2464;
  handover.startMode = 1;
  handover.data1 = &signal;
  EXPECT_EQ(teskel::TakeAlarmRequest(handover), 1);
  EXPECT_EQ(g_rows, (std::vector<std::string>{"2464 600000 MACD金叉 10.25 rising -1,-1"}));
  handover.data1 = nullptr;
  EXPECT_EQ(teskel::TakeAlarmRequest(handover), 0);
  teskel::ClearAlarmRoutines();
}

}  // namespace
