// The analysis reports: their cells, the engine's protocol as the report receives it (columns,
// results, the end of a run), sorting, the strength and interval layouts, the indicator ranking's
// request, and the refusals while a run lasts.

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <atomic>
#include <cstdio>
#include <memory>

#include "childframe/CZQChildFrame.h"
#include "childframe/CalcEngineHooks.h"
#include "childframe/CodeListRequest.h"
#include "childframe/HostCommandState.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/CalcResults.h"
#include "frame/CSuperTitle.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/CGridColumn.h"
#include "grids/reports/AnalysisEvaluators.h"
#include "grids/reports/AnalysisReports.h"
#include "grids/reports/CGridSelStockResult.h"
#include "platform/LiveTokens.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "tests/grids/framework/OwnedTableFixture.h"

namespace {

using grids::AnalysisCell;
using grids::AnalysisKind;
using grids::kAnalysisInvalidValue;

// Fixed-point texts are the formatter's own, digit for digit: exact halves, values just off them,
// signs, zeros, large values and a pseudo-random run of every size.
TEST(AnalysisCellTest, FixedTextsAreThoseOfTheFormatter) {
  std::vector<double> values = {0.0,    -0.0,    0.125,   0.375,  -0.125,   2.5,     3.5,       1.005, 2.675,
                                999.995, 999.999, -0.001, 0.005, 20241202.0, 1e15 + 0.5, -123456.785, 1e300};
  unsigned long long seed = 88172645463325252ull;
  for (int i = 0; i < 20000; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    const double unit = static_cast<double>(seed % 2000001) - 1000000.0;
    values.push_back(unit / (i % 3 == 0 ? 8.0 : (i % 3 == 1 ? 1000.0 : 7.0)));
  }
  for (const double value : values) {
    for (const int decimals : {0, 2}) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
      ASSERT_EQ(grids::FixedText(value, decimals), expected) << value << " " << decimals;
    }
  }
}

TEST(AnalysisCellTest, FormatsByKindAndReadsBackThroughTheUnit) {
  struct Case {
    AnalysisKind kind;
    double value;
    const char* number;
    const char* unit;
    double readBack;
  };
  const Case cases[] = {
      {AnalysisKind::kPlain, 1000.0, "1.00", "千", 1000.0},
      {AnalysisKind::kPlain, 999.999, "1000.00", "", 1000.0},
      {AnalysisKind::kPlain, 12345.0, "1.23", "万", 12300.0},
      {AnalysisKind::kPlain, -250000000.0, "-2.50", "亿", -250000000.0},
      {AnalysisKind::kPlain, 0.5, "0.50", "", 0.5},
  };
  for (const Case& c : cases) {
    const AnalysisCell cell = grids::FormatAnalysisCell(c.kind, c.value, 0);
    EXPECT_EQ(cell.number, c.number) << c.value;
    EXPECT_EQ(cell.unit, c.unit) << c.value;
    EXPECT_FALSE(cell.isText);
    EXPECT_DOUBLE_EQ(cell.Value(), c.readBack) << c.value;
  }
  // A missing value gives an empty cell; a signed percentage carries its sign and reads back.
  EXPECT_EQ(grids::FormatAnalysisCell(AnalysisKind::kPlain, kAnalysisInvalidValue, 0).Text(), "");
  const AnalysisCell percent = grids::FormatAnalysisCell(AnalysisKind::kSignedPercent, 1.5, 0);
  EXPECT_EQ(percent.Text().substr(0, 1), "+");
  EXPECT_DOUBLE_EQ(percent.Value(), 1.5);
  const AnalysisCell falling = grids::FormatAnalysisCell(AnalysisKind::kSignedPercent, -12.25, 0);
  EXPECT_EQ(falling.Text().substr(0, 1), "-");
  EXPECT_DOUBLE_EQ(falling.Value(), -12.25);
  // A huge value cannot overflow the integer the text is made from.
  EXPECT_NO_THROW(grids::FormatAnalysisCell(AnalysisKind::kSignedInteger, 1e30, 0));
  // Plain texts and unknown units are 0 as numbers.
  EXPECT_EQ((AnalysisCell{true, "12", ""}).Value(), 0.0);
  EXPECT_EQ((AnalysisCell{false, "12", "兆"}).Value(), 0.0);
  EXPECT_EQ((AnalysisCell{false, "abc", ""}).Value(), 0.0);
}

TEST(AnalysisCellTest, CallTextsPadTheArguments) {
  const std::vector<double> five{5.0};
  EXPECT_EQ(grids::AnalysisCallText("OPEN", nullptr, 0), "X:OPEN;");
  EXPECT_EQ(grids::AnalysisCallText("qiangdu", &five, 3), "X:QIANGDU(5,0,0);");
  EXPECT_EQ(grids::AnalysisCallText("BetweenOpen", &five, 0), "X:BETWEENOPEN(5);");
}

TEST(AnalysisDatesTest, WeekdayBeforeStepsOverTheWeekend) {
  EXPECT_EQ(grids::WeekdayBefore(20240108), 20240105);  // Monday → Friday
  EXPECT_EQ(grids::WeekdayBefore(20240107), 20240105);  // Sunday → Friday
  EXPECT_EQ(grids::WeekdayBefore(20240110), 20240109);
  EXPECT_EQ(grids::WeekdayBefore(20240301), 20240229);
  EXPECT_EQ(grids::WeekdayBefore(18991231), -1);
  EXPECT_EQ(grids::WeekdayBefore(20241301), -1);
  EXPECT_EQ(grids::DaysBefore(20240131, 30), 20240101);
  EXPECT_EQ(grids::DaysBefore(0, 30), 0);
}

// Records the engine's stop requests while a run is "running".
struct TestEngine {
  std::atomic<int> stops{0};
  bool running = false;
  TestEngine() {
    childframe::CalcEngineHooks hooks;
    hooks.stop = [this] {
      ++stops;
      running = false;
    };
    hooks.running = [this] { return running; };
    childframe::InstallCalcEngine(std::move(hooks));
  }
  ~TestEngine() { childframe::InstallCalcEngine({}); }
};

template <class Report>
class AnalysisFixture : public tabletest::OwnedTableFixture<Report> {
 protected:
  using Base = tabletest::OwnedTableFixture<Report>;
  void SetUp() override {
    Base::SetUp();
    // A report reads a "Compile Data" whose wParam is its own window's handle as a report record.
    // In the running program its window comes long after the first ones and its handle is past
    // every code of the message; in a fresh test process it is among the first and could be one.
    static const bool pastTheCodes = [] {
      int placeholder = 0;
      for (platform::LiveToken token = 0; token < 0x10000;) {
        token = platform::RegisterLiveObject(&placeholder);
        platform::UnregisterLiveObject(token);
        if (token == 0) break;
      }
      return true;
    }();
    (void)pastTheCodes;
    for (int i = 0; i < 5; ++i) {
      foundation::CStockRecord& stock = m_stocks.emplace_back();
      char code[8];
      std::snprintf(code, sizeof code, "%06d", 900100 + i);
      stock.SetCode(foundation::StockCode(0x1101, code));
      stock.SetName("测试" + std::to_string(i));
    }
  }

  Report& Make() {
    this->m_parent = std::make_unique<QWidget>();
    this->m_parent->resize(900, 400);
    this->m_table = new Report();
    this->m_table->SetAutoDelete(false);
    EXPECT_NE(this->m_table->CreateReport(QRect(0, 0, 900, 400), this->m_parent.get(), 0), 0);
    grids::CTableInitParam param;
    this->m_table->InitTable(&param);
    this->m_parent->show();
    return *this->m_table;
  }

  platform::LResult Send(platform::WParam wParam, platform::LParam lParam) {
    return platform::SendMessage(this->m_table->Handle(), frame::CompileDataMessage(), wParam, lParam);
  }

  // The engine's column announcement: the report's analysis columns numbered from 11364, then
  // the extra captions given.
  void AnnounceColumns(const std::vector<std::string>& extra = {}) {
    foundation::CalcResultHolder holder;
    int key = grids::kFirstAnalysisField;
    for (const grids::AnalysisColumn& column : this->m_table->AnalysisColumns()) holder.AddColumn(key++, column.caption);
    for (const std::string& caption : extra) holder.AddColumn(key++, caption);
    foundation::CalcProgressEvent event;
    event.holder = &holder;
    Send(grids::analysis_code::kColumns, reinterpret_cast<platform::LParam>(&event));
  }

  // One instrument's result: (field, value) pairs.
  void Result(int index, const std::vector<std::pair<int, double>>& values) {
    std::vector<foundation::CalcResultHolder> holders(1);
    for (const auto& [field, value] : values) holders[0].SetValue(field, value);
    foundation::CalcResultItem item;
    item.holders = &holders;
    item.instrument = &m_stocks[static_cast<std::size_t>(index)];
    foundation::CalcProgressEvent event;
    event.totalLength = static_cast<std::int32_t>(m_stocks.size());
    event.receivedLength = index;
    event.item = &item;
    Send(grids::analysis_code::kResult, reinterpret_cast<platform::LParam>(&event));
  }

  int Field(const std::string& caption) const { return this->m_table->FieldIdFromCaption(caption); }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const auto& column : this->m_table->ColumnObjects()) captions.push_back(column->GetProperty()->caption);
    return captions;
  }

  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const foundation::CStockRecord* stock : this->m_table->RowStocks()) names.push_back(stock->GetName());
    return names;
  }

  std::deque<foundation::CStockRecord> m_stocks;
};

using BaseReportTest = AnalysisFixture<grids::CGridTechSortResult>;

TEST_F(BaseReportTest, ResultsKeepOnlyValidValuesAndSurviveBadRecords) {
  grids::CGridReportAnalysisBase& report = Make();
  AnnounceColumns();
  ASSERT_EQ(Field("开盘价"), grids::kFirstAnalysisField);
  // Null records, a result without holders and a progress record without item change nothing.
  Send(grids::analysis_code::kResult, 0);
  Send(grids::analysis_code::kColumns, 0);
  foundation::CalcResultItem empty;
  report.AddResult(&empty);
  report.AddResult(nullptr);
  foundation::CalcProgressEvent bare;
  Send(grids::analysis_code::kResult, reinterpret_cast<platform::LParam>(&bare));
  EXPECT_EQ(report.ResultRowCount(), 0);

  const int volume = Field("成交量");
  Result(0, {{volume, 1000.0}, {Field("最高价"), kAnalysisInvalidValue}, {60000, 7.0}});
  ASSERT_EQ(report.ResultRowCount(), 1);
  const grids::AnalysisValueMap* row = report.FindRow(report.RowStocks().at(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->at(volume).Text(), "1.00千");
  EXPECT_EQ(row->count(Field("最高价")), 0U) << "a missing value never becomes a cell";
  // An unknown field keeps its value but shows nowhere.
  EXPECT_EQ(row->count(60000), 1U);
  EXPECT_LT(report.FindColumnByField(60000), 0);
}

TEST_F(BaseReportTest, SortsByAbsoluteValueOnlyWhereTheColumnAsksAndNeverByTheFixedColumns) {
  grids::CGridReportAnalysisBase& report = Make();
  AnnounceColumns();
  const int volume = Field("成交量");
  const int ratio = Field("收盘价");
  for (int i = 0; i < 3; ++i) {
    static constexpr double kValues[] = {3.0, -5.0, 1.0};
    Result(i, {{volume, kValues[i]}, {ratio, kValues[i]}});
  }
  // "成交量" takes the flags of "总手" with the absolute-value bit.
  int* flags = grids::GetColumnPropertyFlags(static_cast<grids::FieldId>(volume));
  ASSERT_NE(flags, nullptr);
  *flags |= grids::column_flags::kSortAbsolute;
  report.SetSortColumn(report.FindColumnByField(volume), false);
  report.SortRows(volume);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"测试1", "测试0", "测试2"}));
  *flags &= ~grids::column_flags::kSortAbsolute;
  report.SortRows(volume);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"测试0", "测试2", "测试1"}));

  // "序" and "雷" never sort; a title click does not sort a report, the menu's sorts do.
  const std::vector<std::string> before = RowNames();
  report.SortRows(10073);
  report.SortRows(10075);
  report.OnTitleClick(grids::CGridCellId(0, 0), 1);
  EXPECT_EQ(RowNames(), before);
  EXPECT_FALSE(report.CanSortByColumn(0, report.FindColumnByField(volume)));
  report.SetHeaderMenuColumn(report.FindColumnByField(volume));
  report.RunHeaderMenuCommand(27433);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"测试1", "测试2", "测试0"}));
  report.RunHeaderMenuCommand(27434);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"测试0", "测试2", "测试1"}));

  // Fault pinned: rows sorted by a computed column counted as sorted by the server. The quotes
  // arriving for them sorted them again by the column's text, and the table's request asked for a
  // page sorted by a field the server does not know or, finding none, dropped the sort mark.
  const int column = report.GetSortColumn();
  ASSERT_EQ(column, report.FindColumnByField(volume));
  EXPECT_FALSE(report.IsServerSorted());
  childframe::StockItemList listed;
  childframe::RequestList requests;
  const childframe::RequestBuffer request = report.MakeDataRequest(1, 0, &listed, &requests);
  EXPECT_EQ(report.GetSortColumn(), column) << "the sort mark stays";
  EXPECT_FALSE(report.GetSortAscending());
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"测试0", "测试2", "测试1"}));
  if (request.size() >= 2) {
    EXPECT_NE(static_cast<int>(request[0]) | (static_cast<int>(request[1]) << 8), 0x0203) << "no server-sorted page";
  }
}

// Fault pinned: the header menu was kept for the whole run, past every table, and went only with
// the program's last destructors, once the display the menu's windows stood on was closed: the exit
// crashed. The table keeps its own menu, and the menu goes with the table.
TEST_F(BaseReportTest, TheHeaderMenuGoesWithItsTable) {
  grids::CGridReportAnalysisBase& report = Make();
  AnnounceColumns();
  QPointer<QMenu> shown;
  std::vector<std::string> captions;
  const platform::PopupMenuAnswerer before =
      platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
        shown = const_cast<QMenu*>(&menu);
        for (const QAction* action : menu.actions()) {
          if (!action->isSeparator()) captions.push_back(action->text().toStdString());
        }
        return 0;
      });
  const QMenu* returned = report.ShowHeaderMenu(QPoint(10, 5));
  platform::SetPopupMenuAnswerer(before);
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(returned, shown.data());
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions[0], "升序排列");
  EXPECT_EQ(captions[1], "降序排列");
  m_table->DestroyWindow();
  delete m_table;
  m_table = nullptr;
  EXPECT_TRUE(shown.isNull()) << "the header menu outlives its table";
}

TEST_F(BaseReportTest, TheEndOfARunSortsDescendingByTheLastColumnAndAnEmptyRunLeavesAnEmptyTable) {
  grids::CGridReportAnalysisBase& report = Make();
  // A run over no instrument: the end leaves no rows and the report idle.
  report.MarkRunning();
  Send(grids::analysis_code::kRunEnded, 0x400);
  EXPECT_FALSE(report.IsRunning());
  EXPECT_EQ(report.ResultRowCount(), 0);
  EXPECT_EQ(report.GetRowCount(), report.GetFixedRowCount());

  report.MarkRunning();
  AnnounceColumns({"KDJ.J"});
  const int last = Field("KDJ.J");
  Result(0, {{last, 1.0}});
  Result(1, {{last, 9.0}});
  Result(2, {{last, 4.0}});
  Send(grids::analysis_code::kRunEnded, 0x400);
  EXPECT_FALSE(report.IsRunning());
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"测试1", "测试2", "测试0"}));
  EXPECT_EQ(report.GetSortColumn(), report.GetColumnCount() - 1);
  EXPECT_GT(report.GetRowCount(), report.GetFixedRowCount());
}

TEST_F(BaseReportTest, WhileARunLastsSettingsAreRefusedAndClosingStopsItWithoutAQuestion) {
  TestEngine engine;
  grids::CGridReportAnalysisBase& report = Make();
  report.MarkRunning();
  engine.running = true;
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(report.OnReportCommand(grids::kCommandPeriodAndRange), -1);
  ASSERT_EQ(boxes.Texts().size(), 1U);
  EXPECT_EQ(boxes.Texts()[0], grids::kRunningRefusalText);

  EXPECT_TRUE(report.DestroyReport());
  EXPECT_EQ(engine.stops.load(), 1);
  EXPECT_FALSE(report.IsRunning());
  EXPECT_EQ(boxes.Texts().size(), 1U) << "closing asks nothing";
}

// A fault fixed: a running report went whenever another was asked, also when its page frame had
// no run to stop; it stays then, and its window's end still stops the run.
TEST_F(BaseReportTest, ARunningReportStaysWhenItsFrameHasNoRunToStop) {
  TestEngine engine;
  grids::CGridReportAnalysisBase& report = Make();
  childframe::CZQChildFrame frame;
  report.setParent(&frame);
  report.MarkRunning();
  engine.running = true;
  EXPECT_FALSE(report.CanClose());
  EXPECT_FALSE(report.DestroyReport());
  EXPECT_TRUE(report.IsRunning());
  EXPECT_EQ(engine.stops.load(), 0);
  report.StopOnClose();
  EXPECT_FALSE(report.IsRunning());
  EXPECT_EQ(engine.stops.load(), 1);
  report.setParent(m_parent.get());
}

TEST_F(BaseReportTest, TheRangeFollowsRecordsAndRangeMessages) {
  grids::CGridReportAnalysisBase& report = Make();
  ASSERT_EQ(report.Range().size(), 2U);
  EXPECT_EQ(report.Range()[0].value, 0x1101);
  EXPECT_EQ(report.Range()[1].value, 0x1201);
  std::vector<settings::ObjectPair> items{{"自选股", -1}, {"上海Ａ股", 0x1101}};
  EXPECT_EQ(Send(grids::analysis_code::kNewRange, reinterpret_cast<platform::LParam>(&items)), 1);
  EXPECT_EQ(Send(grids::analysis_code::kNewRange, 0), 0);
  ASSERT_EQ(report.Range().size(), 2U);
  EXPECT_EQ(report.Range()[0].text, "自选股");
  EXPECT_EQ(Send(grids::analysis_code::kGetRange, 0), reinterpret_cast<platform::LResult>(&report.Range()));
  EXPECT_EQ(report.GetRangeText(), "股票:自选股,上海Ａ股");

  settings::CodeRecord sector;
  sector.flags = 0x300;
  sector.SetName("  我的板块 ");
  EXPECT_EQ(Send(static_cast<platform::WParam>(report.Handle()), reinterpret_cast<platform::LParam>(&sector)), 1);
  ASSERT_EQ(report.Range().size(), 1U);
  EXPECT_EQ(report.Range()[0].text, "我的板块");
  EXPECT_EQ(report.Range()[0].value, -1);
  sector.SetName("   ");
  EXPECT_EQ(Send(static_cast<platform::WParam>(report.Handle()), reinterpret_cast<platform::LParam>(&sector)), 0);
  EXPECT_EQ(Send(static_cast<platform::WParam>(report.Handle()), 0), 0);
  EXPECT_EQ(report.Range()[0].text, "我的板块");
}

TEST_F(BaseReportTest, TheRankingNeedsAnIndicatorAndChoosingReplacesWhileAddingExtends) {
  grids::CGridTechSortResult& report = Make();
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(Send(grids::kCommandChooseIndicator, 0), 0);
  ASSERT_EQ(boxes.Texts().size(), 1U);
  EXPECT_EQ(boxes.Texts()[0], grids::kChooseIndicatorFirstText);
  EXPECT_FALSE(report.IsRunning());

  formula::CFormulaCondition kdj;
  kdj.SetFormulaName("KDJ");
  kdj.SetKind(1);
  formula::CFormulaCondition macd;
  macd.SetFormulaName("MACD");
  macd.SetKind(1);
  const auto* request = reinterpret_cast<formula::CalcRequest*>(
      Send(grids::kCommandChooseIndicator, reinterpret_cast<platform::LParam>(&kdj)));
  ASSERT_EQ(request, &report.Request());
  EXPECT_TRUE(report.IsRunning());
  EXPECT_EQ(request->GetKind(), 0x400);
  EXPECT_EQ(request->Columns().size(), 6U);
  ASSERT_NE(request->GetRankingSet(), nullptr);
  EXPECT_EQ(request->GetRankingSet()->indicators.size(), 1U);
  Send(grids::analysis_code::kRunEnded, 0x400);
  Send(grids::kCommandAddIndicator, reinterpret_cast<platform::LParam>(&macd));
  Send(grids::analysis_code::kRunEnded, 0x400);
  Send(grids::kCommandAddIndicator, reinterpret_cast<platform::LParam>(&macd));
  EXPECT_EQ(report.Indicators().size(), 2U) << "an indicator already listed is not added again";
  EXPECT_EQ(report.TitleText(10225), "指标:KDJ,MACD");
  Send(grids::analysis_code::kRunEnded, 0x400);
  Send(grids::kCommandChooseIndicator, reinterpret_cast<platform::LParam>(&macd));
  ASSERT_EQ(report.Indicators().size(), 1U);
  EXPECT_EQ(report.Indicators()[0].GetFormulaName(), "MACD");
}

using StrengthTest = AnalysisFixture<grids::CGridIntensityReport>;

TEST_F(StrengthTest, PeriodsMakeSeventeenColumnsAndAZeroTakesItsPositionsDefault) {
  grids::CGridIntensityReport& report = Make();
  ASSERT_EQ(report.AnalysisColumns().size(), 17U);
  const std::vector<std::string> expected = {
      "3日强度(%)",  "5日强度(%)",  "10日强度(%)", "20日强度(%)", "60日强度(%)", "当日涨跌(%)",
      "当日换手(%)", "3日涨跌(%)",  "3日换手(%)",  "5日涨跌(%)",  "5日换手(%)",  "10日涨跌(%)",
      "10日换手(%)", "20日涨跌(%)", "20日换手(%)", "60日涨跌(%)", "60日换手(%)"};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(report.AnalysisColumns()[i].caption, expected[i]);
  EXPECT_EQ(report.AnalysisColumns()[0].key, "QIANGDU");
  EXPECT_EQ(report.AnalysisColumns()[16].arguments->at(0), 60.0);

  report.Periods() = {0, -4, 10, 0, 7};
  EXPECT_EQ(report.PeriodAt(0), 3);
  EXPECT_EQ(report.PeriodAt(1), 5);
  EXPECT_EQ(report.PeriodAt(3), 20);
  report.GetAnalysisColumns();
  EXPECT_EQ(report.AnalysisColumns()[0].caption, "3日强度(%)");
  EXPECT_EQ(report.AnalysisColumns()[4].caption, "7日强度(%)");

  // The period dialog changes the columns; its request has no start date and no indicators.
  report.periodDialog = [](std::array<std::int32_t, 5>& periods) {
    periods = {2, 4, 6, 8, 10};
    return true;
  };
  EXPECT_EQ(report.OnReportCommand(grids::kCommandReportParameters), 1);
  EXPECT_EQ(report.AnalysisColumns()[0].caption, "2日强度(%)");
  const auto* request = reinterpret_cast<formula::CalcRequest*>(Send(grids::kCommandStrength, 0));
  ASSERT_EQ(request, &report.Request());
  EXPECT_EQ(request->GetKind(), 0x400);
  EXPECT_EQ(request->GetStartDate(), 0);
  EXPECT_TRUE(request->GetRankingSet()->indicators.empty());
  EXPECT_EQ(request->Columns().size(), 17U);
  EXPECT_EQ(Send(grids::kCommandStrength, -5), 1);
}

// The page frame's run of the report's command: over a range without instruments the run ends at
// once with an empty table and the report idle; while a calculation runs the command is refused.
TEST_F(StrengthTest, TheFrameEndsARunOverNoInstrumentsEmptyAndRefusesOneWhileACalculationRuns) {
  TestEngine engine;
  grids::CGridIntensityReport& report = Make();
  childframe::CZQChildFrame frame;
  // A market type no instrument has.
  std::vector<settings::ObjectPair> nothing{{"空", 0x1F0F}};
  Send(grids::analysis_code::kNewRange, reinterpret_cast<platform::LParam>(&nothing));
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(frame.OnHostCommand(grids::kCommandStrength, 0), reinterpret_cast<std::intptr_t>(&report.Request()));
  EXPECT_FALSE(report.IsRunning());
  EXPECT_EQ(report.ResultRowCount(), 0);
  EXPECT_EQ(report.GetRowCount(), report.GetFixedRowCount());
  EXPECT_TRUE(boxes.Texts().empty());
  engine.running = true;
  EXPECT_EQ(frame.OnHostCommand(grids::kCommandStrength, 0), 0);
  ASSERT_EQ(boxes.Texts().size(), 1U);
  EXPECT_EQ(boxes.Texts()[0], grids::kRunningRefusalText);
  EXPECT_FALSE(report.IsRunning());
  engine.running = false;
}

TEST_F(StrengthTest, EveryTitleButTheFirstSortsAndASecondClickTurnsTheOrder) {
  grids::CGridIntensityReport& report = Make();
  AnnounceColumns();
  const int strength = Field("3日强度(%)");
  static constexpr double kValues[] = {2.5, -8.0, 12.0, 0.5, 1.0};
  for (int i = 0; i < 4; ++i) Result(i, {{strength, kValues[i]}});
  Send(grids::analysis_code::kRunEnded, 0x400);
  // A number column without the absolute-value bit: the texts compare as signed numbers.
  *grids::GetColumnPropertyFlags(static_cast<grids::FieldId>(strength)) = 117 | grids::column_flags::kTypeFloat;
  EXPECT_FALSE(report.CanSortByColumn(0, 0));
  EXPECT_TRUE(report.CanSortByColumn(0, 1));
  const int col = report.FindColumnByField(strength);
  report.OnTitleClick(grids::CGridCellId(0, col), -1);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"测试1", "测试3", "测试0", "测试2"}));
  report.OnTitleClick(grids::CGridCellId(0, col), -1);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"测试2", "测试0", "测试3", "测试1"}));
  // Every computed column is a signed percentage.
  EXPECT_EQ(report.GetColumnKind(strength), grids::AnalysisKind::kSignedPercent);
}

using IntervalTest = AnalysisFixture<grids::CGridPhaseReport>;

TEST_F(IntervalTest, ChangingTheSubKindLaysTheSortColumnFirstWithoutComputing) {
  grids::CGridPhaseReport& report = Make();
  ASSERT_EQ(report.AnalysisColumns().size(), 14U);
  EXPECT_FALSE(report.AnalysisColumns()[1].arguments.has_value()) << "收盘价 takes no argument";
  EXPECT_EQ(report.GetCurrentCommand(), grids::kCommandIntervalChange);
  const auto* request = reinterpret_cast<formula::CalcRequest*>(Send(grids::kCommandIntervalChange, 0));
  ASSERT_EQ(request, &report.Request());
  EXPECT_EQ(request->GetKind() & 0x4FF, 0x480);
  AnnounceColumns();
  const int turnover = Field("换手(%)");
  const int begin = Field("开始日期");
  for (int i = 0; i < 3; ++i) {
    static constexpr double kTurnover[] = {1.5, 3.5, 0.5};
    Result(i, {{turnover, kTurnover[i]}, {begin, 20240102.0 + i}});
  }
  Send(grids::analysis_code::kRunEnded, 0x480);
  EXPECT_FALSE(report.IsRunning());
  EXPECT_EQ(Captions().at(4), "涨跌(%)");
  // A date shows as its eight digits, not as a signed percentage.
  EXPECT_EQ(report.FindRow(report.RowStocks()[0])->at(begin).Text().size(), 8U);

  EXPECT_EQ(Send(grids::kCommandIntervalTurnover, -2), 0);
  EXPECT_FALSE(report.IsRunning());
  EXPECT_EQ(report.GetCurrentCommand(), grids::kCommandIntervalTurnover);
  EXPECT_EQ(Captions().at(4), "换手(%)");
  EXPECT_EQ(report.ColumnObjects().size(), 4U + 14U);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"测试1", "测试0", "测试2"}));
  EXPECT_EQ(report.ResultRowCount(), 3);
}

TEST_F(IntervalTest, TheStageSortWithoutADrawnLineFallsBackToTheLastColumn) {
  grids::CGridPhaseReport& report = Make();
  formula::CFormulaCondition ma;
  ma.SetFormulaName("NOLINE");
  grids::IntervalParameters parameters;
  parameters.command = grids::kCommandStageSort;
  parameters.indicator = &ma;
  parameters.startDate = 20240101;
  parameters.endDate = 20240201;
  EXPECT_EQ(Send(grids::kCommandStageSort, reinterpret_cast<platform::LParam>(&parameters)), 1);
  EXPECT_EQ(report.Indicators().size(), 1U);
  EXPECT_EQ(report.Request().GetStartDate(), 20240101);
  EXPECT_TRUE(report.Range().empty()) << "a record without a range leaves the range empty";
  AnnounceColumns();
  EXPECT_EQ(report.GetSortField(), -1);
  const int end = Field("结束日期");
  Result(0, {{end, 20240105.0}});
  Result(1, {{end, 20240110.0}});
  Send(grids::analysis_code::kRunEnded, 0x480);
  EXPECT_EQ(report.GetSortColumn(), report.GetColumnCount() - 1);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"测试1", "测试0"}));
}

TEST_F(IntervalTest, ParametersTakeTheDefaultEndDateAndTheExRightsBit) {
  grids::CGridPhaseReport& report = Make();
  const std::vector<settings::ObjectPair> range{{"深圳Ａ股", 0x1201}};
  grids::IntervalParameters parameters;
  parameters.endDate = -1;
  parameters.startDate = 20240101;
  parameters.command = grids::kCommandIntervalSwing;
  parameters.exRights = 1;
  parameters.range = &range;
  Send(grids::kCommandIntervalSwing, reinterpret_cast<platform::LParam>(&parameters));
  EXPECT_EQ(report.Request().GetEndDate(), grids::DefaultAnalysisEndDate());
  EXPECT_EQ(report.Request().GetKind() & formula::kRequestAdjusted, formula::kRequestAdjusted);
  ASSERT_EQ(report.Range().size(), 1U);
  EXPECT_EQ(report.GetCurrentCommand(), grids::kCommandIntervalSwing);
  parameters.exRights = 0;
  Send(grids::kCommandIntervalSwing, reinterpret_cast<platform::LParam>(&parameters));
  EXPECT_EQ(report.Request().GetKind() & formula::kRequestAdjusted, 0);
}

using ScreeningTest = AnalysisFixture<grids::CGridSelStockResult>;

TEST_F(ScreeningTest, TakesOverARequestRunsUntilItsEndAndSavesTheHitsOnce) {
  TestEngine engine;
  // The end of the run asks for the rows' quotes under a new request tag; the tag is put back
  // for the tests after this one.
  const std::int8_t tag = childframe::AdvanceRequestTag(0);
  grids::CGridSelStockResult& table = Make();
  EXPECT_EQ(table.ColumnObjects().size(), std::size(grids::kScreeningDefaultFields));
  table.SetCurrentCommand(29864);

  // Without a request the table's own request comes back as it is, its range shown.
  const auto* own = reinterpret_cast<formula::CalcRequest*>(Send(29864, 0));
  ASSERT_EQ(own, &table.Request());
  EXPECT_FALSE(table.IsRunning());
  EXPECT_EQ(table.Range().size(), 2U);
  EXPECT_EQ(Send(29864, -1), 0);

  formula::CalcRequest incoming;
  incoming.SetKind(formula::kRequestOneCondition);
  incoming.SetName(std::make_unique<std::string>("选股结果"));
  auto condition = std::make_unique<formula::CFormulaCondition>();
  condition->SetFormulaName("MA");
  incoming.SetCondition(std::move(condition));
  incoming.SetEndDate(20240105);
  for (int i = 0; i < 3; ++i) incoming.GetRange().AddInstrument(&m_stocks[static_cast<std::size_t>(i)], nullptr);
  const auto* request = reinterpret_cast<formula::CalcRequest*>(Send(29865, reinterpret_cast<platform::LParam>(&incoming)));
  ASSERT_EQ(request, &table.Request());
  EXPECT_TRUE(table.IsRunning()) << "a screening run marks the table running";
  EXPECT_EQ(request->GetKind(), formula::kRequestOneCondition);
  EXPECT_EQ(request->GetEndDate(), 20240105);
  ASSERT_NE(request->GetCondition(), nullptr);
  EXPECT_EQ(request->GetCondition()->GetFormulaName(), "MA");
  EXPECT_NE(request->GetCondition(), incoming.GetCondition());
  EXPECT_EQ(request->GetRange().GetInstruments().size(), 3U);
  ASSERT_EQ(table.Range().size(), 3U);
  EXPECT_EQ(table.Range()[0].value, -2);
  EXPECT_EQ(table.ResultSectorName(), "选股结果");

  // While the run lasts the settings are refused; its end saves the hits once and clears the name.
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(table.OnReportCommand(grids::kCommandPeriodAndRange), -1);
  std::vector<foundation::CalcResultHolder> none;
  foundation::CalcResultItem hit;
  hit.holders = &none;
  hit.instrument = &m_stocks[1];
  table.AddResult(&hit);
  Send(grids::analysis_code::kRunEnded, formula::kRequestOneCondition);
  EXPECT_FALSE(table.IsRunning());
  EXPECT_EQ(table.ResultSectorName(), "");
  EXPECT_EQ(table.ResultRowCount(), 1);
  Send(grids::analysis_code::kRunEnded, formula::kRequestOneCondition);
  EXPECT_EQ(table.ResultRowCount(), 1);
  childframe::AdvanceRequestTag(static_cast<std::int8_t>(tag - childframe::AdvanceRequestTag(0)));
}

// The command that hands a request over is the table's from then on: the result line of the run's
// end is that command's, over the range stock list of the run, and a title bar over the table
// shows it.
TEST_F(ScreeningTest, TheCommandOfATakeOverGivesTheResultLineOverTheRangeStocks) {
  const std::int8_t tag = childframe::AdvanceRequestTag(0);
  grids::CGridSelStockResult& table = Make();
  auto* title = new frame::CSuperTitle(this->m_parent.get(), frame::kTitleBarAnalysis, true);
  std::vector<foundation::CStockRecord>& tested = childframe::GetHostCommandState().rangeStocks;
  tested.assign(m_stocks.begin(), m_stocks.begin() + 3);
  formula::CalcRequest incoming;
  incoming.SetKind(formula::kRequestOneCondition);
  for (std::size_t i = 0; i < 3; ++i) incoming.GetRange().AddInstrument(&m_stocks[i], nullptr);
  ASSERT_NE(Send(29866, reinterpret_cast<platform::LParam>(&incoming)), 0);
  EXPECT_EQ(table.GetCurrentCommand(), 29866);
  EXPECT_EQ(title->ItemText(frame::kTitleItemThird), "指标选股,共选中 0 个，选中率 0%。 ");
  EXPECT_EQ(title->ItemText(frame::kTitleItemFirst), "股票:900100,900101,900102");
  for (std::size_t i = 3; i < m_stocks.size(); ++i) incoming.GetRange().AddInstrument(&m_stocks[i], nullptr);
  ASSERT_NE(Send(29866, reinterpret_cast<platform::LParam>(&incoming)), 0);
  EXPECT_EQ(title->ItemText(frame::kTitleItemFirst), "股票:900100,900101,900102等5只") << "a long range is cut";
  incoming.GetRange().ClearInstruments();
  for (std::size_t i = 0; i < 3; ++i) incoming.GetRange().AddInstrument(&m_stocks[i], nullptr);
  ASSERT_NE(Send(29866, reinterpret_cast<platform::LParam>(&incoming)), 0);
  Result(1, {});
  Send(grids::analysis_code::kRunEnded, formula::kRequestOneCondition);
  EXPECT_EQ(table.TitleText(frame::kTitleItemThird), "指标选股,共选中 1 个，选中率 33%。 ");
  EXPECT_EQ(title->ItemText(frame::kTitleItemThird), table.TitleText(frame::kTitleItemThird));
  tested.clear();
  childframe::AdvanceRequestTag(static_cast<std::int8_t>(tag - childframe::AdvanceRequestTag(0)));
}

TEST_F(ScreeningTest, TheResultLineCountsHitsAgainstTheInstrumentsTested) {
  EXPECT_EQ(grids::CGridSelStockResult::ResultLineOf(29864, 0, 0), "条件选股,共选中 0 个，选中率 0%。 ");
  EXPECT_EQ(grids::CGridSelStockResult::ResultLineOf(29867, 3, 8), "智能选股,共选中 3 个，选中率 37%。 ");
  EXPECT_EQ(grids::CGridSelStockResult::ResultLineOf(29868, 1, 3), "插件选股,共选中 1 个，选中率 33%。 ");
  EXPECT_EQ(grids::CGridSelStockResult::ResultLineOf(29870, 5, 10), "");
}

}  // namespace
