#pragma once
// A K-line page offscreen as a user has it, for the benchmarks: the market tables of the sample store
// loaded, a page of 600000 with generated day bars in four pane areas (the price bars with their
// moving averages, VOL, MACD and KDJ), zoomed out until every bar is shown.

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/charts/ChartEnvironment.h"
#include "bench/formula/FormulaEnvironment.h"
#include "bench/marketdata/SampleFolder.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/SeriesSupport.h"

namespace benchsupport {

// The zoom-out command of the page and the most steps it takes to show every bar.
constexpr int kZoomOutCommand = 30043;
constexpr int kMostZoomSteps = 20;
inline const QRect kPage(0, 0, 1280, 800);

inline std::vector<marketdata::DayRecord> DayBars(int count) {
  std::vector<marketdata::DayRecord> bars(static_cast<std::size_t>(count));
  std::uint32_t seed = 46;
  std::int32_t close = 10000;
  int year = 2000, month = 1, day = 1;
  for (marketdata::DayRecord& bar : bars) {
    seed = seed * 1103515245u + 12345u;
    bar.date = static_cast<std::uint32_t>(year * 10000 + month * 100 + day);
    if (++day > 28) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
    bar.open = close;
    close = std::max(1000, close + static_cast<std::int32_t>((seed >> 16) % 201) - 100);
    bar.close = close;
    bar.high = std::max(bar.open, bar.close) + static_cast<std::int32_t>((seed >> 8) % 50);
    bar.low = std::min(bar.open, bar.close) - static_cast<std::int32_t>((seed >> 4) % 50);
    bar.volume = 100000 + (seed >> 12) % 90000;
    bar.amount = static_cast<std::int32_t>(bar.volume / 10);
  }
  return bars;
}

// A page with its four areas and their formulas, laid out over the page rectangle.
struct TechPage {
  foundation::CStockRecord stock;
  std::unique_ptr<charts::CCutTechAnalysis> cut;
  std::vector<std::unique_ptr<formula::CExpression>> formulas;
  std::vector<marketdata::DayRecord> bars;

  // `showAll`: zoomed out until every bar is shown (the program ends when the page cannot show them).
  explicit TechPage(int count, bool showAll = true) : bars(DayBars(count)) {
    benchsupport::EnsureChartEnvironment();
    benchsupport::EnsureFormulaEnvironment();
    static const std::unique_ptr<QTemporaryDir> folder = benchsupport::UseSampleFolder(false, true);
    static const std::vector<foundation::StockCode> codes = benchsupport::LoadSampleCodes();
    const foundation::StockCode code(0x1101, "600000");
    const foundation::CStockRecord* listed = marketdata::FindStock(&code, false);
    if (listed != nullptr) {
      stock = *listed;
    } else {
      stock.SetCode(code);
      stock.SetName("样本");
    }
    cut = std::make_unique<charts::CCutTechAnalysis>(kPage, nullptr, &stock, 3, 6, 0, 0, nullptr);
    cut->AddPane({"KDJ", cut->MainData(), 0, true, true, false, nullptr});
    cut->TakeBars(*cut->MainData(), bars);
    Give(charts::kPaneVolume, "VOL", "VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,5);MAVOL2:MA(VOLUME,10);", 0);
    Give(charts::kPaneFirstIndicator, "MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;", 0);
    Give(IdOf("KDJ"), "KDJ",
         "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;", 0);
    Give(IdOf("MA"), "MA", "MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);MA20:MA(CLOSE,20);", charts::kFormulaOverMain);
    cut->TakeBars(*cut->MainData(), bars);
    cut->SetRectInView(kPage, nullptr);
    // Zoomed out until every bar is shown.
    if (!showAll) return;
    for (int step = 0; step < kMostZoomSteps && cut->GetMainPane()->GetVisibleCount() < count; ++step) {
      cut->OnCommand(kZoomOutCommand, nullptr);
    }
    if (cut->GetMainPane()->GetVisibleCount() < count) {
      std::fprintf(stderr, "the page shows %d of %d bars\n", cut->GetMainPane()->GetVisibleCount(), count);
      std::exit(1);
    }
  }
  std::uint32_t IdOf(const std::string& name) const {
    for (const auto& pane : cut->Panes()) {
      if (pane->Name() == name) return pane->GetId();
    }
    return 0;
  }
  void Give(std::uint32_t id, const std::string& name, const std::string& text, std::uint32_t style) {
    charts::CDrawTechKLine* pane = cut->FindPane(id);
    if (pane == nullptr) return;
    auto expression = std::make_unique<formula::CExpression>();
    expression->SetName(name);
    expression->SetKindByte(1);
    expression->SetStyle(style);
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&cut->DataSource());
    expression->CompileFormula(text);
    formula::ExchangeDefaultDataSource(previous);
    auto kind = std::make_unique<charts::CTechAnalysisObj>();
    if (!kind->SetFormulaFromExpression(expression.get())) return;
    pane->SetMainKind(std::move(kind), nullptr);
    formulas.push_back(std::move(expression));
  }
  void Paint(QImage& image) {
    image.fill(Qt::black);
    QPainter painter(&image);
    // As the view draws its objects: each shown pane, then the cut's axis over them.
    for (const auto& pane : cut->Panes()) {
      if (pane->IsVisible()) pane->Draw(painter, kPage);
    }
    cut->Draw(painter, kPage);
  }
};

}  // namespace benchsupport
