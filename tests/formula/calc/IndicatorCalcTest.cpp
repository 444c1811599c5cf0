// The indicator calculator of the report tables: setting an indicator up, one row, runs over many
// instruments on the worker with their progress, and every way a run is stopped.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include "childframe/CZQChildFrame.h"
#include "childframe/DataTasks.h"
#include "formula/calc/OutputLines.h"
#include "formula/compiler/CalculationLock.h"
#include "marketdata/CLocalDataProvider.h"
#include "platform/ByteWriter.h"
#include "platform/Window.h"
#include "tests/childframe/PromptRecorder.h"
#include "tests/formula/calc/CalcFixture.h"
#include "tests/platform/EventPump.h"

namespace calctest {
namespace {

using formula::IndicatorCalcRequest;

constexpr const char* kMacdText = "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;";
const std::vector<std::pair<std::string, double>> kMacdParameters = {{"SHORT", 12}, {"LONG", 26}, {"MID", 9}};

// The task window of a run: records every progress record; its run flag may be cleared when a
// given step arrives, as the user's stop does.
class ProgressWindow : public platform::Window {
 public:
  struct Record {
    std::int32_t state;
    std::int32_t total;
    std::int32_t done;
    std::string text;
  };
  std::vector<Record> records;
  std::atomic<int> runFlag{0};
  int clearAtStep = -1;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != platform::RegisterMessage(foundation::kTaskProgressMessageName) ||
        wParam != foundation::kTaskProgressWParam) {
      return Window::OnMessage(message, wParam, lParam);
    }
    const auto* record = reinterpret_cast<const foundation::TaskProgressRecord*>(lParam);
    records.push_back({record->state, record->total, record->done, record->text});
    if (record->state == 0) return reinterpret_cast<platform::LResult>(&runFlag);
    if (record->state == 5 && record->done == clearAtStep && record->total > 0 && records.size() > 2) runFlag.store(0);
    return 0;
  }
};

bool Same(const std::vector<std::string>& a, const std::vector<std::string>& b) { return a == b; }

TEST_F(CalcTest, SetIndicatorSetsUpTheColumnsOfTheDrawnLines) {
  Publish("MACD", kMacdText, kMacdParameters);
  Publish("HALF", "A:CLOSE*P;", {{"P", 0.5}});
  Publish("HIDDEN", "A:=CLOSE;B:=OPEN;");
  Publish("REFS", "A:CLOSE;refline:50;");
  Publish("NONAME", "A:CLOSE;CLOSE;");
  Publish("STYLE", "A:MA(CLOSE,3),COLOR0000FF,LINETHICK3;B:CLOSE,DOTLINE,LINETHICK12;");
  Publish("ONE", "A:MA(CLOSE,3),COLORFF0000");
  struct Case {
    std::string name;
    int kind;
    int result;
    std::vector<std::string> columns;  // drawn lines told to the table; none when not told
    bool told;
    std::string parameterText;
  };
  const Case cases[] = {
      {"MISSING", 1, 0, {}, false, ""},
      {"MACD", 16, 0, {}, false, ""},
      {"", 1, 0, {}, false, ""},
      {"HIDDEN", 1, 0, {}, false, ""},
      {"macd", 1, 1, {"DIF", "DEA", "MACD"}, true, "(12,26,9)"},
      {"HALF", 1, 1, {"A"}, true, "(0.5)"},
      {"REFS", 1, 1, {"A"}, true, ""},
      {"NONAME", 1, 1, {"A", ""}, true, ""},
  };
  for (const Case& c : cases) {
    FakeTable table;
    EXPECT_EQ(table.SetIndicator(c.name, c.kind), c.result) << c.name;
    const std::vector<LinesCall> calls = table.LineCalls();
    // The old columns always go first.
    ASSERT_FALSE(calls.empty()) << c.name;
    EXPECT_TRUE(calls[0].null) << c.name;
    ASSERT_EQ(calls.size(), c.told ? 2u : 1u) << c.name;
    if (c.told) {
      EXPECT_TRUE(Same(calls[1].drawn, c.columns)) << c.name;
      EXPECT_EQ(table.Title().parameterText, c.parameterText) << c.name;
      EXPECT_EQ(table.Title().Kind(), 1) << c.name;
      EXPECT_NE(table.Title().flags & formula::kTitleNamed, 0) << c.name;
    }
  }
  // A formula without drawn lines keeps its name as the title but no result lines.
  FakeTable hidden;
  hidden.SetIndicator("HIDDEN", 1);
  EXPECT_EQ(hidden.Title().name, "HIDDEN");
  EXPECT_EQ(hidden.LineCount(), 0);
  // Its rows still tell the table the start and the end, so a table hidden for the row shows again.
  const std::vector<foundation::StockCode> codes = Instruments(1);
  IndicatorCalcRequest row;
  hidden.Forget();
  hidden.Calculate(&codes.at(0), row, formula::kCalcSingle);
  const std::vector<ValueCall> notices = hidden.ValueCalls();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].index, -1);
  EXPECT_EQ(notices[1].index, -1);

  // A formula without outputs yet is taken, and set up again before its first row.
  formula::CExpression bare;
  bare.SetName("LATER");
  bare.SetKindByte(1);
  m_published->Publish("1LATER", &bare);
  FakeTable later;
  EXPECT_EQ(later.SetIndicator("LATER", 1), 1);
  EXPECT_NE(later.Title().flags & formula::kTitleSetUpLater, 0);
  Publish("LATER", "A:CLOSE;B:OPEN;");
  later.Calculate(&codes.at(0), row, formula::kCalcSingle);
  EXPECT_EQ(later.Title().flags & formula::kTitleSetUpLater, 0);
  ASSERT_EQ(later.FirstCells().size(), 1u);
  EXPECT_EQ(later.FirstCells()[0].line, "A");
  EXPECT_TRUE(Same(later.LineCalls().back().drawn, {"A", "B"}));

  // The reference line stays among the result lines, coloured, but is no column.
  FakeTable refs;
  refs.SetIndicator("REFS", 1);
  ASSERT_EQ(refs.LineCount(), 2);
  EXPECT_EQ(refs.GetLine(1)->GetName(), "REFLINE");
  EXPECT_EQ(refs.GetLine(1)->TestFlags(formula::kResultLineDrawn), 0u);
  EXPECT_EQ(refs.GetLine(1)->Colour().colour, m_config->GetIndicatorLineColor(1)->GetColor());
}

TEST_F(CalcTest, LineAttributesAreReadByTheirKind) {
  Publish("STYLE", "A:MA(CLOSE,3),COLOR0000FF,LINETHICK3;B:CLOSE,DOTLINE,LINETHICK12;X3:OPEN,PRECIS2;");
  Publish("ONE", "A:MA(CLOSE,3),COLORFF0000");
  FakeTable table;
  ASSERT_EQ(table.SetIndicator("STYLE", 1), 1);
  ASSERT_EQ(table.LineCount(), 3);
  const formula::FormulaLine& a = *table.GetLine(0);
  EXPECT_EQ(a.Colour().colour, 0x0000FFu);
  EXPECT_EQ(a.Colour().penWidth, 3);
  const formula::FormulaLine& b = *table.GetLine(1);
  // B gives no colour: it takes the first palette colour; a width above 10 becomes 0.
  EXPECT_EQ(b.Colour().colour, m_config->GetIndicatorLineColor(0)->GetColor());
  EXPECT_EQ(b.Colour().penStyle, 2);
  EXPECT_EQ(b.Colour().penWidth, 0);
  const formula::FormulaLine& c = *table.GetLine(2);
  ASSERT_NE(c.GetFormat(), nullptr);
  EXPECT_EQ(*c.GetFormat(), "%.2f");
  EXPECT_EQ(c.Colour().colour, m_config->GetIndicatorLineColor(1)->GetColor());
  // One statement without the closing ";" keeps its attributes.
  FakeTable one;
  ASSERT_EQ(one.SetIndicator("ONE", 1), 1);
  EXPECT_EQ(one.GetLine(0)->Colour().colour, 0xFF0000u);
}

TEST_F(CalcTest, LinesBeyondThePaletteTakeOtherColours) {
  Publish("MANY", "X1:CLOSE;X2:OPEN;X3:HIGH;X4:LOW;");
  std::vector<settings::CColorItem*>& palette = m_config->IndicatorLineColors();
  ASSERT_GE(palette.size(), 2u);
  palette.resize(2);
  FakeTable table;
  ASSERT_EQ(table.SetIndicator("MANY", 1), 1);
  ASSERT_EQ(table.LineCount(), 4);
  EXPECT_EQ(table.GetLine(0)->Colour().colour, palette[0]->GetColor());
  EXPECT_EQ(table.GetLine(1)->Colour().colour, palette[1]->GetColor());
  for (int i = 2; i < 4; ++i) {
    EXPECT_LE(table.GetLine(i)->Colour().colour, 0xFFFFFFu);
    EXPECT_EQ(table.GetLine(i)->Colour().penStyle, 0);
  }
}

TEST_F(CalcTest, OneRowGivesTheEnginesOwnValues) {
  Publish("MACD", kMacdText, kMacdParameters);
  FakeTable table;
  ASSERT_EQ(table.SetIndicator("MACD", 1), 1);
  const std::vector<foundation::StockCode> codes = Instruments(2);
  ASSERT_EQ(codes.size(), 2u);
  for (const foundation::StockCode& code : codes) {
    table.Forget();
    IndicatorCalcRequest request;
    table.Calculate(&code, request, formula::kCalcSingle);
    const std::vector<ValueCall> calls = table.ValueCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.front().index, -1);
    EXPECT_EQ(calls.back().index, -1);
    const char* names[] = {"DIF", "DEA", "MACD"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(calls[static_cast<std::size_t>(i + 1)].index, i);
      EXPECT_EQ(calls[static_cast<std::size_t>(i + 1)].line, names[i]);
    }
    // The values are those of the formula calculated alone over the instrument's bars.
    const std::vector<double> dif = storeformula::LineX(*table.DataSource(), "X:EMA(CLOSE,12)-EMA(CLOSE,26);");
    ASSERT_FALSE(dif.empty());
    EXPECT_DOUBLE_EQ(calls[1].last, dif.back());
  }
  // An instrument without bars gives no values, not those of the instrument before it.
  table.Forget();
  const foundation::StockCode unknown(0x1101, "999999");
  IndicatorCalcRequest request;
  table.Calculate(&unknown, request, formula::kCalcSingle);
  const std::vector<ValueCall> cells = table.FirstCells();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_FALSE(cells[0].last != formula::InvalidValue && cells[0].last == cells[0].last) << cells[0].last;
}

TEST_F(CalcTest, AWorkerRunReportsEveryRowInOrder) {
  Publish("MACD", kMacdText, kMacdParameters);
  ProgressWindow window;
  FakeTable table(window.Handle());
  ASSERT_EQ(table.SetIndicator("MACD", 1), 1);
  const std::vector<foundation::StockCode> codes = Instruments(50);
  ASSERT_EQ(codes.size(), 50u);
  IndicatorCalcRequest request;
  request.header = {7, 9};
  table.ColumnWidths()[1] = 99;
  ASSERT_TRUE(table.StartRunForInstruments(codes, &request));
  EXPECT_TRUE(table.HasWorkerThread());
  ASSERT_TRUE(testpump::PumpUntil([&] { return !table.IsRunning(); }, 60000));

  // Start, the count, one step per row, the end with the rows done.
  ASSERT_EQ(window.records.size(), 53u);
  EXPECT_EQ(window.records[0].state, 0);
  EXPECT_EQ(window.records[0].total, -1);
  EXPECT_EQ(window.records[1].state, 5);
  EXPECT_EQ(window.records[1].total, 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(window.records[static_cast<std::size_t>(i + 2)].state, 5);
    EXPECT_EQ(window.records[static_cast<std::size_t>(i + 2)].done, i);
  }
  EXPECT_EQ(window.records.back().state, 2);
  EXPECT_EQ(window.records.back().done, 50);
  EXPECT_EQ(window.runFlag.load(), 1);

  // Every row is its instrument's, with the batch flags; the widths start empty.
  const std::vector<ValueCall> cells = table.FirstCells();
  ASSERT_EQ(cells.size(), 50u);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].code, codes[i].GetCodeText());
    const std::uint32_t expected = 0x10u | (i == 0 ? 2u : 0u) | (i == 49 ? 4u : 0u);
    EXPECT_EQ(cells[i].flags, expected) << i;
  }
  EXPECT_EQ(table.ColumnWidths().count(1), 0u);
  EXPECT_EQ(table.ColumnWidths().count(formula::CIndicatorCalcObj::kFirstLineColumn), 1u);
  // The values of a row equal the single calculation of its instrument.
  FakeTable single;
  ASSERT_EQ(single.SetIndicator("MACD", 1), 1);
  for (std::size_t i : {std::size_t{0}, std::size_t{17}, std::size_t{49}}) {
    single.Forget();
    IndicatorCalcRequest one;
    single.Calculate(&codes[i], one, formula::kCalcSingle);
    EXPECT_DOUBLE_EQ(single.FirstCells().at(0).last, cells[i].last) << i;
  }
  // The start and the end of the batch were told once each.
  int notices = 0;
  for (const ValueCall& call : table.ValueCalls()) notices += call.line.empty() && call.index == -1 ? 1 : 0;
  EXPECT_EQ(notices, 2);
}

TEST_F(CalcTest, ARunOfOneRowCarriesBothBatchFlags) {
  Publish("MACD", kMacdText, kMacdParameters);
  FakeTable table;
  ASSERT_EQ(table.SetIndicator("MACD", 1), 1);
  table.RunForInstruments(Instruments(1), nullptr);
  const std::vector<ValueCall> calls = table.ValueCalls();
  ASSERT_EQ(calls.size(), 5u);
  for (const ValueCall& call : calls) EXPECT_EQ(call.flags, 0x16u);
  EXPECT_EQ(calls.front().line, "");
  EXPECT_EQ(calls.back().line, "");
  // Nothing happens for no instruments.
  table.Forget();
  table.RunForInstruments({}, nullptr);
  EXPECT_TRUE(table.ValueCalls().empty());
}

TEST_F(CalcTest, NamedRowsTakeTheirNameAndCountByLines) {
  Publish("MACD", kMacdText, kMacdParameters);
  ProgressWindow window;
  FakeTable table(window.Handle());
  ASSERT_EQ(table.SetIndicator("MACD", 1), 1);
  IndicatorCalcRequest request;
  request.stock = Instruments(1).at(0);
  const std::string longName(40, 'N');
  table.RunForNames({"", "甲", "", longName, ""}, &request);
  const std::vector<ValueCall> cells = table.FirstCells();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].name, "甲");
  EXPECT_EQ(cells[0].flags, 0x12u);
  EXPECT_EQ(cells[1].name, std::string(32, 'N'));
  EXPECT_EQ(cells[1].flags, 0x14u);
  // total = texts x lines; each step names its text.
  ASSERT_EQ(window.records.size(), 5u);
  EXPECT_EQ(window.records[1].total, 15);
  EXPECT_EQ(window.records[2].done, 3);
  EXPECT_EQ(window.records[2].text, "甲");
  EXPECT_EQ(window.records[3].done, 9);
  EXPECT_EQ(window.records.back().state, 2);
  EXPECT_EQ(window.records.back().done, 5);
}

// How a worker run is stopped half way.
enum class StopBy { kUser, kStopThread, kDestroy };

TEST_F(CalcTest, AStoppedRunEndsAfterTheRowInHandAndSaysHowFarItCame) {
  Publish("MACD", kMacdText, kMacdParameters);
  const std::vector<foundation::StockCode> codes = Instruments(50);
  for (StopBy stop : {StopBy::kUser, StopBy::kStopThread, StopBy::kDestroy}) {
    ProgressWindow window;
    auto table = std::make_unique<FakeTable>(window.Handle());
    ASSERT_EQ(table->SetIndicator("MACD", 1), 1);
    if (stop == StopBy::kUser) {
      // The user stops the task when row 24 is reported.
      window.clearAtStep = 24;
    } else {
      // The worker is inside the first cell of row 24 (3 cells a row) when the stop comes; its
      // next progress record is in flight while the stop waits for it.
      table->StopAtCell(24 * 3 + 1);
    }
    ASSERT_TRUE(table->StartRunForInstruments(codes, nullptr));
    if (stop == StopBy::kUser) {
      ASSERT_TRUE(testpump::PumpUntil([&] { return !table->IsRunning(); }, 60000));
    } else {
      ASSERT_TRUE(testpump::PumpUntil([&] { return table->IsWaiting(); }, 60000));
      if (stop == StopBy::kStopThread) {
        EXPECT_EQ(table->StopThread(), 1);
        EXPECT_FALSE(table->HasWorkerThread());
      }
    }
    const std::vector<ValueCall> cells = table->FirstCells();
    if (stop == StopBy::kDestroy) table.reset();
    const int label = static_cast<int>(stop);
    ASSERT_FALSE(window.records.empty()) << label;
    EXPECT_EQ(window.records.back().state, 2) << label;
    // The row in hand finished; no further row started.
    EXPECT_EQ(window.records.back().done, 25) << label;
    EXPECT_EQ(cells.size(), 25u) << label;
  }
}

TEST_F(CalcTest, ThePageFramesTaskWindowShowsARunAndIsFreeAfterIt) {
  Publish("MACD", kMacdText, kMacdParameters);
  prompttest::PromptRecorder prompts;
  childframe::CZQChildFrame frame;
  FakeTable table(frame.Handle());
  ASSERT_EQ(table.SetIndicator("MACD", 1), 1);
  ASSERT_TRUE(table.StartRunForInstruments(Instruments(5), nullptr));
  ASSERT_TRUE(testpump::PumpUntil([&] { return !table.IsRunning(); }, 60000));
  EXPECT_EQ(table.FirstCells().size(), 5u);
  EXPECT_GE(prompts.main->made, 1);
  EXPECT_FALSE(prompts.main->alive);
  // The task has ended: the next background task may start.
  EXPECT_EQ(childframe::DataTaskRunFlag().load(), 0);
}

TEST_F(CalcTest, ChartsAndTheWorkerTakeTurnsAtTheFormulas) {
  Publish("MACD", kMacdText, kMacdParameters);
  formula::CExpression* macd = formula::FindPublishedFormula("MACD", 1);
  ASSERT_NE(macd, nullptr);
  // A chart on the user-interface thread: the published formula's first line over its own bars.
  std::vector<foundation::CStockRecord*> stocks;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, stocks), 0);
  formula::CZQDataSource source;
  std::vector<marketdata::DayRecord> bars;
  {
    platform::ByteWriter record;
    record.WriteZeros(20);
    foundation::WriteStockCode(record, stocks[0]->Code());
    bars = *marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
  }
  storeformula::PrepareDayBars(source, *stocks[0], bars);
  const auto chartLine = [&] {
    const formula::CalculationLock calculating;
    EXPECT_TRUE(formula::HoldsCalculationLock());
    formula::FormulaLine line;
    line.SetDataSource(&source);
    formula::OutputsOf(macd).at(0).value->CalculateLine(&line, 0, 0, nullptr, nullptr);
    std::vector<double> values;
    for (std::int32_t i = 0; i < line.GetCount(); ++i) values.push_back(line.GetValues()[i].GetValue());
    return values;
  };
  const std::vector<double> alone = chartLine();
  ASSERT_FALSE(alone.empty());

  FakeTable table;
  ASSERT_EQ(table.SetIndicator("MACD", 1), 1);
  ASSERT_TRUE(table.StartRunForInstruments(Instruments(50), nullptr));
  while (table.IsRunning()) {
    EXPECT_EQ(chartLine(), alone);
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(formula::HoldsCalculationLock());
  EXPECT_EQ(table.FirstCells().size(), 50u);
}

}  // namespace
}  // namespace calctest
