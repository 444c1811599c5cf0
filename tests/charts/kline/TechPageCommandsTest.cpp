// The K-line page's commands (main-chart kinds, axis kinds of the pane areas, shifting by a quarter
// screen, showing and hiding indicators, reciprocal rates, deleting panes, frequent indicators),
// formulas dropped on the page and instruments overlaid on it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "charts/figures/IndicatorPainterBase.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "platform/MessageBox.h"
#include "settings/CommonFormulas.h"
#include "platform/PopupMenu.h"
#include "views/CZQBaseView.h"
#include <QtWidgets/QMenu>
#include "tests/charts/kline/TechPageFixture.h"

namespace charts {
namespace {

using techpage::PageStock;

// A painter that only keeps its state word and scale kind.
class StatePainter : public CIndicatorPainterBase {
 public:
  using CIndicatorPainterBase::CIndicatorPainterBase;
};

std::string PaneNames(const CCutTechAnalysis& cut) { return techpage::AreaText(cut, false); }

using techpage::RisingBars;

class TechPageCommands : public techpage::TechPageFixture {
 protected:
  void SetUp() override {
    TechPageFixture::SetUp();
    InstallPainterMaker([](CZQMinuteFigure* figure) { return std::make_unique<StatePainter>(figure); });
    cut_ = std::make_unique<CCutTechAnalysis>(QRect(0, 0, 800, 600), nullptr, &stock_, 3, 6, 0, 0, nullptr);
    cut_->SetRectInView(QRect(0, 0, 800, 600), nullptr);
    cut_->TakeBars(*cut_->MainData(), RisingBars(400));
  }
  void TearDown() override {
    cut_.reset();
    InstallPainterMaker({});
    SetContextMenuPoint(QPoint());
    InstallCtrlState({});
    settings::DestroyCommonFormulaMap();
    TechPageFixture::TearDown();
  }
  CDrawTechKLine* Pane(const std::string& name) const {
    for (const auto& owned : cut_->Panes()) {
      auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
      if (pane != nullptr && pane->Name() == name) return pane;
    }
    return nullptr;
  }
  void PointAt(const std::string& name) { SetContextMenuPoint(Pane(name)->GetObjectRect().center()); }
  std::uint32_t StateOf(const std::string& name) const { return Pane(name)->Painter()->State(); }
  int ScaleOf(const std::string& name) const { return Pane(name)->Painter()->ScaleKind(); }

  std::unique_ptr<CCutTechAnalysis> cut_;
};

constexpr std::uint32_t kAbsolute = 0x2000000;

TEST_F(TechPageCommands, MainChartKindsAndAxisKinds) {
  ASSERT_EQ(PaneNames(*cut_), "KLINE,MA,净值;VOL;MACD");
  for (const auto& [command, kindId] : {std::pair{28725, 28725}, std::pair{28731, 28731}, std::pair{28726, 28726}, std::pair{28724, 28724}}) {
    EXPECT_EQ(cut_->OnCommand(command, nullptr), 1) << command;
    EXPECT_EQ(cut_->GetMainPane()->MainChart()->GetKindId(), kindId) << command;
  }
  // Every pane starts on the absolute axis.
  for (const char* name : {"KLINE", "MA", "VOL", "MACD"}) EXPECT_NE(StateOf(name) & kAbsolute, 0u) << name;
  struct Step {
    int command;
    const char* pointed;
    std::vector<std::pair<const char*, bool>> absolute;
    std::vector<std::pair<const char*, int>> scale;
  };
  const Step steps[] = {
      // "百分比坐标" on another area: only that area leaves the absolute axis.
      {28733, "VOL", {{"VOL", false}, {"KLINE", true}, {"MA", true}, {"MACD", true}}, {{"KLINE", 0}}},
      {28732, "VOL", {{"VOL", true}}, {{"KLINE", 0}}},
      {28746, "MACD", {{"KLINE", true}, {"MA", true}}, {{"KLINE", 5}, {"MA", 5}, {"VOL", 0}, {"MACD", 0}}},
      {28744, "VOL", {}, {{"KLINE", 4}, {"净值", 4}}},
      {28745, "VOL", {}, {{"KLINE", 8}}},
      {28747, "VOL", {}, {{"KLINE", 7}}},
      {28733, "KLINE", {{"KLINE", false}, {"MA", false}, {"VOL", true}}, {{"KLINE", 0}, {"MA", 0}}},
  };
  for (const Step& step : steps) {
    PointAt(step.pointed);
    EXPECT_EQ(cut_->OnCommand(step.command, nullptr), 0) << step.command;
    for (const auto& [name, absolute] : step.absolute) EXPECT_EQ((StateOf(name) & kAbsolute) != 0, absolute) << step.command << " " << name;
    for (const auto& [name, scale] : step.scale) EXPECT_EQ(ScaleOf(name), scale) << step.command << " " << name;
  }
  // "坐标翻转" flips the pointed area only, and back.
  PointAt("MACD");
  cut_->OnCommand(28736, nullptr);
  EXPECT_NE(StateOf("MACD") & 8u, 0u);
  EXPECT_EQ(StateOf("VOL") & 8u, 0u);
  cut_->OnCommand(28736, nullptr);
  EXPECT_EQ(StateOf("MACD") & 8u, 0u);
  // The frequent-indicator range starts at 28827: 28826 names none and changes nothing.
  EXPECT_EQ(cut_->OnCommand(28826, nullptr), 0);
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;VOL;MACD");
}

TEST_F(TechPageCommands, ShiftsByAQuarterScreen) {
  CDrawTechKLine* main = cut_->GetMainPane();
  const int first = main->GetStartIndex();
  const int quarter = main->GetVisibleCount() / 4;
  ASSERT_GT(quarter, 2);
  ASSERT_GE(first - quarter, 0);
  EXPECT_EQ(cut_->OnCommand(28742, nullptr), 1);
  for (const char* name : {"KLINE", "VOL", "MACD"}) EXPECT_EQ(Pane(name)->CursorIndex(), first - quarter) << name;
  // Back right: a quarter past the window's end, or the last bar.
  const int after = main->GetStartIndex() + main->GetVisibleCount() + main->GetVisibleCount() / 4;
  EXPECT_EQ(cut_->OnCommand(28743, nullptr), 1);
  EXPECT_EQ(main->CursorIndex(), std::min(after, 399));
}

TEST_F(TechPageCommands, IndicatorsOfTheFirstAreaShowAndHideTogether) {
  CDrawTechKLine* average = Pane("MA");
  ASSERT_EQ(average->MainChart()->Formula().Kind(), 1);
  EXPECT_EQ(cut_->OnCommand(28751, nullptr), 0);
  EXPECT_FALSE(average->IsVisible());
  EXPECT_TRUE(cut_->GetMainPane()->IsVisible());
  EXPECT_TRUE(Pane("VOL")->IsVisible());
  cut_->OnCommand(28751, nullptr);
  EXPECT_TRUE(average->IsVisible());
}

TEST_F(TechPageCommands, ReciprocalRatesTwiceRestoreThePrices) {
  const std::vector<marketdata::DayRecord> before(cut_->MainData()->Bars().begin(), cut_->MainData()->Bars().end());
  cut_->OnCommand(28734, nullptr);
  EXPECT_TRUE(cut_->IsReciprocal());
  EXPECT_NE(cut_->MainData()->Bars()[0].close, before[0].close);
  cut_->OnCommand(28734, nullptr);
  EXPECT_FALSE(cut_->IsReciprocal());
  EXPECT_EQ(std::vector<marketdata::DayRecord>(cut_->MainData()->Bars().begin(), cut_->MainData()->Bars().end()), before);
}

TEST_F(TechPageCommands, DeletingQueryingAndFrequentIndicators) {
  CTechAnalysisObj* asked = nullptr;
  Pane("VOL")->AddState(kStateActive);
  EXPECT_EQ(cut_->OnCommand(28707, &asked), 1);
  EXPECT_EQ(asked, Pane("VOL")->MainChart());
  EXPECT_EQ(cut_->OnCommand(28722, nullptr), 1);
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;MACD");

  // Frequent indicator 0 replaces the indicator of the current pane's area (the last area when the
  // current pane lies over the price pane).
  formula::CExpression* kdj = expressions_[2].get();
  ASSERT_EQ(kdj->GetName(), "KDJ");
  settings::GetCommonFormulaMap()->SetAtOrdered("1KDJ", kdj);
  EXPECT_EQ(cut_->OnCommand(28828, nullptr), 0);
  EXPECT_EQ(cut_->OnCommand(28827, nullptr), 0);
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;KDJ");
  EXPECT_EQ(Pane("KDJ")->MainChart()->GetExpression(), kdj);
}

// A formula kind that no pane takes is handed to the page as a formula chosen from a menu, which
// shows it in the current indicator area.
TEST_F(TechPageCommands, AFormulaKindWithNoPaneIsShownByThePage) {
  formula::CExpression* kdj = expressions_[2].get();
  auto kind = CTechAnalysisObj::CreateByName(nullptr, false);
  ASSERT_TRUE(kind->SetFormulaFromExpression(kdj));
  EXPECT_EQ(cut_->ApplyMainChartKind(std::move(kind), nullptr, nullptr), 1);
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;KDJ;MACD");
  EXPECT_EQ(Pane("KDJ")->MainChart()->GetExpression(), kdj);
  // A kind with no compiled formula asks too, but nothing is made for it.
  auto bare = CTechAnalysisObj::CreateByName(nullptr, false);
  bare->MutableFormula().name = "NOSUCH";
  EXPECT_EQ(cut_->ApplyMainChartKind(std::move(bare), nullptr, nullptr), 1);
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;KDJ;MACD");
}

TEST_F(TechPageCommands, DroppedFormulas) {
  formula::CExpression* volume = expressions_[0].get();
  DropItem item;
  item.kind = kDropFormulaNewPane;
  item.formula = volume;
  // Kind 20 always makes a pane of its own, even with an active pane to take it.
  Pane("MACD")->AddState(kStateActive);
  EXPECT_EQ(cut_->OnViewNotify(kDropActivePane, reinterpret_cast<std::intptr_t>(&item)), 0);
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;VOL;MACD;VOL");

  // A formula drawn over the price chart joins the price area; dropped again it goes away, except
  // for the codes that keep it.
  formula::CExpression* over = Publish("OVERMA", 1, 8);
  item.kind = kDropFormula;
  item.formula = over;
  cut_->OnViewNotify(kDropFromMenu, reinterpret_cast<std::intptr_t>(&item));
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值,OVERMA;VOL;MACD;VOL");
  cut_->OnViewNotify(kDropKeepShown, reinterpret_cast<std::intptr_t>(&item));
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值,OVERMA;VOL;MACD;VOL");
  cut_->OnViewNotify(kDropFromMenu, reinterpret_cast<std::intptr_t>(&item));
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;VOL;MACD;VOL");

  // With Ctrl held a formula always gets a new pane.
  InstallCtrlState([] { return true; });
  item.formula = expressions_[2].get();
  cut_->OnViewNotify(kDropActivePane, reinterpret_cast<std::intptr_t>(&item));
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;VOL;MACD;VOL;KDJ");

  // Items forwarded from another window, and kinds the page does not know, change nothing.
  const int window = 0;
  for (int kind : {kDropReplaceFormula, kDropOverlayFormula, kDropInstrument, kDropPane, 99}) {
    DropItem other;
    other.kind = kind;
    other.formula = volume;
    other.stock = &stock_;
    other.source = &window;
    EXPECT_EQ(cut_->OnViewNotify(static_cast<int>(kPaneVolume), reinterpret_cast<std::intptr_t>(&other)), 0) << kind;
    EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;VOL;MACD;VOL;KDJ") << kind;
  }
}

TEST_F(TechPageCommands, OverlaidInstrumentsUpToTheLimit) {
  cut_->OnCommand(28725, nullptr);
  const std::vector<foundation::CStockRecord> others = {PageStock(0x1101, "600001"), PageStock(0x1101, "600002"),
                                                        PageStock(0x1101, "600003"), PageStock(0x1101, "600004")};
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  const auto overlay = [&](const foundation::CStockRecord& stock) {
    OverlayRequest request;
    request.stock = &stock;
    request.target = static_cast<std::int32_t>(kPaneKLine);
    return cut_->AddOverlay(request);
  };
  ASSERT_EQ(overlay(others[0]), 0);
  // The first overlay put the close-line chart back to K-lines; the user kept the absolute axis.
  EXPECT_EQ(cut_->GetMainPane()->MainChart()->GetKindId(), 28724);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"是否切换到百分比坐标?"});
  EXPECT_EQ(overlay(others[0]), -1);
  EXPECT_EQ(overlay(stock_), -1);
  EXPECT_EQ(overlay(others[1]), 0);
  EXPECT_EQ(overlay(others[2]), 0);
  ASSERT_EQ(cut_->Series().size(), 4u);
  EXPECT_EQ(overlay(others[3]), -1);
  EXPECT_EQ(boxes.Texts().back(), "超出最大叠加支数，不能再叠加！");
  EXPECT_EQ(boxes.Requests().back().title, "叠加提示");
  EXPECT_EQ(cut_->Series().size(), 4u);
  EXPECT_TRUE(cut_->IsOverlaid(others[1]));
  EXPECT_TRUE(cut_->IsSeriesNumberUsed(3));

  // Removing overlay 1 frees its number for the next one.
  CDrawTechKLine* first = cut_->FindSeriesByCode(others[0].Code())->Figure();
  ASSERT_NE(first, nullptr);
  cut_->DeletePane(static_cast<std::int32_t>(first->GetId()), 0);
  EXPECT_FALSE(cut_->IsSeriesNumberUsed(1));
  ASSERT_EQ(overlay(others[3]), 0);
  EXPECT_EQ(cut_->FindSeriesByCode(others[3].Code())->SeriesNumber(), 1);
  // The percent question: Yes takes the price area off the absolute axis.
  boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
  cut_->DeletePane(static_cast<std::int32_t>(cut_->FindSeriesByCode(others[3].Code())->Figure()->GetId()), 0);
  ASSERT_EQ(overlay(others[3]), 0);
  EXPECT_EQ(cut_->GetMainPane()->Painter()->State() & kAbsolute, 0u);
}

// An index some hundred times the page's price laid over it: on the absolute axis both share one
// axis of shown prices; on the percent axis each lies in its own units over the same percentages
// from its first visible open, so neither is squeezed into a line.
TEST_F(TechPageCommands, AnOverlaidIndexSharesTheAxisInShownPricesOrPercentages) {
  const foundation::CStockRecord index = PageStock(0x1100, "399001");
  std::vector<marketdata::DayRecord> indexBars = RisingBars(400);
  for (marketdata::DayRecord& bar : indexBars) {
    for (std::int32_t* price : {&bar.open, &bar.high, &bar.low, &bar.close}) *price *= 300;
  }
  const auto overlaid = [&](platform::MessageBoxAnswer answer) {
    platform::MessageBoxRecorder boxes(answer);
    OverlayRequest request;
    request.stock = &index;
    request.target = static_cast<std::int32_t>(kPaneKLine);
    EXPECT_EQ(cut_->AddOverlay(request), 0);
    CKLineData* series = cut_->FindSeriesByCode(index.Code());
    cut_->TakeBars(*series, indexBars);
    cut_->RecalcLayout(QRect(0, 0, 800, 600), nullptr, 0);
    return series->Figure();
  };
  CDrawTechKLine* main = cut_->GetMainPane();
  CDrawTechKLine* over = overlaid(platform::MessageBoxAnswer::No);
  ASSERT_NE(over, nullptr);
  ASSERT_GT(main->PriceUnit(), 0);
  ASSERT_GT(over->PriceUnit(), 0);
  EXPECT_NEAR(main->RangeMax() / main->PriceUnit(), over->RangeMax() / over->PriceUnit(), 1e-6);
  EXPECT_GT(main->RangeMax(), 100 * main->GetFirstVisibleOpen());
  // The overlay's own answer holding fewer days is laid on the page's dates, its last day last.
  CKLineData* series = cut_->FindSeriesByCode(index.Code());
  const std::vector<marketdata::DayRecord> answered(indexBars.end() - 100, indexBars.end());
  ASSERT_NE(series->SetBars(answered), nullptr);
  series->SetCount(100);
  cut_->Recalculate(series, nullptr, false, nullptr);
  ASSERT_EQ(series->Count(), cut_->MainData()->Count());
  EXPECT_EQ(series->Bars().back().close, indexBars.back().close);
  EXPECT_EQ(series->Bars().front().close, 0);

  cut_->DeletePane(static_cast<std::int32_t>(over->GetId()), 0);
  over = overlaid(platform::MessageBoxAnswer::Yes);
  ASSERT_NE(over, nullptr);
  ASSERT_EQ(main->Painter()->State() & kAbsolute, 0u);
  const double mainOpen = main->GetFirstVisibleOpen();
  const double overOpen = over->GetFirstVisibleOpen();
  EXPECT_NEAR(main->RangeMax() / mainOpen, over->RangeMax() / overOpen, 1e-9);
  EXPECT_NEAR(main->RangeMin() / mainOpen, over->RangeMin() / overOpen, 1e-9);
  EXPECT_LT(main->RangeMax(), 2 * mainOpen);
  EXPECT_GT(main->RangeMax(), main->RangeMin());
}

TEST_F(TechPageCommands, AReferenceInstrumentLowersTheLimit) {
  const foundation::CStockRecord index = PageStock(0x1100, "000001");
  cut_->SetReferenceInstrument(index.Code());
  const std::vector<foundation::CStockRecord> others = {PageStock(0x1101, "600001"), PageStock(0x1101, "600002"),
                                                        PageStock(0x1101, "600003")};
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  for (std::size_t i = 0; i < others.size(); ++i) {
    OverlayRequest request;
    request.stock = &others[i];
    request.target = static_cast<std::int32_t>(kPaneKLine);
    EXPECT_EQ(cut_->AddOverlay(request), i < 2 ? 0 : -1) << i;
  }
  EXPECT_EQ(boxes.Texts().back(), "超出最大叠加支数，不能再叠加！");
  // The reference instrument itself is not counted and asks nothing.
  const std::size_t asked = boxes.Texts().size();
  OverlayRequest request;
  request.stock = &index;
  request.target = static_cast<std::int32_t>(kPaneKLine);
  EXPECT_EQ(cut_->AddOverlay(request), 0);
  EXPECT_EQ(boxes.Texts().size(), asked);
}


// A page inside a view: items forwarded by the view's own window are taken.
class TechPageInView : public techpage::TechPageFixture {
 protected:
  void SetUp() override {
    TechPageFixture::SetUp();
    cut_ = techpage::MakePageInView(view_, stock_, 120);
  }
  void TearDown() override {
    view_.ReleaseContents();
    cut_.reset();
    SetContextMenuPoint(QPoint());
    TechPageFixture::TearDown();
  }
  CDrawTechKLine* Named(const std::string& name) const {
    for (const auto& owned : cut_->Panes()) {
      auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
      if (pane != nullptr && pane->Name() == name) return pane;
    }
    return nullptr;
  }
  // The menu's point over a pane, as the screen gives it.
  void MenuOver(const std::string& name) {
    QPoint point = Named(name)->GetObjectRect().center();
    view_.LogicalToDevice(point);
    SetContextMenuPoint(view_.mapToGlobal(point));
  }

  views::CZQBaseView view_;
  std::unique_ptr<CCutTechAnalysis> cut_;
};

TEST_F(TechPageInView, ForwardedFormulasReplaceOrJoinAPane) {
  DropItem item;
  item.source = view_.ViewWindow();
  item.formula = expressions_[2].get();  // KDJ
  // In place of the volume pane's formula; the pane keeps its place and id.
  item.kind = kDropReplaceFormula;
  EXPECT_EQ(cut_->OnViewNotify(static_cast<int>(kPaneVolume), reinterpret_cast<std::intptr_t>(&item)), 0);
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;KDJ;MACD");
  EXPECT_EQ(cut_->FindPane(kPaneVolume)->MainChart()->GetExpression(), expressions_[2].get());
  // Drawn over the MACD pane, in its area.
  item.kind = kDropOverlayFormula;
  item.formula = expressions_[0].get();  // VOL
  cut_->OnViewNotify(static_cast<int>(kPaneFirstIndicator), reinterpret_cast<std::intptr_t>(&item));
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;KDJ;MACD,VOL");
  // "增加副图" duplicates the pane under the menu's point as a pane of its own.
  MenuOver("MACD");
  EXPECT_EQ(cut_->PaneAtContextPoint(), cut_->FindPane(kPaneFirstIndicator));
  EXPECT_EQ(cut_->OnCommand(28740, nullptr), 1);
  EXPECT_EQ(PaneNames(*cut_), "KLINE,MA,净值;KDJ;MACD,VOL;MACD");
}

TEST_F(TechPageInView, SignalStyleMarks) {
  formula::CExpression* lights = Publish("红绿灯", 1, 8);
  DropItem item;
  item.kind = kDropFormula;
  item.formula = lights;
  cut_->OnViewNotify(kDropFromMenu, reinterpret_cast<std::intptr_t>(&item));
  ASSERT_EQ(PaneNames(*cut_), "KLINE,MA,净值,红绿灯;VOL;MACD");
  QMenu menu;
  for (std::uint32_t command : {29253u, 29254u, 29256u}) platform::SetCommandId(menu.addAction("x"), command);
  EXPECT_EQ(cut_->OnCommand(29249, &menu), 0);
  EXPECT_TRUE(platform::FindCommandAction(menu, 29253)->isChecked());
  EXPECT_FALSE(platform::FindCommandAction(menu, 29254)->isChecked());
  EXPECT_EQ(cut_->OnCommand(29250, nullptr), 0);
}

}  // namespace
}  // namespace charts
