// Main-chart objects over the bars of a sample program folder: formula lines calculated through
// the formula engine, their texts, and a series loaded from the local day files with ex-rights
// adjustment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "formula/compiler/HostAllocator.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"
#include "tests/childframe/StoreFormulaFixture.h"

namespace charts {
namespace {

using marketdata::DayRecord;

// A page of day bars whose data source asks for forward adjustment.
class DayPage : public KLinePage {
 public:
  int PeriodType() const override { return 6; }
  std::uint32_t DataSourceFlags() const override { return m_flags; }
  void TakeBars(CKLineData& series, std::span<const DayRecord> bars) override {}
  void InvalidatePage() override {}
  std::uint32_t m_flags = marketdata::kAdjustForward;
};

class SampleBars : public testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    if (HasFatalFailure()) return;
    formula::SetPublishedMaps({&m_formulas, nullptr, storeformula::FilledRegistry()});
    std::vector<foundation::CStockRecord*> shares;
    ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 1);
    m_stock = shares[0];
    platform::ByteWriter record;
    record.WriteZeros(20);
    foundation::WriteStockCode(record, m_stock->Code());
    const std::vector<DayRecord>* days = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
    ASSERT_NE(days, nullptr);
    m_bars = *days;
    storeformula::PrepareDayBars(m_source, *m_stock, m_bars);
  }
  void TearDown() override {
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
  }

  // The object's lines calculated over every bar.
  void CalculateAll(CTechAnalysisObj& object) {
    const int n = static_cast<int>(m_bars.size());
    object.SetValueLength(n);
    int mode = 0;
    object.Calculate(m_bars, 0, n, mode, nullptr, &m_source);
    EXPECT_EQ(mode, 0);
  }

  std::vector<double> LineValues(const CTechAnalysisObj& object, int i) const {
    const formula::FormulaLine* line = object.GetLine(i);
    std::vector<double> values;
    if (line == nullptr || line->GetValues() == nullptr) return values;
    for (std::int32_t k = 0; k < std::min(line->GetCount(), object.ValueLength()); ++k) {
      values.push_back(line->GetValues()[k].GetValue());
    }
    return values;
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_formulas;
  formula::CZQDataSource m_source;
  std::vector<DayRecord> m_bars;
  const foundation::CStockRecord* m_stock = nullptr;
};

// Compiles the formula text under the name, as the formula library publishes it.
std::unique_ptr<formula::CExpression> Compiled(formula::CZQDataSource& source, const std::string& name,
                                               const std::string& text) {
  auto expression = std::make_unique<formula::CExpression>();
  expression->SetName(name);
  expression->SetKindByte(1);
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&source);
  EXPECT_EQ(expression->CompileFormula(text), 0) << text;
  formula::ExchangeDefaultDataSource(previous);
  return expression;
}

TEST_F(SampleBars, FormulaLinesEqualTheEnginesOwnValues) {
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> lines;
    std::vector<std::string> alone;
  };
  const Case cases[] = {
      {"MA", "MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);", {"MA5", "MA10"}, {"X:MA(CLOSE,5);", "X:MA(CLOSE,10);"}},
      {"MACD",
       "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;",
       {"DIF", "DEA", "MACD"},
       {"X:EMA(CLOSE,12)-EMA(CLOSE,26);", "X:EMA(EMA(CLOSE,12)-EMA(CLOSE,26),9);",
        "X:(EMA(CLOSE,12)-EMA(CLOSE,26)-EMA(EMA(CLOSE,12)-EMA(CLOSE,26),9))*2;"}},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<formula::CExpression> expression = Compiled(m_source, c.name, c.text);
    CTechAnalysisObj object;
    ASSERT_TRUE(object.SetFormulaFromExpression(expression.get())) << c.name;
    CalculateAll(object);
    ASSERT_EQ(object.LineCount(), static_cast<int>(c.lines.size())) << c.name;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(object.GetLine(static_cast<int>(i))->GetName(), c.lines[i]);
      EXPECT_EQ(LineValues(object, static_cast<int>(i)), storeformula::LineX(m_source, c.alone[i])) << c.lines[i];
    }
    // The range of the visible bars covers the lines there.
    const int n = object.ValueLength();
    object.CalcRange(nullptr, n - 20, n, 1);
    EXPECT_EQ(object.DrawnLineCount(), static_cast<int>(c.lines.size()));
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const std::vector<double> values = LineValues(object, static_cast<int>(i));
      EXPECT_EQ(object.GetMaxValue() >= *std::max_element(values.end() - 20, values.end()), true);
      EXPECT_EQ(object.GetMinValue() <= *std::min_element(values.end() - 20, values.end()), true);
    }
  }
}

TEST_F(SampleBars, LineAttributesAndTexts) {
  const std::unique_ptr<formula::CExpression> expression =
      Compiled(m_source, "LINES", "A:MA(CLOSE,3),COLOR0000FF,LINETHICK3;B:CLOSE,DOTLINE;");
  CTechAnalysisObj object;
  ASSERT_TRUE(object.SetFormulaFromExpression(expression.get()));
  ASSERT_EQ(object.LineCount(), 2);
  EXPECT_EQ(object.GetLine(0)->Colour().colour, 0x0000FFu);
  EXPECT_EQ(object.GetLine(0)->Colour().penWidth, 3);
  EXPECT_NE(object.GetLine(0)->TestFlags(kLineWide), 0u);
  EXPECT_EQ(object.GetLine(1)->Colour().penStyle, 2);
  CalculateAll(object);

  EXPECT_EQ(object.GetHeaderText(";"), "LINES.A;LINES.B;");
  const auto cell = [](double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%-.3f", value);
    return std::string(text);
  };
  const std::vector<double> a = LineValues(object, 0);
  const std::vector<double> b = LineValues(object, 1);
  EXPECT_EQ(object.GetRowText(0, ";"), cell(a[0]) + ";" + cell(b[0]) + ";");
  // A missing value is an empty cell.
  object.GetLine(0)->GetValues()[0].SetValue(formula::InvalidValue);
  EXPECT_EQ(object.GetRowText(0, ";"), ";" + cell(b[0]) + ";");
  // Every value is written, the ends of the range last computed included.
  object.CalcRange(nullptr, 2, 3, 1);
  ASSERT_EQ(object.GetMaxValue(), std::max(a[2], b[2]));
  EXPECT_EQ(object.GetRowText(2, "\t"), cell(a[2]) + "\t" + cell(b[2]) + "\t");
  EXPECT_EQ(object.GetRowText(object.ValueLength(), "\t"), "");
  EXPECT_EQ(object.GetRowText(-1, "\t"), "");
}

TEST_F(SampleBars, LoadAdjustedMatchesTheStoresAdjuster) {
  ASSERT_GT(marketdata::LoadExRights(""), 0);
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  config.SetFlags(0x40000 | 0x80000, 0);

  // An instrument with ex-rights events.
  std::vector<foundation::CStockRecord*> shares;
  marketdata::GetStocksOfType(0x1101, shares);
  const foundation::CStockRecord* stock = nullptr;
  for (const foundation::CStockRecord* share : shares) {
    std::vector<const marketdata::ExRightsItem*> items;
    if (marketdata::CopyExRightsRecords(&share->Code(), items) > 0) {
      stock = share;
      break;
    }
  }
  ASSERT_NE(stock, nullptr);
  platform::ByteWriter record;
  record.WriteZeros(20);
  foundation::WriteStockCode(record, stock->Code());
  const std::vector<DayRecord> stored = *marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());

  // The page's descriptor: one day, the day kind.
  foundation::BarRequestBody body;
  body.units = 1;
  body.kind = 0x0010;
  platform::ByteWriter descriptorBytes;
  body.Write(descriptorBytes);
  const std::span<const std::byte> descriptor = descriptorBytes.Bytes().first(20);

  struct Case {
    std::uint32_t pageFlags;
    int mode;
  };
  for (const Case& c : {Case{marketdata::kAdjustForward, marketdata::kAdjustForward},
                        Case{marketdata::kAdjustBackward, marketdata::kAdjustBackward}, Case{0, 0}}) {
    DayPage page;
    page.m_flags = c.pageFlags;
    CKLineData reference;
    reference.Init(&page, 0, &stock->Code());
    CKLineData series;
    series.SetCode(&stock->Code());
    ASSERT_TRUE(series.LoadAdjusted(descriptor, &reference)) << c.pageFlags;
    EXPECT_EQ(std::vector<DayRecord>(series.SavedBars().begin(), series.SavedBars().end()), stored);
    std::vector<DayRecord> adjusted = stored;
    if (c.mode != 0) marketdata::AdjustBarsForExRights(adjusted, &stock->Code(), c.mode);
    EXPECT_EQ(std::vector<DayRecord>(series.Bars().begin(), series.Bars().end()), adjusted) << c.pageFlags;
    if (c.mode != 0) EXPECT_NE(adjusted, stored);
  }

  // No reference, or a code without local bars: the series stays as it stood.
  CKLineData series;
  EXPECT_FALSE(series.LoadAdjusted(descriptor, nullptr));
  const foundation::StockCode missing(0x1101, "999999");
  series.SetCode(&missing);
  CKLineData reference;
  EXPECT_FALSE(series.LoadAdjusted(descriptor, &reference));
  EXPECT_EQ(series.Count(), 0);
  EXPECT_FALSE(series.LoadAdjusted(descriptor.first(10), &reference));
}

}  // namespace
}  // namespace charts
