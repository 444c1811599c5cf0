// The built-ins that ask the program for data (finance, capital, quote fields, order-book prices,
// the index, history finance), calculated over a sample program folder through the same host
// callback the running program installs: the callback sends "Compile Data" to the main window,
// which hands it on to the active page frame, which answers from the local store. Each value is
// compared with the one read by hand from the store's files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/RuntimeBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesSupport.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/FinanceData.h"
#include "marketdata/HisFinance.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/QuoteFieldValues.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "settings/CMainHost.h"
#include "settings/SectorCodes.h"
#include "frame/CMainFrame.h"
#include "frame/FormulaHost.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tools/sampledata/SampleData.h"

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::int32_t HostRowI32(const std::string& bytes, std::size_t offset) {
  std::int32_t value = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

float HostRowF32(const std::string& bytes, std::size_t offset) {
  float value = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// The 39 words of a code's record in the current finance file (8 bytes of head, then 166-byte
// records: 4 bytes, the code in 6, 39 floats). Word 0 is unused.
std::vector<float> FinanceWordsByHand(const std::string& codeText) {
  const std::string file = ReadWholeFile(marketdata::GetDefaultFinancePath());
  for (std::size_t at = 8; at + 166 <= file.size(); at += 166) {
    std::string code = file.substr(at + 4, 6);
    code = code.substr(0, code.find('\0'));
    if (code != codeText) continue;
    std::vector<float> words(40, 0.0f);
    for (std::size_t w = 1; w <= 39; ++w) words[w] = HostRowF32(file, at + 10 + 4 * (w - 1));
    return words;
  }
  return {};
}

// The day bars of an instrument from its bar file.
std::vector<marketdata::DayRecord> DayBarsOf(const foundation::StockCode& code) {
  platform::ByteWriter record;
  record.WriteZeros(20);
  foundation::WriteStockCode(record, code);
  const std::vector<marketdata::DayRecord>* days = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
  return days != nullptr ? *days : std::vector<marketdata::DayRecord>();
}

class HostFormulaRows : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    if (HasFatalFailure()) return;
    formula::SetPublishedMaps({&m_formulas, nullptr, storeformula::FilledRegistry()});
    formula::InstallSectorCodeReader(&settings::ReadSectorMemberCodes);
    // The running program's host: the main window relays to the active page frame.
    m_main = std::make_unique<CMainFrame>();
    m_main->AddPageFrame(new childframe::CZQChildFrame);
    settings::SetMainWindowHandle(m_main->MessageHandle());
    formula::InstallFormulaHostCallback(&frame::FormulaHostCallback);
  }
  void TearDown() override {
    formula::InstallFormulaHostCallback(nullptr);
    settings::SetMainWindowHandle(0);
    m_main.reset();
    formula::InstallSectorCodeReader({});
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
  }

  void PrepareInstrument(const foundation::CStockRecord& stock) {
    m_bars = DayBarsOf(stock.Code());
    ASSERT_FALSE(m_bars.empty());
    storeformula::PrepareDayBars(m_source, stock, m_bars);
  }

  // The values of line X of the formula text.
  std::vector<double> LineX(const std::string& text) { return storeformula::LineX(m_source, text); }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_formulas;
  formula::CZQDataSource m_source;
  std::vector<marketdata::DayRecord> m_bars;
  std::unique_ptr<CMainFrame> m_main;
};

TEST_F(HostFormulaRows, EachHostBuiltinGivesTheStoresValue) {
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 1);
  const foundation::CStockRecord& stock = *shares[0];
  const std::string codeText = stock.GetCodeText();
  const foundation::StockCode code = stock.Code();
  PrepareInstrument(stock);
  const double unit = marketdata::GetPriceUnitOfCode(&code);
  ASSERT_GT(unit, 0.0);

  // By hand: the finance record from the finance file.
  const std::vector<float> words = FinanceWordsByHand(codeText);
  ASSERT_EQ(words.size(), 40u) << "no finance record of " << codeText;

  // By hand: the quote snapshot's bytes.
  const marketdata::StockSummary* summary = marketdata::GetStockSummary(code);
  ASSERT_NE(summary, nullptr);
  const std::string snapshot(reinterpret_cast<const char*>(summary->bytes.data()), summary->bytes.size());
  namespace field = marketdata::summary_field;

  // By hand: the strength of the last ten closes, net move over the path walked, in percent.
  double rises = 0.0;
  double falls = 0.0;
  for (std::size_t k = m_bars.size() - 9; k < m_bars.size(); ++k) {
    const double move = (m_bars[k].close - m_bars[k - 1].close) / unit;
    (move > 0.0 ? rises : falls) += move;
  }
  const double strength = (rises + falls) / (rises - falls) * 100.0;

  // By hand: the Shanghai composite's close on the instrument's last day, from its bar file.
  std::vector<foundation::CStockRecord*> indices;
  ASSERT_GT(marketdata::GetStocksOfType(0x1100, indices), 0);
  const foundation::StockCode indexCode = indices[0]->Code();
  const std::vector<marketdata::DayRecord> indexBars = DayBarsOf(indexCode);
  ASSERT_FALSE(indexBars.empty());
  double indexClose = 0.0;
  for (const marketdata::DayRecord& bar : indexBars) {
    if (bar.date <= m_bars.back().date) indexClose = bar.close / static_cast<double>(marketdata::GetPriceUnitOfCode(&indexCode));
  }

  // By hand: value 5 of the last report in the history finance file (records of 486 bytes: code,
  // date, a word, then the floats).
  const std::string history = ReadWholeFile(marketdata::GetFinanceDataPath(codeText));
  ASSERT_GE(history.size(), marketdata::kHisFinanceRecordBytes);
  const std::size_t lastReport = (history.size() / marketdata::kHisFinanceRecordBytes - 1) * marketdata::kHisFinanceRecordBytes;
  const double reportValue = HostRowF32(history, lastReport + 14 + 4 * 5);

  struct Row {
    const char* text;
    double expected;
  };
  const Row rows[] = {
      {"X:FINANCE(1);", words[3]},
      {"X:FINANCE(7);", words[9]},
      {"X:FINANCE(33);", words[35]},
      {"X:CAPITAL;", words[9] * 100.0},
      {"X:DYNAINFO(3);", HostRowI32(snapshot, field::kPreviousClose) / unit},
      {"X:DYNAINFO(7);", HostRowI32(snapshot, field::kLast) / unit},
      {"X:ASKPRICE(1);", HostRowI32(snapshot, field::kAskPrice1) / unit},
      {"X:ASKPRICE(2);", HostRowI32(snapshot, field::kAskPrice1 + 8) / unit},
      {"X:BIDPRICE(1);", HostRowI32(snapshot, field::kBidPrice1) / unit},
      {"X:BIDPRICE(3);", HostRowI32(snapshot, field::kBidPrice1 + 16) / unit},
      {"X:QIANGDU(10,0,0);", strength},
      {"X:INDEXC;", indexClose},
      {"X:PROFFINON('5',0,0);", reportValue},
  };
  // The snapshot's last price is the day file's last close.
  EXPECT_EQ(HostRowI32(snapshot, field::kLast), m_bars.back().close);
  for (const Row& row : rows) {
    const std::vector<double> values = LineX(row.text);
    EXPECT_FALSE(values.empty()) << row.text;
    if (values.empty()) continue;
    EXPECT_NEAR(values.back(), row.expected, 1e-6 * std::max(1.0, std::fabs(row.expected))) << row.text;
  }
}

}  // namespace
