#pragma once
// A real data source for the bodies that ask their source for more than its bars (host context,
// raw blocks, finance, the current instrument), and a readable dump of the drawing commands that
// a body attached to its target. Header-only.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/builtins/DataSourceAccess.h"
#include "formula/builtins/RuntimeBodies.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {

// Field ids of the bar arrays beyond the prices.
inline constexpr std::uint16_t kFieldVolume = 5;
inline constexpr std::uint16_t kFieldAmount = 6;
inline constexpr std::uint16_t kFieldDateWord = 7;

class TestSource : public formula::CZQDataSource {
 public:
  explicit TestSource(std::uint32_t options = 0) : formula::CZQDataSource(options) {}

  void SetField(std::uint16_t id, const std::vector<double>& values) {
    m_fields[id] = std::vector<formula::FormulaValue>(values.begin(), values.end());
    bars = static_cast<std::int32_t>(values.size());
  }
  std::int32_t GetBarCount() const override { return bars; }
  formula::FormulaValue* GetSeries(std::uint16_t id) override {
    const auto found = m_fields.find(id);
    return found != m_fields.end() && !found->second.empty() ? found->second.data() : nullptr;
  }
  void SetCurrentStock(const formula::StockCode& stock, const formula::PeriodRecord& period) override {
    visited.push_back(stock.code);
    formula::CZQDataSource::SetCurrentStock(stock, period);
  }
  void FetchFinance() override { fetchedFor = GetStock().code; }
  // The finance of the instrument that was current at the last fetch.
  double GetCapital() override {
    const auto found = capital.find(fetchedFor);
    return found != capital.end() ? found->second : formula::LowestValue;
  }
  double GetFinanceField(std::int32_t column) override {
    const auto found = finance.find({fetchedFor, column});
    return found != finance.end() ? found->second : formula::LowestValue;
  }

  std::int32_t bars = 0;
  std::map<std::string, double> capital;
  std::map<std::pair<std::string, std::int32_t>, double> finance;
  std::vector<std::string> visited;
  std::string fetchedFor;

 private:
  std::map<std::uint16_t, std::vector<formula::FormulaValue>> m_fields;
};

// While one lives, the bodies read sources through the sources' own operations; after the last
// one the fake readers of the other body tests are back.
class SourceReadersScope {
 public:
  SourceReadersScope() {
    if (Depth()++ == 0) formula::InstallSourceReaders();
  }
  ~SourceReadersScope() {
    if (--Depth() == 0) formula::InstallDataSourceReaders(*FakeReaders());
  }
  SourceReadersScope(const SourceReadersScope&) = delete;
  SourceReadersScope& operator=(const SourceReadersScope&) = delete;

 private:
  static int& Depth() {
    static int depth = 0;
    return depth;
  }
};

// A body call over a TestSource; the formula's own data source is the same source.
struct SourceCall {
  SourceCall() {
    call.target.dataSource = &source;
    m_current = &source;
    call.formula.SetCurrentSource(&m_current);
  }
  SourceReadersScope readers;
  TestSource source;
  BodyCall call;

 private:
  formula::CZQDataSource* m_current = nullptr;
};

inline std::string FormatNumber(double value) {
  if (value == formula::InvalidValue) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// One line per slot that carries a command:
// "bar=value kind p1 p2 p3 number [values] text".
inline std::vector<std::string> DumpCommands(const formula::SeriesBuffer& target) {
  std::vector<std::string> lines;
  for (std::int32_t i = 0; i < target.count; ++i) {
    const formula::DrawCommand* command = target.values[i].GetCommand();
    if (command == nullptr) continue;
    std::string line = std::to_string(i) + "=" + FormatNumber(target.values[i].GetValue()) + " " +
                       std::to_string(command->kind) + " " + std::to_string(command->param1) + " " +
                       std::to_string(command->param2) + " " + std::to_string(command->param3) + " " +
                       FormatNumber(command->number) + " [";
    for (std::int32_t v = 0; v < command->valueCount; ++v) {
      if (v > 0) line += ",";
      line += FormatNumber(command->values[v].GetValue());
    }
    line += "]";
    if (!command->GetText().empty()) line += " " + command->GetText();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace formulatest
