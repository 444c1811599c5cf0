#pragma once
// The capital, instrument and period of the fixture sources of BodyFixture.h, as the bodies read
// them through the installed fact readers. A source without an entry has no capital figure, no
// instrument and no period. Header-only.

#include <map>
#include <mutex>

#include "formula/builtins/SourceFacts.h"
#include "tests/formula/builtins/BodyFixture.h"

namespace formulatest {

struct SourceFacts {
  double capital = formula::LowestValue;
  bool hasStock = false;
  formula::StockCode stock;
  formula::PeriodRecord period;
};

class SourceFactsTable {
 public:
  static SourceFactsTable& Instance() {
    static SourceFactsTable table;
    return table;
  }
  void Set(formula::CZQDataSource* source, const SourceFacts& facts) {
    std::lock_guard lock(m_mutex);
    m_facts[source] = facts;
  }
  void Forget(formula::CZQDataSource* source) {
    std::lock_guard lock(m_mutex);
    m_facts.erase(source);
  }
  SourceFacts Get(formula::CZQDataSource* source) {
    std::lock_guard lock(m_mutex);
    const auto found = m_facts.find(source);
    return found != m_facts.end() ? found->second : SourceFacts{};
  }

 private:
  std::mutex m_mutex;
  std::map<formula::CZQDataSource*, SourceFacts> m_facts;
};

inline const formula::SourceFactReaders* FakeFactReaders() {
  static const formula::SourceFactReaders readers{
      [](formula::CZQDataSource* source) { return SourceFactsTable::Instance().Get(source).capital; },
      [](formula::CZQDataSource* source, formula::StockCode* stock) {
        const SourceFacts facts = SourceFactsTable::Instance().Get(source);
        if (facts.hasStock) *stock = facts.stock;
        return facts.hasStock;
      },
      [](formula::CZQDataSource* source, std::int32_t* first, std::int32_t* second) {
        return formula::PeriodCodeOf(SourceFactsTable::Instance().Get(source).period, first, second);
      }};
  return &readers;
}

// Gives a call's fixture source its facts for as long as the object lives.
class ScopedSourceFacts {
 public:
  ScopedSourceFacts(BodyCall& call, const SourceFacts& facts) : m_source(call.source.Handle()) {
    formula::InstallSourceFactReaders(*FakeFactReaders());
    SourceFactsTable::Instance().Set(m_source, facts);
  }
  ~ScopedSourceFacts() { SourceFactsTable::Instance().Forget(m_source); }
  ScopedSourceFacts(const ScopedSourceFacts&) = delete;
  ScopedSourceFacts& operator=(const ScopedSourceFacts&) = delete;

 private:
  formula::CZQDataSource* m_source;
};

inline formula::StockCode Stock(std::uint16_t marketType, const char* code) {
  formula::StockCode stock;
  stock.marketType = marketType;
  stock.code = code;
  return stock;
}

}  // namespace formulatest
