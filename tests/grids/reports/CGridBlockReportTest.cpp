// The hot-sector report's table: one row per sector of the group with the two fixed and the ten
// statistic columns, results kept and saved, the saved report shown again without a request,
// sorting by the leader's name, a category without known sectors, the quote request and answer,
// and the table menu's items.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QWidget>

#include <chrono>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <thread>

#include "childframe/RequestTag.h"
#include "foundation/CalcResults.h"
#include "frame/RegisteredMessages.h"
#include "grids/reports/CGridBlockReport.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "foundation/OutsideRecords.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "tests/grids/framework/OwnedTableFixture.h"
#include "tests/support/TestFolder.h"

namespace {

using grids::CGridBlockReport;

const std::vector<std::string> kSectors = {"甲板块", "乙板块", "丙板块"};

bool PumpReportUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

class BlockReportTest : public tabletest::OwnedTableFixture<CGridBlockReport> {
 protected:
  void SetUp() override {
    OwnedTableFixture::SetUp();
    grids::SectorRunFlag().store(0);
    marketdata::DestroyAllTables();
    marketdata::CreateBuiltInTables();
    marketdata::CMarketTable* table = marketdata::GetMarketTableMap().Find(grids::kSectorIndexMarket);
    ASSERT_NE(table, nullptr);
    table->PrepareStocks(static_cast<int>(kSectors.size()));
    for (std::size_t i = 0; i < kSectors.size(); ++i) {
      auto* entry = dynamic_cast<marketdata::CBlockReportEntry*>(table->GetStockAt(static_cast<int>(i)));
      ASSERT_NE(entry, nullptr);
      const std::string code = "BK000" + std::to_string(i + 1);
      entry->SetCode(foundation::StockCode(0x1401, code));
      entry->SetLongName(kSectors[i]);
      table->AddToIndexes(code, kSectors[i], "", static_cast<int>(i));
      m_records.push_back(entry);
    }
    for (const std::string& name : kSectors) testsupport::WriteFile("Block/" + name + ".blk", "");
    testsupport::WriteFile("Block/block.def", platform::Utf8ToGbk("[类一]\r\n丙板块=\r\n甲板块=\r\n[空类]\r\n无此板块=\r\n"));
    std::filesystem::remove(testsupport::ProgramFolder() + "Setting/BlockReport.dat");
  }
  void TearDown() override {
    OwnedTableFixture::TearDown();
    grids::GetSectorQuoteSet().Sectors().clear();
    grids::GetSectorQuoteSet().Quotes().clear();
    marketdata::DestroyAllTables();
  }

  // A report with the sectors above (two members each, "600000" shared) and the categories
  // "类一" and "空类"; online or not as the test says; requests recorded.
  CGridBlockReport& Make(bool online) {
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(900, 400);
    m_table = new CGridBlockReport();
    m_table->SetAutoDelete(false);
    EXPECT_NE(m_table->CreateReport(QRect(0, 0, 900, 400), m_parent.get(), 0), 0);
    grids::CTableInitParam param;
    m_table->InitTable(&param);
    m_table->onlineTest = [online] { return online; };
    m_table->requestSender = [this](std::span<const std::byte> packet) { m_requests.emplace_back(packet.begin(), packet.end()); };
    m_table->loadSources = [] {
      grids::SectorLoadSources sources;
      sources.sectorNames = [] { return std::vector<std::string>{"自选板块", "甲板块", "乙板块", "丙板块"}; };
      sources.members = [](const std::string& name) {
        std::vector<foundation::CStockRecord> members;
        if (name == "自选板块") return members;
        for (const char* code : {"600000", name == "甲板块" ? "600001" : name == "乙板块" ? "600002" : "600003"}) {
          foundation::CStockRecord member;
          member.SetCode(foundation::StockCode(0x1101, code));
          members.push_back(member);
        }
        return members;
      };
      sources.categories = [] { return std::vector<std::string>{"类一", "空类"}; };
      return sources;
    };
    m_parent->show();
    return *m_table;
  }

  platform::LResult Send(platform::WParam wParam, platform::LParam lParam) {
    return platform::SendMessage(m_table->Handle(), frame::CompileDataMessage(), wParam, lParam);
  }

  // The command, then the load on its worker until the report is idle again.
  void Open(std::uint32_t command) {
    Send(command, -1);
    ASSERT_TRUE(PumpReportUntil([this] { return !m_table->IsLoading() && grids::SectorRunFlag().load() == 0; }));
  }

  // The engine's run: its columns, one result per sector given (rise, leader, loser), its end.
  void Run(const std::vector<std::tuple<std::size_t, double, std::string, std::string>>& rows) {
    foundation::CalcResultHolder columns;
    for (const grids::HotSectorColumn& column : grids::HotSectorColumns()) columns.AddColumn(column.id, column.caption);
    foundation::CalcProgressEvent announced;
    announced.holder = &columns;
    Send(grids::analysis_code::kColumns, reinterpret_cast<platform::LParam>(&announced));
    m_table->MarkRunning();
    for (const auto& [sector, rise, leader, loser] : rows) {
      std::vector<foundation::CalcResultHolder> holders(1);
      holders[0].SetValue(11364, rise);
      holders[0].SetValue(11373, 2.0);
      holders[0].SetText(11371, leader);
      holders[0].SetText(11372, loser);
      // The engine hands a copy of the sector's record.
      const foundation::CStockRecord copy = *m_records[sector];
      foundation::CalcResultItem item;
      item.holders = &holders;
      item.instrument = &copy;
      foundation::CalcProgressEvent event;
      event.totalLength = static_cast<std::int32_t>(kSectors.size());
      event.receivedLength = static_cast<std::int32_t>(sector);
      event.item = &item;
      Send(grids::analysis_code::kResult, reinterpret_cast<platform::LParam>(&event));
    }
    Send(grids::analysis_code::kRunEnded, 0x2000);
  }

  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const foundation::CStockRecord* stock : m_table->RowStocks()) names.push_back(stock->GetName());
    return names;
  }

  std::string Cell(std::size_t sector, int fieldId) const {
    const grids::AnalysisValueMap* row = m_table->FindRow(m_records[sector]);
    if (row == nullptr) return "-";
    const auto found = row->find(fieldId);
    return found != row->end() ? found->second.Text() : "~";
  }

  // The sectors above in the order "全部系统板块" lists them (the member files' names sorted).
  static std::vector<std::string> AllOrder() {
    std::vector<std::string> order;
    for (const std::string& name : grids::GroupSectorNames(grids::kAllSystemSectors)) {
      if (std::find(kSectors.begin(), kSectors.end(), name) != kSectors.end()) order.push_back(name);
    }
    return order;
  }

  std::vector<marketdata::CBlockReportEntry*> m_records;
  std::vector<std::vector<std::byte>> m_requests;
};

TEST_F(BlockReportTest, OneRowPerSectorOfAllSystemSectorsWithTheTenColumns) {
  CGridBlockReport& report = Make(false);
  Open(grids::kCommandHotSectorReport);
  EXPECT_EQ(report.Groups(), (std::vector<std::string>{"全部系统板块", "类一", "空类"}));
  EXPECT_EQ(report.TitleText(10221), "股票:全部系统板块");
  // Offline without a saved report: the sectors' rows, in the order of the sector names; the
  // favourites have no index record and no row.
  ASSERT_EQ(AllOrder().size(), 3u);
  EXPECT_EQ(RowNames(), AllOrder());
  std::vector<std::string> captions;
  for (int col = 0; col < report.GetColumnCount(); ++col) captions.push_back(report.GetItemText(0, col));
  EXPECT_EQ(captions, (std::vector<std::string>{"序", "名称", "涨幅(%)", "权涨幅(%)", "成交量", "成交金额", "成交比率(%)",
                                                "换手率(%)", "市盈率", "领涨股票", "领跌股票", "股票数"}));
  EXPECT_EQ(report.GetItemText(report.GetFixedRowCount(), 1), AllOrder()[0]);
  EXPECT_TRUE(m_requests.empty()) << "offline nothing is asked";
  EXPECT_EQ(report.GetPrintTitle(), "[热门板块分析报表]");
}

TEST_F(BlockReportTest, ResultsFillTheRowsAreSavedAndShownAgainWithoutARequest) {
  CGridBlockReport& report = Make(false);
  Open(grids::kCommandHotSectorReport);
  Run({{0, 1.5, "浦发银行", "招商银行"}, {2, -0.5, "工商银行", "中信证券"}});
  EXPECT_FALSE(report.IsRunning());
  EXPECT_EQ(Cell(0, 11364).substr(0, 1), "+");
  EXPECT_EQ(Cell(0, 11371), "浦发银行");
  EXPECT_EQ(Cell(2, 11372), "中信证券");
  EXPECT_EQ(Cell(1, 11364), "-") << "a sector without results has no values";
  ASSERT_EQ(report.Store().Entries().size(), 2u);
  ASSERT_TRUE(std::filesystem::exists(testsupport::ProgramFolder() + "Setting/BlockReport.dat"));

  // Another report, online, within the hour: the saved report, no request.
  m_table->DestroyWindow();
  delete m_table;
  m_table = nullptr;
  CGridBlockReport& again = Make(true);
  Open(grids::kCommandHotSectorReport);
  EXPECT_TRUE(m_requests.empty());
  EXPECT_TRUE(again.IsReportPresent());
  EXPECT_EQ(RowNames(), AllOrder());
  EXPECT_EQ(Cell(0, 11371), "浦发银行");
  EXPECT_EQ(Cell(2, 11364).substr(0, 1), "-");
  EXPECT_DOUBLE_EQ(again.FindRow(m_records[2])->at(11364).Value(), -0.5);
}

TEST_F(BlockReportTest, SortingByTheLeaderOrdersByItsNameAndBySequenceChangesNothing) {
  CGridBlockReport& report = Make(false);
  Open(grids::kCommandHotSectorReport);
  Run({{0, 1.0, "浦发银行", "甲"}, {1, 2.0, "招商银行", "乙"}, {2, 3.0, "工商银行", "丙"}});
  report.SetSortColumn(report.FindColumnByField(11371), true);
  report.SortRows(11371);
  // GBK orders the names by their pinyin: gong, pu, zhao.
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"丙板块", "甲板块", "乙板块"}));
  EXPECT_EQ(report.GetItemText(report.GetFixedRowCount(), report.FindColumnByField(11371)), "工商银行");
  report.SortRows(grids::kSequenceColumn);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"丙板块", "甲板块", "乙板块"}));
  report.SetSortColumn(report.FindColumnByField(11364), false);
  report.SortRows(11364);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"丙板块", "乙板块", "甲板块"}));
  report.SetSortColumn(report.FindColumnByField(11364), true);
  report.SortRows(11364);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"甲板块", "乙板块", "丙板块"}));
}

TEST_F(BlockReportTest, CategoriesShowTheirSectorsAndACategoryWithoutKnownSectorsIsEmpty) {
  CGridBlockReport& report = Make(false);
  Open(grids::kCommandHotSectorReport);
  struct Case {
    const char* chosen;
    const char* range;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"类一", "股票:类一", {"丙板块", "甲板块"}},
      {"空类", "股票:空类", {}},
      // The dialog's first item is every sector.
      {"全部板块股", "股票:全部系统板块", AllOrder()},
      // A category the load did not find (offline: no reload) shows every sector.
      {"已删除的类", "股票:全部系统板块", AllOrder()},
  };
  for (const Case& c : cases) {
    report.categoryDialog = [&c](std::string& chosen) {
      chosen = c.chosen;
      return true;
    };
    EXPECT_EQ(report.OnReportCommand(grids::kCommandChooseCategory), 1) << c.chosen;
    EXPECT_EQ(report.TitleText(10221), c.range) << c.chosen;
    EXPECT_EQ(RowNames(), c.rows) << c.chosen;
    if (c.rows.empty()) EXPECT_EQ(report.GetRowCount(), report.GetFixedRowCount()) << c.chosen;
  }
  // A cancelled dialog changes nothing.
  report.categoryDialog = [](std::string&) { return false; };
  report.OnReportCommand(grids::kCommandChooseCategory);
  EXPECT_EQ(report.CurrentGroup(), "全部系统板块");
}

TEST_F(BlockReportTest, RecomputingAsksForEveryMemberOnceAndTheAnswerFillsTheQuotes) {
  // The request advances the program's request tag: the tests after this one find it as it was.
  struct TagKeeper {
    std::int8_t before = childframe::AdvanceRequestTag(0);
    ~TagKeeper() { childframe::AdvanceRequestTag(static_cast<std::int8_t>(before - childframe::AdvanceRequestTag(0))); }
  } keeper;
  CGridBlockReport& report = Make(true);
  Open(grids::kCommandRecompute);
  ASSERT_EQ(m_requests.size(), 1u);
  EXPECT_TRUE(report.IsAwaitingQuotes());
  // Four members ("600000" in every sector once): 8n + 36 bytes, the quotes connection's kind.
  const std::vector<std::byte>& packet = m_requests[0];
  ASSERT_EQ(packet.size(), 8u * 4 + 36);
  EXPECT_EQ(std::to_integer<unsigned>(packet[3]) & 0xFCU, 4u);
  std::uint32_t key = 0;
  std::memcpy(&key, packet.data() + 4, 4);
  EXPECT_EQ(key, report.GetIdentity());

  // The answer: one record of 24 bytes after byte 28, in two parts.
  std::vector<std::byte> answer(28 + 24);
  const std::uint16_t type = 0x0202;
  std::memcpy(answer.data(), &type, 2);
  std::memcpy(answer.data() + 4, &key, 4);
  const std::uint32_t length = 24;
  std::memcpy(answer.data() + 24, &length, 4);
  const foundation::StockCode code(0x1101, "600000");
  const auto codeBytes = code.ToBytes();
  std::memcpy(answer.data() + 28, codeBytes.data(), 8);
  const std::int32_t values[] = {1000, 1100, 500};
  std::memcpy(answer.data() + 36, values, sizeof values);
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.answer = answer.data();
  event.totalLength = static_cast<std::int32_t>(answer.size());
  event.receivedLength = 20;
  event.state = comm_event::kAnswerPart;
  report.OnCommData(event);
  EXPECT_TRUE(report.IsAwaitingQuotes()) << "a part of the answer only restarts the time-out";
  // Another table's answer is not taken.
  std::vector<std::byte> other = answer;
  const std::uint32_t otherKey = key + 1;
  std::memcpy(other.data() + 4, &otherKey, 4);
  event.answer = other.data();
  event.receivedLength = event.totalLength;
  event.state = comm_event::kAnswerComplete;
  EXPECT_FALSE(report.TakeNowDataEvent(event));
  event.answer = answer.data();
  EXPECT_TRUE(report.TakeNowDataEvent(event));
  EXPECT_FALSE(report.IsAwaitingQuotes());
  EXPECT_TRUE(report.IsRunning()) << "the statistics run next";
  const auto& quotes = grids::GetSectorQuoteSet().Quotes();
  ASSERT_EQ(quotes.size(), 1u);
  EXPECT_EQ(quotes.at("600000").latest, 1100);
}

TEST_F(BlockReportTest, RecomputingOfflineSaysSoAndShowsTheRows) {
  const platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  Make(false);
  Open(grids::kCommandRecompute);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{grids::kOnlineOnlyText}));
  EXPECT_TRUE(m_requests.empty());
  EXPECT_EQ(RowNames().size(), 3u);
}

TEST_F(BlockReportTest, TheTableMenuOffersTheLeadersRecomputingAndTheCategory) {
  const auto items = CGridBlockReport::PageMenuItems();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], (std::pair<std::uint32_t, std::string>{29935, "打开领涨股票"}));
  EXPECT_EQ(items[1], (std::pair<std::uint32_t, std::string>{29936, "打开领跌股票"}));
  EXPECT_EQ(items[2], (std::pair<std::uint32_t, std::string>{29872, "重新计算"}));
  EXPECT_EQ(items[3], (std::pair<std::uint32_t, std::string>{29921, "选择股票分类"}));
}

}  // namespace
