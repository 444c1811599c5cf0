#pragma once
// A live quote list offscreen: a paged grid table of the sample set's Shanghai A shares in a parent
// window, fed by the test quote server's answers (the local store behind them). The table records
// the rows its fillers were given and the cells its pushes wrote.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/framework/CZQGridTable.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"
#include "tools/sampledata/SampleData.h"

namespace livetest {

inline std::span<const std::byte> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}
inline std::string AsString(const childframe::RequestBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size());
}
inline std::int32_t I32(const std::string& bytes, std::size_t at) {
  std::int32_t v = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
  return v;
}
inline std::int16_t I16(const std::string& bytes, std::size_t at) {
  std::int16_t v = 0;
  if (at + 2 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 2);
  return v;
}
inline void PutI32(std::string& bytes, std::size_t at, std::int32_t v) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  std::memcpy(bytes.data() + at, &v, 4);
}
inline void PutI16(std::string& bytes, std::size_t at, std::int16_t v) {
  if (bytes.size() < at + 2) bytes.resize(at + 2);
  std::memcpy(bytes.data() + at, &v, 2);
}

// A complete answer event over the bytes.
inline CommEvent Event(const std::string& bytes) {
  CommEvent e;
  e.code = comm_event::kAnswer;
  e.state = comm_event::kAnswerComplete;
  e.totalLength = static_cast<std::int32_t>(bytes.size());
  e.receivedLength = e.totalLength;
  e.answer = reinterpret_cast<const std::byte*>(bytes.data());
  return e;
}

class LiveTable : public grids::CZQGridTable {
 public:
  using CZQGridTable::OnTimer;

  std::vector<int> fields = {10047, 10058, 10049, 10057};
  void SetColumnSet(std::string_view name) override {
    for (const int f : fields) AddFieldColumn(f);
    CZQGridTable::SetColumnSet(name);
  }

  // The rows the fillers were given: grid row -> the now-data's last price (stocks) and flags.
  struct Filled {
    const foundation::CStockRecord* stock = nullptr;
    std::int32_t price = 0;
    std::uint16_t flags = 0;
    std::size_t bytes = 0;  // the now-data bytes the filler may read
  };
  std::map<int, Filled> filled;
  int fills = 0;
  // With realFillers the table's own fillers and cell setters run and nothing is recorded.
  bool realFillers = false;
  int FillStockRow(const grids::RowFillArgs& args) override {
    if (realFillers) return CZQGridTable::FillStockRow(args);
    std::int32_t price = 0;
    std::memcpy(&price, static_cast<const std::byte*>(args.nowData) + 12, 4);
    filled[args.row] = Filled{args.stock, price, args.cellFlags, args.nowDataSize};
    ++fills;
    return 1;
  }
  int FillIndexRow(const grids::RowFillArgs& args) override {
    return realFillers ? CZQGridTable::FillIndexRow(args) : FillStockRow(args);
  }

  // The cells written through the string setter: (row, field) -> text.
  std::map<std::pair<int, int>, std::string> written;
  int SetCellString(int row, int col, std::string_view text, std::uint16_t flags,
                    const grids::CellHighlightStyle* hint) override {
    if (realFillers) return CZQGridTable::SetCellString(row, col, text, flags, hint);
    const grids::CGridColumn* column = ColumnAt(col);
    written[{row, column != nullptr ? column->GetFieldId() : -1}] = std::string(text);
    (void)flags;
    (void)hint;
    SetCellText(row, col, text);
    return 1;
  }

  int sortedRequests = 0;
  int RequestSortedPage(int column, int row, int requestWhenEmpty) override {
    ++sortedRequests;
    return CZQGridTable::RequestSortedPage(column, row, requestWhenEmpty);
  }
};

class LiveTableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_stocks.clear();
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
    std::vector<foundation::CStockRecord*> stocks;
    marketdata::GetStocksOfType(0x1101, stocks);
    ASSERT_GE(stocks.size(), 6U);
    for (foundation::CStockRecord* stock : stocks) m_stocks.push_back(stock);
  }
  void TearDown() override {
    if (m_table != nullptr) m_table->DestroyWindow();
    delete m_table;
    m_table = nullptr;
    m_parent.reset();
    m_host.reset();
    marketdata::ReleaseMarketStores();
    marketdata::ReleaseCurrentFinance(true);
    marketdata::DestroyAllTables();
  }

  // A shown paged table of `rows` data rows a page listing the stocks, for the market record.
  LiveTable& MakeTable(const std::vector<const foundation::CStockRecord*>& stocks, int rows = 4,
                       std::int32_t reportKind = 0x100, bool paged = true) {
    m_parent = std::make_unique<QWidget>();
    m_table = new LiveTable();
    m_table->SetAutoDelete(false);
    m_table->SetVirtualMode(paged);
    const int height = 27 + 20 * rows + 2;
    m_parent->resize(800, height);
    m_table->Create(QRect(0, 0, 800, height), m_parent.get(), 0);
    m_parent->show();
    settings::CodeRecord record;
    record.flags = reportKind;
    // A sector by name carries the kind 0x400 as its market type.
    record.code = foundation::StockCode(reportKind == 0x400 ? 0x0400 : 0x1101, "");
    if (reportKind != 0x100) record.SetName("我的板块");
    m_table->SetCurrentMarket(record);
    grids::CTableInitParam param;
    param.mask = grids::init_mask::kColumns;
    EXPECT_EQ(m_table->InitTable(&param), 1);
    // The table keeps its own title entry in front.
    std::vector<const foundation::CStockRecord*> listed(stocks.begin() + (stocks.empty() || stocks[0] != nullptr ? 0 : 1),
                                                      stocks.end());
    m_table->SetStockRowsFromList(listed, static_cast<int>(listed.size()));
    param.mask = grids::init_mask::kRows | grids::init_mask::kFillAtOnce;
    m_table->InitTable(&param);
    return *m_table;
  }

  // The stock rows of the table: a title entry, then the stocks.
  std::vector<const foundation::CStockRecord*> List(std::size_t n) const {
    std::vector<const foundation::CStockRecord*> list{nullptr};
    for (std::size_t i = 0; i < n && i < m_stocks.size(); ++i) list.push_back(m_stocks[i]);
    return list;
  }

  // The server's answers to a request, each offered to the table.
  std::vector<std::string> Serve(const childframe::RequestBuffer& request) {
    std::vector<foundation::StockCode> watch;
    std::vector<std::string> answers = m_server.Answer(std::span<const std::byte>(request), watch);
    for (const std::string& answer : answers) m_table->OnCommData(Event(answer));
    return answers;
  }

  static std::string Head(std::uint16_t type, std::uint32_t key, std::int32_t count32 = 0) {
    std::string head(20, '\0');
    PutI16(head, 0, static_cast<std::int16_t>(type));
    head[2] = static_cast<char>(childframe::AdvanceRequestTag(0));
    PutI32(head, 4, static_cast<std::int32_t>(key));
    PutI32(head, 16, count32);
    return head;
  }
  static std::string CodeBytes(const foundation::StockCode& code) {
    const auto bytes = code.ToBytes();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  quoteserver::QuoteAnswers m_server;
  std::unique_ptr<settings::CMainHost> m_host;
  std::unique_ptr<QWidget> m_parent;
  LiveTable* m_table = nullptr;
  std::vector<const foundation::CStockRecord*> m_stocks;
};

}  // namespace livetest
