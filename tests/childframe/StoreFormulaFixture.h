#pragma once
// The store of a two-year sample program folder with every built-in registered, a formula data
// source prepared with an instrument's day bars from that store, and the values of line X of a
// formula text compiled and calculated over it.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/RuntimeBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesSupport.h"
#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "marketdata/TradingSessions.h"
#include "tools/sampledata/SampleData.h"

namespace storeformula {

// Writes a two-year sample program folder into the current folder and opens its store.
inline void OpenSampleStore() {
  sampledata::SampleOptions options;
  options.years = 2;
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
  marketdata::DestroyAllTables();
  marketdata::LoadStockFiles("");
  marketdata::OpenAllMarketStores();
  marketdata::LoadCurrentFinance("");
}

inline void CloseSampleStore() {
  marketdata::ReleaseMarketStores();
  marketdata::DestroyAllTables();
  marketdata::ReleaseCurrentFinance(true);
}

// The registry of every built-in, filled once for the process.
inline formula::BuiltinRegistry* FilledRegistry() {
  static formula::BuiltinRegistry* registry = [] {
    formula::RegisterRuntimeBodies();
    formula::RegisterLibraryBodies();
    auto* filled = new formula::BuiltinRegistry();
    filled->Fill();
    return filled;
  }();
  return registry;
}

// Makes the instrument the source's current one, in day bars.
inline void PrepareDayBars(formula::CZQDataSource& source, const foundation::CStockRecord& stock,
                           std::vector<marketdata::DayRecord>& bars) {
  formula::PeriodRecord period;
  period.periodCode = 6;
  period.count = 1;
  source.SetCurrentStock(formula::StockCode{stock.Code().marketType, stock.GetCodeText()}, period);
  const foundation::StockCode code = stock.Code();
  source.Prepare(bars.data(), static_cast<std::int32_t>(bars.size()), 1, 1, 0, marketdata::GetPriceUnitOfCode(&code),
                 static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code)));
}

// The values of line X of the formula text; empty when it does not compile.
inline std::vector<double> LineX(formula::CZQDataSource& source, const std::string& text) {
  formula::CExpression formula;
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&source);
  const std::int32_t errors = formula.CompileFormula(text);
  formula::ExchangeDefaultDataSource(previous);
  EXPECT_EQ(errors, 0) << text;
  std::vector<double> values;
  if (errors != 0 || formula.GetVariables() == nullptr) return values;
  formula::CExpValue* line = formula::AsExpValue(formula.GetVariables()->Lookup("X"));
  if (line == nullptr) return values;
  formula::FormulaLine output;
  output.SetDataSource(&source);
  line->CalculateLine(&output, 0, 0, nullptr, nullptr);
  for (std::int32_t i = 0; i < output.GetCount(); ++i) values.push_back(output.GetValues()[i].GetValue());
  return values;
}

}  // namespace storeformula
