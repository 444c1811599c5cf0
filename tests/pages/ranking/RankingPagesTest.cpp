// The ranking pages: the two ranking requests and the reading of their answers (whatever the
// counts claim), the ranking table's rows and title, the sort report page's answers and refresh,
// and the multi-chart page's nine-ranking, multi-stock and multi-period grids.

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "childframe/RequestTag.h"
#include "foundation/MarketType.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/controls/GridTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/RankingAnswers.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "pages/COrvGridTableSpe.h"
#include "pages/CViewBlockPage.h"
#include "pages/CViewBlockSortReport.h"
#include "pages/CViewMulti.h"
#include "pages/CViewSortReport.h"
#include "pages/PageFile.h"
#include "pages/RankingData.h"
#include "platform/Archive.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/PopupMenu.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"
#include "tools/sampledata/SampleData.h"

namespace {

using pages::RankingAnswer;

std::uint16_t U16(std::span<const std::byte> bytes, std::size_t at) {
  std::uint16_t v = 0;
  if (at + 2 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 2);
  return v;
}
std::uint32_t U32(std::span<const std::byte> bytes, std::size_t at) {
  std::uint32_t v = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
  return v;
}
std::span<const std::byte> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// A ranking answer head (24 bytes; 28 for 0x020D) and records whose values name kind and row.
std::string Answer(std::uint16_t type, std::int8_t tag, std::uint32_t key, std::int16_t flags, std::int16_t count,
                   std::int16_t total, std::int16_t period, std::int16_t first,
                   const std::vector<foundation::StockCode>& codes, int blocks) {
  platform::ByteWriter writer;
  writer.WriteU16LE(type);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  writer.WriteZeros(8);
  writer.WriteI16LE(flags);
  writer.WriteI16LE(count);
  writer.WriteI16LE(total);
  writer.WriteI16LE(period);
  if (type == pages::kMinuteRankingType || type == pages::kBlockRankingType) {
    writer.WriteI16LE(first);
    writer.WriteZeros(2);
  }
  for (int block = 0; block < blocks; ++block) {
    for (std::size_t r = 0; r < codes.size(); ++r) {
      foundation::WriteStockCode(writer, codes[r]);
      writer.WriteU32LE(10000 + static_cast<std::uint32_t>(r));
      writer.WriteI32LE(block * 1000 + static_cast<std::int32_t>(r));
    }
  }
  return writer.ToString();
}

const foundation::CStockRecord* RowStock(const pages::COrvGridTableSpe& table, int row) {
  return row >= 0 && row < table.GetStockRowCount() ? table.StockRows()[static_cast<std::size_t>(row)] : nullptr;
}

std::vector<foundation::StockCode> Codes(int n) {
  std::vector<foundation::StockCode> codes;
  for (int i = 0; i < n; ++i) codes.emplace_back(0x1101, std::to_string(600000 + i));
  return codes;
}

// ---- Requests ----

TEST(RankingRequests, ComprehensiveRequestAsksTheRowsThatFitLessOne) {
  struct Case {
    int height;
    bool grandparent;
    int rows;
  };
  for (const Case& c : {Case{210, true, 8}, Case{63, true, 1}, Case{42, true, 9}, Case{20, true, 9},
                        Case{210, false, 9}}) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(pages::RankingRowsPerKind(c.height, 21, c.grandparent), c.rows);
  }
  const std::vector<std::byte> request = pages::MakeRankingRequest(5, 0x11223344, 0x1341, 8);
  ASSERT_EQ(request.size(), pages::kRankingRequestSize);
  EXPECT_EQ(U16(request, 0), 0x0205);
  EXPECT_EQ(static_cast<int>(request[2]), 5);
  EXPECT_EQ(U32(request, 4), 0x11223344u);
  EXPECT_EQ(U16(request, 8), 0x1301) << "a market with bit 0x40 is sent as 0x1301";
  EXPECT_EQ(U16(request, 16), 2);
  EXPECT_EQ(U16(request, 20), 0x1301);
  EXPECT_EQ(U16(request, 22), 8);
  EXPECT_EQ(U16(request, 24), 0x1FF);
  for (std::size_t at = 26; at < request.size(); ++at) EXPECT_EQ(request[at], std::byte{0}) << at;
  EXPECT_EQ(U16(pages::MakeRankingRequest(5, 1, 0x1101, 8), 20), 0x1101);
}

TEST(RankingRequests, MinuteRequestCarriesKindPeriodAndWindow) {
  EXPECT_EQ(pages::MinuteRankingRows(210, 21, true), 9);
  EXPECT_EQ(pages::MinuteRankingRows(230, 21, true), 10);
  EXPECT_EQ(pages::MinuteRankingRows(15, 21, true), 9) << "no whole row: 9";
  EXPECT_EQ(pages::MinuteRankingRows(230, 21, false), 9);
  const std::vector<std::byte> request = pages::MakeMinuteRankingRequest(3, 0xFF, 77, 0x1101, 4, 15, 19, 10);
  ASSERT_EQ(request.size(), pages::kRankingRequestSize);
  EXPECT_EQ(U16(request, 0), 0x020D);
  EXPECT_EQ(static_cast<int>(request[3]), 0x07) << "bits 0 and 1 kept, connection kind 1";
  EXPECT_EQ(U32(request, 4), 77u);
  EXPECT_EQ(U16(request, 16), 2);
  EXPECT_EQ(U16(request, 20), 0x1101);
  EXPECT_EQ(U16(request, 22), 4);
  EXPECT_EQ(U16(request, 24), 15);
  EXPECT_EQ(U16(request, 26), 19);
  EXPECT_EQ(U16(request, 28), 10);
}

// ---- Titles, words and values ----

TEST(RankingTexts, TitlesWordsAndValues) {
  ASSERT_EQ(pages::GetRankingKinds().size(), 9u);
  std::vector<int> flags;
  for (const pages::RankingKind& kind : pages::GetRankingKinds()) flags.push_back(kind.flag);
  EXPECT_EQ(flags, (std::vector<int>{1, 4, 16, 2, 8, 32, 64, 128, 256}));
  EXPECT_EQ(pages::FindRankingKind(3), nullptr);
  const std::unique_ptr<pages::RankingKind> fast = pages::FindRankingKind(4);
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(pages::RankingTitle(*fast, 0), "5分钟涨幅排名") << "no period: the default 5 minutes";
  EXPECT_EQ(pages::RankingTitle(*fast, 15u << 24), "15分钟涨幅排名");
  EXPECT_EQ(pages::RankingTitle(*pages::FindRankingKind(8), 0), "5分钟跌幅排名");
  EXPECT_EQ(pages::RankingTitle(*pages::FindRankingKind(64), 15u << 24), "今日震幅排名");
  EXPECT_EQ(pages::RankingNameFromAnswer(4, 0), "快速涨幅排名");
  EXPECT_EQ(pages::RankingNameFromAnswer(8, 0), "快速跌幅排名");
  EXPECT_EQ(pages::RankingNameFromAnswer(4, 10), "10分钟涨幅排名");
  EXPECT_EQ(pages::RankingNameFromAnswer(1, 10), "");
  // A new kind keeps bits 16-23 and drops the period; a new period keeps the kind.
  EXPECT_EQ(pages::RankingWordWithKind(0x0F340004u, 8), 0x00340008u);
  EXPECT_EQ(pages::RankingWordWithMinutes(0x00000004u, 30), 0x1E000004u);
  struct Value {
    std::int32_t value;
    int index;
    const char* ending;
  };
  for (const Value& v : {Value{2500, 0, "2.50%"}, Value{0, 0, "0.00%"}, Value{-1234, 3, "1.23%"},
                         Value{150, 1, "1.50%"}, Value{150, 7, "1.50"}, Value{123456, 8, "1234.56"}}) {
    const std::string text = pages::RankingValueText(v.value, v.index);
    SCOPED_TRACE(text);
    EXPECT_TRUE(text.ends_with(v.ending));
  }
  EXPECT_EQ(pages::RankingValueText(150, 7).find('%'), std::string::npos);
  // The signed kinds keep their sign in sight after the colour mark: a fall never reads as a rise.
  EXPECT_EQ(pages::RankingValueText(-2400, 0), "--2.40%");
  EXPECT_EQ(pages::RankingValueText(2400, 0), "++2.40%");
  EXPECT_EQ(pages::RankingValueText(-150, 4), "--1.50%");
  EXPECT_EQ(pages::RankingValueText(-8990, 5), "--89.90%");
  EXPECT_EQ(pages::RankingValueText(0, 0), " 0.00%");
  EXPECT_EQ(pages::RankingValueText(520, 6), "+5.20%") << "amplitudes have no sign";
}

// ---- Answers from outside ----

TEST(RankingAnswers, ComprehensiveAnswerSplitsIntoBlocksInFlagOrder) {
  const std::string answer = Answer(0x0205, 1, 9, 0x1FF, 30, 50, 0, 0, Codes(30), 9);
  const std::vector<RankingAnswer> blocks = pages::SplitRankingAnswer(Bytes(answer));
  ASSERT_EQ(blocks.size(), 9u);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    EXPECT_EQ(blocks[b].kindFlags, 1 << b);
    ASSERT_EQ(blocks[b].records.size(), 30u);
    EXPECT_EQ(blocks[b].records[7].value, static_cast<std::int32_t>(b) * 1000 + 7);
  }
  // Kinds missing from the flags take no block; the next kind's records follow directly.
  const std::string some = Answer(0x0205, 1, 9, 0x104, 2, 5, 0, 0, Codes(2), 2);
  const std::vector<RankingAnswer> two = pages::SplitRankingAnswer(Bytes(some));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].kindFlags, 4);
  EXPECT_EQ(two[1].kindFlags, 256);
  EXPECT_EQ(two[1].records[1].value, 1001);
}

// A ranking of instruments with their quotes ranks those quotes: the price is the quote's and the
// day's rise is its change against the previous close, a fall a negative value, the rises the
// largest first and the falls the largest fall first.
TEST(RankingAnswers, InstrumentsWithQuotesAreRankedByTheirOwnFigures) {
  std::vector<marketdata::RankedInstrument> members;
  const std::int32_t prices[] = {10200, 9800, 10000, 10500};
  for (int i = 0; i < 4; ++i) {
    marketdata::RankedInstrument member{foundation::StockCode(0x1101, ("60000" + std::to_string(i)).c_str()), 10000};
    member.price = prices[i];
    member.high = prices[i] + 100;
    member.low = prices[i] - 100;
    member.amount = 2.5e6 * (i + 1);
    // The books: bids against asks of 300:100, 100:300, 200:200 and 0:0 (no book: the ratio walks).
    const double bids[] = {300, 100, 200, 0};
    const double asks[] = {100, 300, 200, 0};
    member.bidVolume = bids[i];
    member.askVolume = asks[i];
    members.push_back(member);
  }
  platform::ByteWriter request;
  request.WriteU16LE(marketdata::kRankingType);
  request.WriteZeros(18);
  request.WriteU16LE(0x1101);
  request.WriteI16LE(4);
  request.WriteU16LE(0x1FF);
  request.WriteZeros(10);
  const std::string answer = marketdata::AnswerRanking(request.Bytes(), members, 7);
  const std::vector<RankingAnswer> blocks = pages::SplitRankingAnswer(Bytes(answer));
  ASSERT_EQ(blocks.size(), 9u);
  const auto codesOf = [](const RankingAnswer& block) {
    std::string codes;
    for (const auto& record : block.records) codes += std::string(1, record.code.code[5]);
    return codes;
  };
  EXPECT_EQ(codesOf(blocks[0]), "3021");  // 今日涨幅排名
  EXPECT_EQ(codesOf(blocks[1]), "1203");  // 今日跌幅排名
  EXPECT_EQ(blocks[0].records[0].price, 10500u);
  EXPECT_EQ(blocks[0].records[0].value, 5000) << "per cent times 1000";
  EXPECT_EQ(blocks[1].records[0].value, -2000);
  EXPECT_EQ(blocks[6].records[0].value, 200) << "the amplitude, per cent times 100";
  EXPECT_EQ(blocks[8].records[0].value, 100000) << "the amount in hundreds of yuan";
  // 委比 of the book as the panel shows it, per cent times 100: (bids - asks) / (bids + asks).
  const auto ratioOf = [&](const RankingAnswer& block, char last) {
    for (const auto& record : block.records) {
      if (record.code.code[5] == last) return record.value;
    }
    return -1;
  };
  EXPECT_EQ(ratioOf(blocks[4], '0'), 5000);
  EXPECT_EQ(ratioOf(blocks[4], '1'), -5000);
  EXPECT_EQ(ratioOf(blocks[4], '2'), 0);
  EXPECT_EQ(ratioOf(blocks[5], '0'), 5000) << "the same values ranked from the bottom";
}

TEST(RankingAnswers, BlocksComeOnlyFromTheBytesReceived) {
  const std::string answer = Answer(0x0205, 1, 9, 0x1FF, 4, 50, 0, 0, Codes(4), 9);
  for (std::size_t n = 0; n <= answer.size(); ++n) {
    const std::vector<RankingAnswer> blocks = pages::SplitRankingAnswer(Bytes(answer).first(n));
    std::size_t records = 0;
    for (const RankingAnswer& block : blocks) records += block.records.size();
    const std::size_t held = n < pages::kRankingHeadSize ? 0 : (n - pages::kRankingHeadSize) / pages::kRankingRecordSize;
    EXPECT_LE(records, held) << n;
    EXPECT_EQ(blocks.empty(), n < pages::kRankingHeadSize) << n;
  }
  const std::string minute = Answer(0x020D, 1, 9, 4, 4, 50, 5, 10, Codes(4), 1);
  for (std::size_t n = 0; n <= minute.size(); ++n) {
    RankingAnswer parsed;
    parsed.records.resize(99);
    const bool read = pages::ParseMinuteRanking(Bytes(minute).first(n), parsed);
    EXPECT_EQ(read, n >= pages::kMinuteHeadSize) << n;
    if (read) {
      EXPECT_EQ(parsed.records.size(), (n - pages::kMinuteHeadSize) / pages::kRankingRecordSize) << n;
    } else {
      EXPECT_EQ(parsed.records.size(), 99u) << "a failed read changes nothing";
    }
  }
}

TEST(RankingAnswers, HostileCountsAndFlags) {
  struct Case {
    const char* what;
    std::int16_t flags;
    std::int16_t count;
    std::size_t blocks;
    std::size_t firstRecords;
  };
  for (const Case& c : {Case{"N 32767", 0x1FF, 32767, 9, 3}, Case{"N -1", 0x1FF, -1, 9, 0},
                        Case{"flags 0xFFFF", -1, 3, 0, 0}, Case{"flags 0x7FFF", 0x7FFF, 3, 9, 3}}) {
    SCOPED_TRACE(c.what);
    const std::string answer = Answer(0x0205, 1, 9, c.flags, c.count, 50, 0, 0, Codes(3), 1);
    const std::vector<RankingAnswer> blocks = pages::SplitRankingAnswer(Bytes(answer));
    ASSERT_EQ(blocks.size(), c.blocks);
    if (!blocks.empty()) EXPECT_EQ(blocks[0].records.size(), c.firstRecords);
    for (std::size_t b = 1; b < blocks.size(); ++b) EXPECT_LE(blocks[b].records.size(), c.firstRecords);
  }
  RankingAnswer minute;
  ASSERT_TRUE(pages::ParseMinuteRanking(Bytes(Answer(0x020D, 1, 9, 4, 32767, 50, 0, 0, Codes(2), 1)), minute));
  EXPECT_EQ(minute.records.size(), 2u);
  ASSERT_TRUE(pages::ParseMinuteRanking(Bytes(Answer(0x020D, 1, 9, 4, -1, 50, 0, 0, Codes(2), 1)), minute));
  EXPECT_TRUE(minute.records.empty());
}

// ---- The table and the pages over the sample set ----

class RankingPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test has a program folder of its own.
    settings::GetSysConfig()->LoadDefaults();
    sampledata::SampleOptions options;
    options.years = 1;
    options.minuteDays = 1;
    options.fiveMinuteDays = 1;
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
    marketdata::DestroyAllTables();
    ASSERT_TRUE(quoteserver::ServeProgramFolder(m_server, testsupport::ProgramFolder(), &error)) << error;
    m_host = std::make_unique<settings::CMainHost>();
    grids::InitColumnPropertyTable();
    pages::RegisterRankingPageViews();
    m_stocks.clear();
    for (const foundation::MarketType type : {0x1101, 0x1201, 0x1102, 0x1202}) marketdata::GetStocksOfType(type, m_stocks);
    ASSERT_GE(m_stocks.size(), 10u);
    settings::CSysConfig* config = settings::GetSysConfig();
    settings::CSysOptionItem* option = config->GetOptionItem(pages::kOptionMultiGrid);
    if (option == nullptr) {
      auto item = std::make_unique<settings::CSysOptionItem>();
      item->Set(0, "多图(行*列)", pages::kOptionMultiGrid, settings::OptionKind::kValue, "");
      option = config->GetOptionList().Add(std::move(item));
    }
    option->value = "2*2";
  }
  void TearDown() override {
    m_host.reset();
    marketdata::ReleaseMarketStores();
    marketdata::DestroyAllTables();
  }

  std::vector<foundation::StockCode> StockCodes(std::size_t n) const {
    std::vector<foundation::StockCode> codes;
    for (std::size_t i = 0; i < n && i < m_stocks.size(); ++i) codes.push_back(m_stocks[i]->Code());
    return codes;
  }
  // A table of the kind, 210 pixels high, inside a parent inside a window.
  pages::COrvGridTableSpe* Table(std::uint16_t kind) {
    m_window = std::make_unique<QWidget>();
    auto* parent = new QWidget(m_window.get());
    m_window->resize(300, 210);
    parent->setGeometry(0, 0, 300, 210);
    auto* table = new pages::COrvGridTableSpe;
    EXPECT_TRUE(table->CreateTable(QRect(0, 0, 300, 210), parent));
    table->SetRankingKind(pages::FindRankingKind(kind));
    table->InitRankingTable();
    table->SetStockArray({});
    return table;
  }

  quoteserver::QuoteAnswers m_server;
  std::unique_ptr<settings::CMainHost> m_host;
  std::vector<foundation::CStockRecord*> m_stocks;
  std::unique_ptr<QWidget> m_window;
};

// An owner that counts the requests its table asks for.
class CountingOwner : public pages::CRankingTableOwner {
 public:
  bool IsRankingPage() const override { return true; }
  settings::CodeRecord& RankingRecord() override { return record; }
  void ResetRankingTable() override {}
  void RequestRankingData() override { ++requests; }
  settings::CodeRecord record;
  int requests = 0;
};

TEST_F(RankingPagesTest, TableRequestAndMinuteFillFromTheFirstIndex) {
  pages::COrvGridTableSpe* table = Table(4);
  const std::vector<std::byte> request = table->MakeRankingRequest(1, 0x1101);
  ASSERT_EQ(request.size(), 36u);
  EXPECT_EQ(U16(request, 22), 8) << "a 210-pixel table of 21-pixel rows asks 8 rows per kind";
  EXPECT_EQ(U32(request, 4), table->GetIdentity());

  const std::vector<foundation::StockCode> codes = StockCodes(5);
  RankingAnswer answer;
  ASSERT_TRUE(pages::ParseMinuteRanking(Bytes(Answer(0x020D, 1, 0, 4, 5, 50, 0, 20, codes, 1)), answer));
  table->FillMinuteRanking(answer, 1);
  EXPECT_EQ(table->GetRowCount(), 51);
  EXPECT_EQ(table->FirstRankingIndex(), 20);
  for (int row = 1; row <= 20; ++row) EXPECT_EQ(RowStock(*table, row), nullptr) << row;
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(RowStock(*table, 21 + i), nullptr) << i;
    EXPECT_EQ(RowStock(*table, 21 + i)->Code(), codes[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(table->GetRankingKind()->name, "快速涨幅排名") << "period 0 with flag 4";
  const int value = table->GetColumnOfField(pages::kRankingValueField);
  EXPECT_TRUE(table->GetItemText(22, value).ends_with("0.01%")) << table->GetItemText(22, value);

  // Another kind's answer changes nothing.
  ASSERT_TRUE(pages::ParseMinuteRanking(Bytes(Answer(0x020D, 1, 0, 8, 5, 9, 0, 0, codes, 1)), answer));
  table->FillMinuteRanking(answer, 4);
  EXPECT_EQ(table->GetRowCount(), 51);
}

TEST_F(RankingPagesTest, BlockFillCutsRowsToTheInstrumentsFound) {
  pages::COrvGridTableSpe* table = Table(256);
  std::vector<foundation::StockCode> codes = StockCodes(4);
  codes.insert(codes.begin() + 1, foundation::StockCode(0x1101, "999999"));  // unknown: skipped
  codes.push_back(foundation::StockCode());                                  // empty record
  const std::string bytes = Answer(0x0205, 1, 0, 256, static_cast<std::int16_t>(codes.size()), 50, 0, 0, codes, 1);
  const std::vector<RankingAnswer> blocks = pages::SplitRankingAnswer(Bytes(bytes));
  ASSERT_EQ(blocks.size(), 1u);
  table->FillRankingBlock(blocks[0], 8);
  EXPECT_EQ(table->GetRowCount(), 5);
  std::vector<const foundation::CStockRecord*> rows;
  EXPECT_EQ(table->CollectRankingStocks(rows), 4);
  EXPECT_EQ(rows[1]->Code(), codes[2]);
}

TEST_F(RankingPagesTest, ScrollingAsksOnceEvenWhenTheServerAnswersAnotherIndex) {
  // Fault pinned: a server that answers from another first index than asked made every paint ask
  // again.
  pages::COrvGridTableSpe* table = Table(4);
  CountingOwner owner;
  table->SetOwnerPage(&owner);
  RankingAnswer answer;
  ASSERT_TRUE(pages::ParseMinuteRanking(Bytes(Answer(0x020D, 1, 0, 4, 5, 50, 5, 0, StockCodes(5), 1)), answer));
  table->FillMinuteRanking(answer, 1);
  table->RenderToImage();
  EXPECT_EQ(owner.requests, 0);
  EXPECT_FALSE(table->TitleRect().isEmpty());
  EXPECT_FALSE(table->PeriodRect().isEmpty()) << "the N-minute kinds show the period box";
  EXPECT_FALSE(table->MarketRect().isEmpty());
  table->SetScrollPos32(grids::sb::kVert, 45 * pages::kRankingRowHeight, false);
  const int asked = table->FirstVisibleRankingIndex();
  ASSERT_GT(asked, 0);
  table->RenderToImage();
  EXPECT_EQ(owner.requests, 1);
  EXPECT_EQ(table->FirstRankingIndex(), asked);
  // The server's ranking is shorter: it answers from an earlier index.
  ASSERT_TRUE(pages::ParseMinuteRanking(
      Bytes(Answer(0x020D, 1, 0, 4, 5, 50, 5, static_cast<std::int16_t>(asked - 5), StockCodes(5), 1)), answer));
  table->FillMinuteRanking(answer, 1);
  table->RenderToImage();
  table->RenderToImage();
  EXPECT_EQ(owner.requests, 1);
  table->SetOwnerPage(nullptr);
}

TEST_F(RankingPagesTest, TitleMenusOpenOnTheirItemsAndCarryOutTheChoice) {
  // Fault pinned: the sort icon and the market box opened a menu of one blank item "__" whose
  // sub-menu held the kinds (the markets).
  pages::COrvGridTableSpe* table = Table(4);
  CountingOwner owner;
  owner.record.flags = static_cast<std::int32_t>(pages::RankingWordWithMinutes(4, 15));
  table->SetOwnerPage(&owner);
  QStringList shown;
  QString wanted;
  const platform::PopupMenuAnswerer before =
      platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
        shown.clear();
        std::uint32_t id = 0;
        for (const QAction* action : menu.actions()) {
          shown.push_back(action->text());
          if (action->text() == wanted) id = platform::CommandIdOf(action);
        }
        return id;
      });
  const std::span<const pages::RankingKind> kinds = pages::GetRankingKinds();
  ASSERT_GE(kinds.size(), 2u);
  QStringList names;
  for (const pages::RankingKind& kind : kinds) names.push_back(QString::fromStdString(kind.name));
  wanted = names[1];
  EXPECT_EQ(table->RunKindMenu(QPoint(0, 0)), 2u);
  EXPECT_EQ(shown, names) << "the kinds themselves, in table order";
  ASSERT_NE(table->GetRankingKind(), nullptr);
  EXPECT_EQ(table->GetRankingKind()->flag, kinds[1].flag);
  EXPECT_EQ(static_cast<std::uint32_t>(owner.record.flags) & 0xFFFFu, kinds[1].flag);
  EXPECT_EQ(owner.requests, 1);

  wanted = QStringLiteral("沪深股票");
  EXPECT_EQ(table->RunMarketMenu(QPoint(0, 0)), 0u) << "a class is a sub-menu, no choice";
  EXPECT_EQ(shown, (QStringList{QStringLiteral("沪深股票"), QStringLiteral("国内期货"), QStringLiteral("国际市场")}));
  EXPECT_EQ(owner.requests, 1);
  platform::SetPopupMenuAnswerer(before);
  table->SetOwnerPage(nullptr);
}

TEST_F(RankingPagesTest, SortReportPageTakesItsOwnAnswersAndRefreshesWhileShown) {
  pages::CViewSortReport page;
  page.resize(300, 300);
  settings::CodeRecord record;
  record.kind = 304;
  record.flags = 4;
  record.code = foundation::StockCode(0x1101, "");
  page.ChangeCode(record, false, true, 0, false);
  pages::COrvGridTableSpe* table = page.Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(page.GetPageTitle(), " ");
  const std::vector<std::byte> request = page.BuildRankingRequest(1);
  ASSERT_EQ(request.size(), 36u);
  EXPECT_EQ(U16(request, 22), 4);
  EXPECT_EQ(U16(request, 26), std::max(table->FirstVisibleRankingIndex(), 0)) << "from the first visible row - 1";

  auto deliver = [&](const std::string& bytes) {
    CommEvent event;
    event.code = comm_event::kAnswer;
    event.state = comm_event::kAnswerComplete;
    event.totalLength = event.receivedLength = static_cast<std::int32_t>(bytes.size());
    event.answer = reinterpret_cast<const std::byte*>(bytes.data());
    page.OnPageCommData(0, &event);
  };
  const std::uint32_t key = table->GetIdentity();
  deliver(Answer(0x020D, 1, key, 4, 0, 50, 0, 0, {}, 1));
  EXPECT_FALSE(page.IsRefreshArmed()) << "a count of 0 neither fills nor arms";
  deliver(Answer(0x020D, 1, key + 1, 4, 3, 50, 0, 0, StockCodes(3), 1));
  EXPECT_FALSE(page.IsRefreshArmed()) << "another table's answer";
  const int rowsBefore = table->GetRowCount();
  deliver(Answer(0x020D, 1, key, 4 | 8, 3, 50, 0, 0, StockCodes(3), 1));
  EXPECT_TRUE(page.IsRefreshArmed()) << "a shared kind bit arms the refresh";
  EXPECT_EQ(table->GetRowCount(), rowsBefore) << "but only the exact kind fills";
  deliver(Answer(0x020D, 1, key, 4, 3, 50, 0, 0, StockCodes(3), 1));
  EXPECT_EQ(table->GetRowCount(), 51);
  table->SetFocusCell(2, 0);
  ASSERT_NE(page.GetCurrentStock(), nullptr) << "the instrument of the focus row";
  EXPECT_EQ(page.GetCurrentStock()->Code(), StockCodes(3)[1]);
}

TEST_F(RankingPagesTest, LinkedSectorPageTakesOnlySectorIndexesAndItsOwnAnswers) {
  pages::CViewBlockSortReport page;
  page.resize(300, 300);
  settings::CodeRecord record;
  record.kind = pages::kBlockSortReportKind;
  record.flags = 1;
  record.code = foundation::StockCode(0x110E, "");
  page.ChangeCode(record, false, true, 0, false);
  pages::COrvGridTableSpe* table = page.Table();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->GetRankingKind(), nullptr);
  EXPECT_EQ(table->GetRankingKind()->flag, 1);

  EXPECT_TRUE(page.BuildRankingRequest(1).empty()) << "no sector yet: nothing to ask for";
  // An ordinary stock changes nothing; a sector index is taken and asked for at once.
  EXPECT_FALSE(page.ChangeStock(m_stocks[0], 0, nullptr));
  EXPECT_FALSE(page.IsStockChanged());
  foundation::CStockRecord sector;
  sector.SetCode(foundation::StockCode(0x110E, "880301"));
  EXPECT_TRUE(page.ChangeStock(&sector, 0, nullptr));
  EXPECT_TRUE(page.IsStockChanged());
  EXPECT_EQ(page.GetCodeRecord()->code, sector.Code());

  const std::vector<std::byte> request = page.BuildRankingRequest(7);
  ASSERT_EQ(request.size(), pages::kBlockRankingRequestSize);
  EXPECT_EQ(U16(request, 0), 0x020E);
  EXPECT_EQ(static_cast<int>(request[2]), 7);
  EXPECT_EQ(static_cast<int>(request[3]), 4) << "connection kind 1";
  EXPECT_EQ(U32(request, 4), table->GetIdentity());
  EXPECT_EQ(U16(request, 16), 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 20)), "880301");
  EXPECT_EQ(request[51], std::byte{0}) << "the code text always ends inside its 32 bytes";
  EXPECT_EQ(U16(request, 52), 1);
  EXPECT_EQ(U16(request, 56), std::max(table->FirstVisibleRankingIndex(), 0));
  EXPECT_GE(static_cast<std::int16_t>(U16(request, 58)), 1);

  auto deliver = [&](const std::string& bytes) {
    CommEvent event;
    event.code = comm_event::kAnswer;
    event.state = comm_event::kAnswerComplete;
    event.totalLength = event.receivedLength = static_cast<std::int32_t>(bytes.size());
    event.answer = reinterpret_cast<const std::byte*>(bytes.data());
    page.OnPageCommData(0, &event);
  };
  const std::uint32_t key = table->GetIdentity();
  const std::vector<foundation::StockCode> codes = StockCodes(3);
  struct Ignored {
    const char* what;
    std::string answer;
  };
  for (const Ignored& ignored : {Ignored{"another table", Answer(0x020E, 1, key + 1, 1, 3, 3, 0, 0, codes, 1)},
                                 Ignored{"another type", Answer(0x020D, 1, key, 1, 3, 3, 0, 0, codes, 1)},
                                 Ignored{"another kind", Answer(0x020E, 1, key, 2, 3, 3, 0, 0, codes, 1)},
                                 Ignored{"no rows", Answer(0x020E, 1, key, 1, 0, 3, 0, 0, {}, 1)}}) {
    SCOPED_TRACE(ignored.what);
    deliver(ignored.answer);
    EXPECT_FALSE(page.IsRefreshArmed());
    EXPECT_TRUE(page.IsStockChanged());
  }
  // A mask sharing the kind's bit fills the rows and restarts the refresh.
  deliver(Answer(0x020E, 1, key, 1 | 4, 3, 3, 0, 0, codes, 1));
  EXPECT_TRUE(page.IsRefreshArmed());
  EXPECT_FALSE(page.IsStockChanged()) << "the first answer of a new sector names its member";
  std::vector<const foundation::CStockRecord*> rows;
  ASSERT_EQ(table->CollectRankingStocks(rows), 3);
  EXPECT_EQ(rows[2]->Code(), codes[2]);
  // Answers cut short list only the records their bytes hold.
  const std::string whole = Answer(0x020E, 1, key, 1, 3, 3, 0, 0, codes, 1);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    RankingAnswer parsed;
    const bool read = pages::ParseBlockRanking(Bytes(whole).first(n), parsed);
    EXPECT_EQ(read, n >= pages::kMinuteHeadSize) << n;
    if (read) EXPECT_EQ(parsed.records.size(), (n - pages::kMinuteHeadSize) / pages::kRankingRecordSize) << n;
  }
}

// Without a server the local data provider answers the linked-sector page's request itself: the
// stocks of both exchanges ranked by the page's kind, from the first row in view, and the page fills
// its table from it. A request cut short, or without a sector's code, has no answer.
TEST_F(RankingPagesTest, LocalProviderRanksASectorsMembersForTheLinkedSectorPage) {
  std::vector<std::vector<std::byte>> answers;
  marketdata::CLocalDataProvider provider;
  provider.SetAnswerSink([&](const CommEvent& event) {
    if (event.state != comm_event::kAnswerComplete || event.answer == nullptr) return;
    answers.emplace_back(event.answer, event.answer + event.receivedLength);
  });

  pages::CViewBlockSortReport page;
  page.resize(300, 300);
  settings::CodeRecord record;
  record.kind = pages::kBlockSortReportKind;
  record.flags = 2;  // the day's falls: ascending
  record.code = foundation::StockCode(0x110E, "");
  page.ChangeCode(record, false, true, 0, false);
  ASSERT_NE(page.Table(), nullptr);
  foundation::CStockRecord sector;
  sector.SetCode(foundation::StockCode(0x110E, "880301"));
  ASSERT_TRUE(page.ChangeStock(&sector, 0, nullptr));
  const std::vector<std::byte> request = page.BuildRankingRequest(3);
  ASSERT_EQ(request.size(), pages::kBlockRankingRequestSize);

  // Every instrument of stock class on either exchange that is no index.
  std::size_t stocks = 0;
  for (const foundation::MarketType exchange : {0x1100, 0x1200}) {
    for (foundation::MarketType sub = 1; sub < 16; ++sub) {
      if (sub == 14) continue;
      std::vector<foundation::CStockRecord*> ofType;
      marketdata::GetStocksOfType(static_cast<foundation::MarketType>(exchange | sub), ofType);
      // A type's list may hold the exchange's indexes too: they are no members.
      stocks += static_cast<std::size_t>(std::count_if(ofType.begin(), ofType.end(), [](const foundation::CStockRecord* stock) {
        return !foundation::IsIndexOrOtherStock(stock->Code().marketType);
      }));
    }
  }
  ASSERT_GE(stocks, m_stocks.size());
  provider.HandleRequest(request, 1);
  ASSERT_EQ(answers.size(), 1u);
  RankingAnswer ranked;
  ASSERT_TRUE(pages::ParseBlockRanking(answers[0], ranked));
  EXPECT_EQ(ranked.type, 0x020E);
  EXPECT_EQ(ranked.key, page.Table()->GetIdentity());
  EXPECT_EQ(ranked.kindFlags, 2);
  EXPECT_EQ(static_cast<std::size_t>(ranked.total), stocks);
  ASSERT_FALSE(ranked.records.empty());
  EXPECT_LE(ranked.records.size(), static_cast<std::size_t>(static_cast<std::int16_t>(U16(request, 58))));
  for (std::size_t r = 1; r < ranked.records.size(); ++r) EXPECT_LE(ranked.records[r - 1].value, ranked.records[r].value);
  for (const auto& row : ranked.records) {
    const foundation::CStockRecord* stock = marketdata::FindStock(&row.code, false);
    ASSERT_NE(stock, nullptr) << row.code.GetCodeText();
    // The price walks within 5 % of the previous close.
    const auto price = static_cast<std::int64_t>(row.price);
    EXPECT_GT(price, 0) << row.code.GetCodeText();
    EXPECT_LE(std::abs(price - stock->PreviousClose()), stock->PreviousClose() / 20 + 1) << row.code.GetCodeText();
  }
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  event.totalLength = event.receivedLength = static_cast<std::int32_t>(answers[0].size());
  event.answer = answers[0].data();
  page.OnPageCommData(0, &event);
  EXPECT_TRUE(page.IsRefreshArmed());
  std::vector<const foundation::CStockRecord*> rows;
  EXPECT_EQ(page.Table()->CollectRankingStocks(rows), static_cast<int>(ranked.records.size()));

  answers.clear();
  for (std::size_t n = 0; n < request.size(); ++n) provider.HandleRequest(std::span<const std::byte>(request).first(n), 1);
  EXPECT_TRUE(answers.empty());
  provider.HandleRequest(pages::MakeBlockRankingRequest(3, 6, "", 2, 0, 0, 4), 1);
  EXPECT_TRUE(answers.empty());
}

// A pane page hands its chosen instrument to its linked pages, never to itself; a linked-sector
// page among them takes only a sector index. Without a page frame nothing is asked for.
TEST_F(RankingPagesTest, BlockPagePassesItsInstrumentToTheLinkedPagesButItself) {
  pages::CViewBlockSortReport linked;
  linked.resize(300, 300);
  settings::CodeRecord record;
  record.kind = pages::kBlockSortReportKind;
  record.flags = 1;
  record.code = foundation::StockCode(0x110E, "");
  linked.ChangeCode(record, false, true, 0, false);
  ASSERT_NE(linked.Table(), nullptr);

  pages::CViewBlockPage page;
  const foundation::StockCode before = page.GetCodeRecord()->code;
  page.AddLinkedPage(&page);
  page.AddLinkedPage(&linked);
  page.AddLinkedPage(nullptr);
  page.AddUnitPage(&linked);

  page.PassStockToLinkedPages(m_stocks[0], 1);
  EXPECT_FALSE(linked.IsStockChanged()) << "an ordinary stock leaves the linked-sector page as it is";
  EXPECT_EQ(page.LastBatchSize(), 0u) << "mode 1 sends no batch";
  foundation::CStockRecord sector;
  sector.SetCode(foundation::StockCode(0x110E, "880301"));
  page.PassStockToLinkedPages(&sector, 1);
  EXPECT_TRUE(linked.IsStockChanged());
  EXPECT_EQ(linked.GetCodeRecord()->code, sector.Code());
  EXPECT_EQ(page.GetCodeRecord()->code, before) << "the page itself is skipped";
  EXPECT_EQ(page.LastBatchSize(), 0u);

  // Mode 0 asks for the unit pages, which without a page frame asks for nothing.
  page.PassStockToLinkedPages(&sector, 0);
  EXPECT_EQ(page.LastBatchSize(), 0u);
  for (const int reason : {pages::kReasonFullRequest, pages::kReasonChangeStock, pages::kReasonRequestOnly}) {
    EXPECT_EQ(page.RequestPageData(reason, &sector, true, false), 0) << reason;
    EXPECT_EQ(page.LastBatchSize(), 0u) << reason;
  }
}

TEST_F(RankingPagesTest, F5OnTheMultiStockGridSwitchesEveryPaneAndShowsIt) {
  // F5 offered by a multi-stock pane switches every pane between trend and K-line, and each pane
  // shows its new kind.
  pages::CViewMulti page;
  page.resize(800, 600);
  std::vector<foundation::CStockRecord*> list(m_stocks.begin(), m_stocks.begin() + 4);
  settings::CodeRecord record;
  record.kind = 96;
  record.code = list[0]->Code();
  page.BuildUnitGrid(pages::kMultiChartPageClass, pages::kGridMultiStock, &record, &list);
  ASSERT_EQ(page.Panes().size(), 4u);
  std::vector<int> before;
  for (const QPointer<pages::CViewCutPage>& pane : page.Panes()) before.push_back(pane->GetCodeRecord()->kind);
  EXPECT_EQ(page.OnParentKey(116), 1);
  for (std::size_t n = 0; n < page.Panes().size(); ++n) {
    const pages::CViewCutPage& pane = *page.Panes()[n];
    EXPECT_NE(pane.GetCodeRecord()->kind, before[n]) << n;
    EXPECT_EQ(pane.GetCodeRecord()->code, list[n]->Code()) << "the pane keeps its instrument";
  }
  // The same key a second time comes back.
  EXPECT_EQ(page.OnParentKey(116), 1);
  for (std::size_t n = 0; n < page.Panes().size(); ++n) EXPECT_EQ(page.Panes()[n]->GetCodeRecord()->kind, before[n]);

  // F5 pressed on a pane goes to the page first, which switches them all.
  auto* pane = qobject_cast<pages::CViewMulti*>(page.Panes()[1].data());
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->GridPage(), &page);
  EXPECT_EQ(pane->OnPageKeyDown(0x74, 1, 0), 1);
  for (std::size_t n = 0; n < page.Panes().size(); ++n) EXPECT_NE(page.Panes()[n]->GetCodeRecord()->kind, before[n]) << n;
}

TEST_F(RankingPagesTest, MultiStockGridPagesThroughTheList) {
  auto check = [&](std::size_t listed, std::vector<std::vector<int>> pagesShown) {
    pages::CViewMulti page;
    page.resize(800, 600);
    std::vector<foundation::CStockRecord*> list(m_stocks.begin(), m_stocks.begin() + static_cast<long>(listed));
    settings::CodeRecord record;
    record.kind = 96;
    record.code = list[0]->Code();
    page.BuildUnitGrid(pages::kMultiChartPageClass, pages::kGridMultiStock, &record, &list);
    EXPECT_EQ(page.GetPageTitle(), "多股票组合");
    for (std::size_t step = 0; step < pagesShown.size(); ++step) {
      SCOPED_TRACE(step);
      std::vector<int> shown;
      for (const QPointer<pages::CViewCutPage>& pane : page.Panes()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (pane->GetCodeRecord()->code == list[i]->Code()) shown.push_back(static_cast<int>(i));
        }
      }
      EXPECT_EQ(shown, pagesShown[step]);
      page.OnParentKey(34);
    }
  };
  check(3, {{0, 1, 2}, {0, 1, 2}});
  check(10, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 0, 1}, {2, 3, 4, 5}});
}

TEST_F(RankingPagesTest, MultiPeriodGridShowsEightPeriods) {
  pages::CViewMulti page;
  page.resize(800, 600);
  settings::CodeRecord record;
  record.kind = 105;
  record.code = m_stocks[0]->Code();
  page.BuildUnitGrid(pages::kMultiChartPageClass, pages::kGridMultiPeriod, &record, nullptr);
  ASSERT_EQ(page.Panes().size(), 8u);
  std::vector<std::pair<int, std::int32_t>> shown;
  for (const QPointer<pages::CViewCutPage>& pane : page.Panes()) {
    shown.emplace_back(pane->GetCodeRecord()->kind, pane->GetCodeRecord()->flags);
    EXPECT_EQ(pane->GetCodeRecord()->code, record.code);
  }
  EXPECT_EQ(shown, (std::vector<std::pair<int, std::int32_t>>{{96, 0x20030}, {105, 0x10002}, {105, 0x10003},
                                                              {105, 0x10004}, {105, 0x10005}, {105, 0x10006},
                                                              {105, 0x10007}, {105, 0x10008}}));
  EXPECT_EQ(page.GetPageTitle(), "多周期组合");
  // A code typed on any pane shows that instrument in all eight.
  const foundation::StockCode other = m_stocks[1]->Code();
  EXPECT_EQ(page.Panes()[3]->OnCodeChosen(4096, &other), 1);
  for (const QPointer<pages::CViewCutPage>& pane : page.Panes()) EXPECT_EQ(pane->GetCodeRecord()->code, other);
  EXPECT_EQ(page.GetCodeRecord()->code, other);
}

TEST_F(RankingPagesTest, NineRankingGridTakesItsOwnAnswersAndArmsItsRefresh) {
  pages::CViewMulti page;
  page.resize(900, 700);
  settings::CodeRecord record;
  record.code = foundation::StockCode(0x1141, "");
  ASSERT_EQ(page.OnPageRecordCommand(record, pages::kGridRankingB, 0, 0), 1);
  EXPECT_EQ(page.GetPageTitle(), "A股综合排名");
  const std::vector<pages::COrvGridTableSpe*> tables = page.RankingTables();
  ASSERT_EQ(tables.size(), 9u);
  std::vector<int> kinds;
  for (pages::COrvGridTableSpe* table : tables) kinds.push_back(table->GetRankingKind()->flag);
  EXPECT_EQ(kinds, (std::vector<int>{1, 4, 16, 2, 8, 32, 64, 128, 256}));
  EXPECT_EQ(U16(page.BuildRankingRequest(1), 20), 0x1301);

  const std::vector<foundation::StockCode> codes = StockCodes(3);
  // The page asked as the command set it up.
  const std::int8_t tag = page.RankingTag();
  EXPECT_EQ(tag, childframe::AdvanceRequestTag(0));
  // Other pages ask after it (a sorted list elsewhere re-sorts itself): the page's answers stay its own.
  childframe::AdvanceRequestTag(1);
  childframe::AdvanceRequestTag(1);
  EXPECT_FALSE(page.TakeRankingAnswer(Bytes(Answer(0x0205, static_cast<std::int8_t>(tag - 1), 0, 0x1FF, 3, 9, 0, 0, codes, 9)), false));
  EXPECT_EQ(tables[0]->GetRowCount(), 1) << "an answer to an earlier request changes nothing";
  EXPECT_FALSE(page.TakeRankingAnswer(Bytes(Answer(0x0205, tag, 0, 0xFF, 3, 9, 0, 0, codes, 8)), false));
  EXPECT_EQ(tables[0]->GetRowCount(), 4) << "the kinds held are filled";
  EXPECT_FALSE(page.IsRefreshArmed()) << "without the last kind no refresh";
  EXPECT_TRUE(page.TakeRankingAnswer(Bytes(Answer(0x0205, tag, 0, 0x1FF, 3, 9, 0, 0, codes, 9)), true));
  EXPECT_FALSE(page.IsRefreshArmed()) << "a local answer arms nothing";
  EXPECT_TRUE(page.TakeRankingAnswer(Bytes(Answer(0x0205, tag, 0, 0x1FF, 3, 9, 0, 0, codes, 9)), false));
  EXPECT_TRUE(page.IsRefreshArmed());
  EXPECT_EQ(page.RequestMode(), 2);
  EXPECT_EQ(tables[8]->GetRowCount(), 4);
  // A lost answer does not stop the refresh: the timer stays armed while the page asks again.
  page.RequestData();
  EXPECT_TRUE(page.IsRefreshArmed());
  childframe::AdvanceRequestTag(1);
  EXPECT_TRUE(page.TakeRankingAnswer(Bytes(Answer(0x0205, page.RankingTag(), 0, 0x1FF, 3, 9, 0, 0, codes, 9)), false));
}

TEST_F(RankingPagesTest, PageFileKeepsTheStyleAndRebuildsTheGrid) {
  pages::SetPageFileVersionInForce(pages::kPageFileVersion);
  auto roundTrip = [](pages::CViewMulti& from, pages::CViewMulti& to) {
    platform::Archive out;
    ASSERT_TRUE(from.Serialize(out));
    platform::Archive in(std::vector<std::byte>(out.Bytes().begin(), out.Bytes().end()));
    in.SetLoadVersion(pages::kPageFileVersion);
    ASSERT_TRUE(to.Serialize(in));
  };
  settings::CodeRecord record;
  record.kind = 105;
  record.code = m_stocks[0]->Code();
  pages::CViewMulti period;
  period.resize(800, 600);
  period.BuildUnitGrid(pages::kMultiChartPageClass, pages::kGridMultiPeriod, &record, nullptr);
  pages::CViewMulti periodLoaded;
  periodLoaded.resize(800, 600);
  roundTrip(period, periodLoaded);
  EXPECT_EQ(periodLoaded.Style(), pages::kMultiStylePeriod);
  EXPECT_EQ(periodLoaded.GridShape().rows, 2);

  // A multi-stock page whose saved instrument is "000000" loads without a grid.
  pages::CViewMulti stock;
  stock.SetMultiStyle(pages::kMultiStyleStock);
  pages::CViewMulti stockLoaded;
  roundTrip(stock, stockLoaded);
  EXPECT_EQ(stockLoaded.Style(), pages::kMultiStyleStock);
  EXPECT_EQ(stockLoaded.GridShape().rows, 0);
}

// ---- The test server's rankings ----

TEST(ServerRankings, AnswersAreRankedAndClampedToTheRanking) {
  std::vector<marketdata::RankedInstrument> all;
  for (int i = 0; i < 12; ++i) all.push_back({foundation::StockCode(0x1101, std::to_string(600000 + i)), 10000 + i * 100});
  const std::vector<std::byte> request = pages::MakeRankingRequest(1, 5, 0x1101, 4);
  const std::string answer = marketdata::AnswerRanking(request, all, 3);
  const std::vector<RankingAnswer> blocks = pages::SplitRankingAnswer(Bytes(answer));
  ASSERT_EQ(blocks.size(), 9u);
  for (const RankingAnswer& block : blocks) {
    ASSERT_EQ(block.records.size(), 4u);
    const bool ascending = block.kindFlags == 2 || block.kindFlags == 8 || block.kindFlags == 32;
    for (std::size_t r = 1; r < block.records.size(); ++r) {
      if (ascending) {
        EXPECT_LE(block.records[r - 1].value, block.records[r].value) << block.kindFlags;
      } else {
        EXPECT_GE(block.records[r - 1].value, block.records[r].value) << block.kindFlags;
      }
    }
  }
  const std::vector<std::byte> minute = pages::MakeMinuteRankingRequest(1, 0, 5, 0x1101, 4, 0, 10, 5);
  RankingAnswer paged;
  ASSERT_TRUE(pages::ParseMinuteRanking(Bytes(marketdata::AnswerMinuteRanking(minute, all, 3)), paged));
  EXPECT_EQ(paged.total, 12);
  EXPECT_EQ(paged.first, 7) << "a window past the end shows the last rows";
  EXPECT_EQ(paged.records.size(), 5u);
  EXPECT_EQ(paged.key, 5u);

  // A sector's members, paged in the same way; a request without a code text has no answer.
  const std::vector<std::byte> block = pages::MakeBlockRankingRequest(2, 6, "880301", 2, 0, 3, 4);
  RankingAnswer sector;
  ASSERT_TRUE(pages::ParseBlockRanking(Bytes(marketdata::AnswerBlockRanking(block, all, 3)), sector));
  EXPECT_EQ(sector.type, 0x020E);
  EXPECT_EQ(sector.key, 6u);
  EXPECT_EQ(sector.kindFlags, 2);
  EXPECT_EQ(sector.total, 12);
  EXPECT_EQ(sector.first, 3);
  ASSERT_EQ(sector.records.size(), 4u);
  for (std::size_t r = 1; r < sector.records.size(); ++r) EXPECT_LE(sector.records[r - 1].value, sector.records[r].value);
  EXPECT_TRUE(marketdata::AnswerBlockRanking(pages::MakeBlockRankingRequest(2, 6, "", 2, 0, 0, 4), all, 3).empty());
  for (std::size_t n = 0; n < block.size(); ++n) {
    EXPECT_TRUE(marketdata::AnswerBlockRanking(std::span<const std::byte>(block).first(n), all, 3).empty() || n >= 60) << n;
  }
}

}  // namespace
