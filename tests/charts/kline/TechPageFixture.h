#pragma once
// A K-line page test's surroundings: plain formulas published by name and kind through the
// formula library's look-up hooks, a configuration that finds them, and an instrument record.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "childframe/RequestBatch.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "views/CZQBaseView.h"
#include "foundation/CStockRecord.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"

namespace charts::techpage {

using PublishedFormulas = std::map<std::string, formula::CExpression*>;

inline foundation::CStockRecord PageStock(foundation::MarketType type, const char* code) {
  foundation::CStockRecord record;
  record.SetCode(foundation::StockCode(type, code));
  record.SetName("样本");
  return record;
}

// The page's areas top to bottom: each pane's name (with "#id" when asked) joined by ",", areas by ";".
inline std::string AreaText(const CCutTechAnalysis& cut, bool withIds) {
  std::string text;
  for (const auto& group : cut.PaneAreas()) {
    if (!text.empty()) text += ";";
    bool first = true;
    for (std::uint32_t id : group->MemberIds()) {
      const CDrawTechKLine* pane = cut.FindPane(id);
      text += first ? "" : ",";
      text += pane != nullptr ? pane->Name() : "?";
      if (withIds) text += "#" + std::to_string(id);
      first = false;
    }
  }
  return text;
}

// Compiles `text` over `source` as a plain formula and makes it the main kind of the pane `paneId`;
// the expression is kept in `kept` for as long as the pane draws it.
inline void GiveFormulaToPane(CCutTechAnalysis& cut, views::CZQBaseView& view, formula::CZQDataSource& source,
                              std::vector<std::unique_ptr<formula::CExpression>>& kept, std::uint32_t paneId,
                              const std::string& name, const std::string& text, std::uint32_t style = 0) {
  CDrawTechKLine* pane = cut.FindPane(paneId);
  ASSERT_NE(pane, nullptr) << name;
  auto expression = std::make_unique<formula::CExpression>();
  expression->SetName(name);
  expression->SetKindByte(1);
  expression->SetStyle(style);
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&source);
  ASSERT_EQ(expression->CompileFormula(text), 0) << text;
  formula::ExchangeDefaultDataSource(previous);
  auto kind = std::make_unique<CTechAnalysisObj>();
  ASSERT_TRUE(kind->SetFormulaFromExpression(expression.get())) << name;
  pane->SetMainKind(std::move(kind), &view);
  kept.push_back(std::move(expression));
}

// Daily bars from 2020-01-01 on, rising by 10 a day.
inline std::vector<marketdata::DayRecord> RisingBars(int count) {
  std::vector<marketdata::DayRecord> bars(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::int32_t price = 10000 + 10 * i;
    bars[static_cast<std::size_t>(i)] = {static_cast<std::uint32_t>(20200101 + i), price, price + 50, price - 50,
                                         price + 20, 100000, 1000, 0, 0, 0};
  }
  return bars;
}

// A daily page of three pane areas over an 800×600 view's drawing area, holding `count` rising bars.
inline std::unique_ptr<CCutTechAnalysis> MakePageInView(views::CZQBaseView& view, const foundation::CStockRecord& stock,
                                                         int count) {
  view.resize(800, 600);
  QRect area;
  view.GetDrawRect(area);
  auto cut = std::make_unique<CCutTechAnalysis>(area, &view, &stock, 3, 6, 0, 0, nullptr);
  cut->SetRectInView(area, nullptr);
  cut->TakeBars(*cut->MainData(), RisingBars(count));
  return cut;
}

// A formula library of plain published formulas and a configuration that looks them up.
class TechPageFixture : public testing::Test {
 protected:
  void SetUp() override {
    settings::FormulaLibraryHooks hooks;
    hooks.createNameMap = []() -> void* { return new PublishedFormulas; };
    hooks.destroyNameMap = [](void* map) { delete static_cast<PublishedFormulas*>(map); };
    hooks.lookupByKind = [](void* map, const std::string& name, std::uint8_t kind) -> void* {
      auto& formulas = *static_cast<PublishedFormulas*>(map);
      const auto found = formulas.find(std::to_string(kind) + name);
      return found == formulas.end() ? nullptr : found->second;
    };
    hooks.expressionOf = [](void* node) -> void* { return node; };
    hooks.nameOf = [](const void* expression) { return static_cast<const formula::CExpression*>(expression)->GetName(); };
    settings::InstallFormulaLibraryHooks(hooks);
    config_ = std::make_unique<settings::CSysConfig>();
    config_->LoadDefaults();
    scope_ = std::make_unique<settings::ScopedSysConfig>(config_.get());
    settings::BuildFormulaHostTable(*config_, {nullptr});
    for (const auto& [name, kind] : {std::pair{"VOL", 1}, std::pair{"MACD", 1}, std::pair{"KDJ", 1}, std::pair{"MA", 1},
                                     std::pair{"BOLL", 8}}) {
      Publish(name, static_cast<std::uint8_t>(kind), 0);
    }
  }
  void TearDown() override {
    // Requests the pages deferred name instruments of this test only.
    childframe::DiscardPendingBatches();
    scope_.reset();
    config_.reset();
    settings::InstallFormulaLibraryHooks({});
  }
  formula::CExpression* Publish(const std::string& name, std::uint8_t kind, std::uint32_t style) {
    auto expression = std::make_unique<formula::CExpression>();
    expression->SetName(name);
    expression->SetKindByte(kind);
    expression->SetStyle(style);
    (*static_cast<PublishedFormulas*>(config_->FormulaMap(0)))[std::to_string(kind) + name] = expression.get();
    expressions_.push_back(std::move(expression));
    return expressions_.back().get();
  }

  std::unique_ptr<settings::CSysConfig> config_;
  std::unique_ptr<settings::ScopedSysConfig> scope_;
  std::vector<std::unique_ptr<formula::CExpression>> expressions_;
  foundation::CStockRecord stock_ = PageStock(0x1101, "600000");
};

}  // namespace charts::techpage
