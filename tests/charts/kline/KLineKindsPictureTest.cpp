// The real K-line page on the sample store, painted offscreen after every main-chart kind and
// every scale kind chosen by its command: the price pane's pixels differ from the candle picture
// where the kind or scale says they should, and every point of the moving average drawn over the
// bars lies within one pixel of its value's place on the price scale, before and after each change.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/kline/TechBars.h"
#include "charts/kline/TechPageCommands.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/PainterOwner.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/HostAllocator.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "tests/charts/kline/TechPageFixture.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/controls/DrawnTexts.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

using marketdata::DayRecord;

constexpr int kCmdCandles = 28724;
constexpr int kCmdAbsoluteAxis = 28732;
constexpr int kCmdPercentAxis = 28733;
const QRect kPage(0, 0, 1000, 700);

class KLineKindsPicture : public techpage::TechPageFixture {
 protected:
  void SetUp() override {
    techpage::TechPageFixture::SetUp();
    formula::SetPublishedMaps({&names_, nullptr, storeformula::FilledRegistry()});
    storeformula::OpenSampleStore();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<foundation::CStockRecord*> shares;
    ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 0);
    share_ = shares[0];
    platform::ByteWriter request;
    request.WriteZeros(20);
    foundation::WriteStockCode(request, share_->Code());
    const std::vector<DayRecord>* days = marketdata::CLocalDataProvider::ReadAllDayBars(request.Bytes());
    ASSERT_NE(days, nullptr);
    ASSERT_GE(days->size(), 200u);
    bars_.assign(days->begin(), days->end());

    view_.resize(kPage.width(), kPage.height());
    QRect area;
    view_.GetDrawRect(area);
    page_ = area;
    cut_ = std::make_unique<CCutTechAnalysis>(area, &view_, share_, 3, 6, 0, 0, nullptr);
    cut_->SetRectInView(area, nullptr);
    cut_->TakeBars(*cut_->MainData(), bars_);
    average_ = nullptr;
    for (const auto& pane : cut_->Panes()) {
      if (pane->Name() == "MA") average_ = dynamic_cast<CDrawTechKLine*>(pane.get());
    }
    ASSERT_NE(average_, nullptr) << techpage::AreaText(*cut_, false);
    techpage::GiveFormulaToPane(*cut_, view_, cut_->DataSource(), kept_, average_->GetId(), "MA",
                                "MA1:MA(CLOSE,5),COLORFF00FF;", kFormulaOverMain);
    ASSERT_FALSE(HasFatalFailure());
    cut_->TakeBars(*cut_->MainData(), bars_);
    cut_->SetRectInView(area, nullptr);
  }
  void TearDown() override {
    cut_.reset();
    kept_.clear();
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
    techpage::TechPageFixture::TearDown();
  }

  QImage Paint() {
    QImage image(page_.right() + 1, page_.bottom() + 1, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const auto& pane : cut_->Panes()) {
      if (pane->IsVisible()) pane->Draw(painter, page_);
    }
    cut_->Draw(painter, page_);
    return image;
  }

  // The pixels of the price pane's plot that differ between two pictures.
  int DifferingPixels(const QImage& a, const QImage& b) const {
    const QRect plot = cut_->GetMainPane()->GetPainterRect();
    int differing = 0;
    for (int y = plot.top() + 1; y < plot.bottom(); ++y) {
      for (int x = plot.left() + 1; x < plot.right(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
  }

  // The y of a value on the price scale, worked out here from the pane's range and scale kind.
  int ExpectedY(double price) const {
    const CDrawTechKLine* main = cut_->GetMainPane();
    const QRect plot = main->GetPainterRect();
    const int bottom = plot.top() + plot.height();
    const double min = main->RangeMin();
    const double max = main->RangeMax();
    const int kind = main->Painter()->ScaleKind();
    double share = (price - min) / (max - min);
    if ((kind == 4 || kind == 5) && min > 0) share = (std::log(price) - std::log(min)) / (std::log(max) - std::log(min));
    const int y = bottom - static_cast<int>(plot.height() * share);
    return std::clamp(y, plot.top() + 1, bottom - 1);
  }

  // Every point of the average whose bar is shown lies on the picture within a pixel of its place.
  void ExpectAverageOnThePriceScale(const QImage& image, const std::string& what) {
    const CDrawTechKLine* main = cut_->GetMainPane();
    ASSERT_NE(average_->MainChart(), nullptr) << what;
    const formula::FormulaLine* line = average_->MainChart()->GetLine(0);
    ASSERT_NE(line, nullptr) << what;
    const QRgb colour = ColourOf(line->Colour().colour).rgb();
    const double unit = main->PriceUnit();
    int checked = 0;
    int missed = 0;
    for (int i = main->GetStartIndex(); i < main->GetEndIndex() && i < line->GetCount(); ++i) {
      const formula::FormulaValue& value = line->GetValues()[i];
      const int x = main->GetBarX(i);
      if (!value.IsValid() || x < 0) continue;
      const int y = ExpectedY(value.GetValue() * unit);
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) found = (image.pixel(x, y + dy) | 0xFF000000) == (colour | 0xFF000000);
      ++checked;
      if (!found) {
        ++missed;
        ADD_FAILURE() << what << ": bar " << i << " value " << value.GetValue() << " expected at (" << x << ", " << y << ")";
        if (missed > 5) return;
      }
    }
    EXPECT_GT(checked, 50) << what;
  }

  formula::ScopedHostAllocator allocator_;
  formula::CFormulaNameMap names_;
  views::CZQBaseView view_;
  QRect page_;
  foundation::CStockRecord* share_ = nullptr;
  std::vector<DayRecord> bars_;
  std::unique_ptr<CCutTechAnalysis> cut_;
  CDrawTechKLine* average_ = nullptr;
  std::vector<std::unique_ptr<formula::CExpression>> kept_;
};

// The key that hides and shows the indicators over the price bars leaves the net value hidden over
// a share: shown again, the page titled a "净值" item of a share that has none.
TEST_F(KLineKindsPicture, ShowingTheIndicatorsAgainLeavesTheNetValueOfAShareHidden) {
  CDrawTechKLine* net = cut_->FindPane(kPaneNetValue);
  ASSERT_NE(net, nullptr);
  techpage::GiveFormulaToPane(*cut_, view_, cut_->DataSource(), kept_, kPaneNetValue, "净值", "NV:CLOSE;", kFormulaOverMain);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(net->IsVisible());
  ASSERT_TRUE(average_->IsVisible());
  cut_->OnCommand(kCmdToggleIndicators, nullptr);
  EXPECT_FALSE(average_->IsVisible());
  EXPECT_FALSE(net->IsVisible());
  cut_->OnCommand(kCmdToggleIndicators, nullptr);
  EXPECT_TRUE(average_->IsVisible());
  EXPECT_FALSE(net->IsVisible());
}

TEST_F(KLineKindsPicture, EveryMainChartKindDrawsItsOwnShapeAndTheAverageKeepsToThePriceScale) {
  const QImage candles = Paint();
  ExpectAverageOnThePriceScale(candles, "candles");
  struct Kind {
    int command;
    const char* name;
  };
  const Kind kinds[] = {{28725, "close"}, {28726, "ohlc"}, {28727, "tower"}, {28728, "equivolume"}, {28731, "xo"}};
  for (const Kind& kind : kinds) {
    cut_->OnCommand(kind.command, nullptr);
    const CTechAnalysisObj* chart = cut_->GetMainPane()->MainChart();
    ASSERT_NE(chart, nullptr) << kind.name;
    EXPECT_EQ(chart->GetKindId(), kind.command) << kind.name;
    const QImage picture = Paint();
    EXPECT_GT(DifferingPixels(candles, picture), 200) << kind.name;
    ExpectAverageOnThePriceScale(picture, kind.name);
  }
  // Back to candles: the same picture as before.
  cut_->OnCommand(kCmdCandles, nullptr);
  const QImage again = Paint();
  EXPECT_EQ(DifferingPixels(candles, again), 0);
  ExpectAverageOnThePriceScale(again, "candles again");
}

TEST_F(KLineKindsPicture, EveryScaleKindMovesTheBarsTheAverageAndTheLabelsTogether) {
  const QImage linear = Paint();
  struct Scale {
    int command;
    int kind;  // the painter's scale kind; -1 for the percent axis
    const char* name;
  };
  const Scale scales[] = {{28744, 4, "ratio"}, {28746, 5, "log"}, {28747, 7, "golden"}, {28745, 8, "quarters"},
                          {kCmdPercentAxis, -1, "percent"}};
  for (const Scale& scale : scales) {
    cut_->OnCommand(kCmdAbsoluteAxis, nullptr);
    cut_->OnCommand(scale.command, nullptr);
    const CDrawTechKLine* main = cut_->GetMainPane();
    if (scale.kind >= 0) {
      EXPECT_EQ(main->Painter()->ScaleKind(), scale.kind) << scale.name;
      // The formula over the bars maps through the same scale kind.
      EXPECT_EQ(average_->Painter()->ScaleKind(), scale.kind) << scale.name;
    }
    const QImage picture = Paint();
    // The whole pane, scale band included, shows the change.
    const QRect pane = main->GetObjectRect();
    int differing = 0;
    for (int y = pane.top(); y <= pane.bottom(); ++y) {
      for (int x = pane.left(); x <= pane.right(); ++x) differing += linear.pixel(x, y) != picture.pixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(differing, 20) << scale.name;
    ExpectAverageOnThePriceScale(picture, scale.name);
  }
  // On a logarithmic scale the bars themselves move: their pixels differ from the straight scale's.
  cut_->OnCommand(kCmdAbsoluteAxis, nullptr);
  cut_->OnCommand(28746, nullptr);
  const QImage log = Paint();
  EXPECT_GT(DifferingPixels(linear, log), 200);
}

// The percentage scale chosen from the page menu labels changes from the first visible open; the
// bars, the average over them and the labels keep one mapping of values to pixels, before and
// after a kind, scale or window change. The fault: the page menu's 百分比坐标 changed the area a
// pane's own menu had last been opened over (or none), never the area under the page menu.
TEST_F(KLineKindsPicture, ThePercentageScaleOfThePageMenuKeepsTheAverageOnTheBarsMapping) {
  CDrawTechKLine* main = cut_->GetMainPane();
  const CDrawTechKLine* lower = nullptr;
  for (const auto& pane : cut_->Panes()) {
    const auto* figure = dynamic_cast<const CDrawTechKLine*>(pane.get());
    if (figure != nullptr && figure->IsVisible() && figure->GetObjectRect().top() > main->GetObjectRect().bottom()) lower = figure;
  }
  ASSERT_NE(lower, nullptr);
  const QImage plain = Paint();
  // A pane's own menu was opened over the lower area before; the page menu now opens over the
  // price area (by the mouse) and again with the menu key, off every area.
  SetContextMenuPoint(view_.mapToGlobal(lower->GetObjectRect().center()));
  for (const QPoint at : {main->GetPainterRect().center(), QPoint(-50, -50)}) {
    cut_->OnCommand(kCmdAbsoluteAxis, nullptr);
    cut_->GetPageMenuId(at, &view_);
    cut_->OnCommand(kCmdPercentAxis, nullptr);
    EXPECT_EQ(main->Painter()->State() & 0x2000000u, 0u) << at.x();
    EXPECT_EQ(average_->Painter()->State() & 0x2000000u, 0u) << at.x();
    EXPECT_NE(lower->Painter()->State() & 0x2000000u, 0u) << at.x();
  }
  const QImage percent = Paint();
  ExpectAverageOnThePriceScale(percent, "percent");
  // The labels say percentages now: the pane's pixels change beside the plot.
  const QRect pane = main->GetObjectRect();
  int differing = 0;
  for (int y = pane.top(); y <= pane.bottom(); ++y) {
    for (int x = pane.left(); x <= pane.right(); ++x) differing += plain.pixel(x, y) != percent.pixel(x, y) ? 1 : 0;
  }
  EXPECT_GT(differing, 20);
  // A main-chart kind, a logarithmic or golden-section scale and a window moved to the oldest bars
  // keep it.
  const struct {
    int command;
    const char* name;
  } changes[] = {{28725, "percent close"}, {kCmdCandles, "percent candles"}, {28746, "percent log"},
                 {kCmdPercentAxis, "percent again"}, {28747, "percent golden"}, {kCmdPercentAxis, "percent last"}};
  for (const auto& change : changes) {
    cut_->OnCommand(change.command, nullptr);
    ExpectAverageOnThePriceScale(Paint(), change.name);
  }
  main->Scroll(&view_, 0, 17);
  ExpectAverageOnThePriceScale(Paint(), "percent oldest bars");
  SetContextMenuPoint(QPoint());
}

// The fault: an indicator put into another area (typed, or dropped onto it) kept the decimals of
// the indicator it replaced: VOL in the MACD area read "VOLUME:272370.00". Each title line shows
// its values as its own indicator asks: volumes whole, MACD in the price's decimals.
TEST_F(KLineKindsPicture, AnIndicatorPutIntoAnotherAreaTitlesItsValuesInItsOwnDecimals) {
  const std::pair<const char*, const char*> formulas[] = {
      {"VOL", "VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,5);"},
      {"MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;"},
  };
  std::vector<CDrawTechKLine*> areas;
  for (const auto& [name, text] : formulas) {
    CDrawTechKLine* area = nullptr;
    for (const auto& pane : cut_->Panes()) {
      if (pane->Name() == name) area = dynamic_cast<CDrawTechKLine*>(pane.get());
    }
    ASSERT_NE(area, nullptr) << name;
    techpage::GiveFormulaToPane(*cut_, view_, cut_->DataSource(), kept_, area->GetId(), name, text);
    ASSERT_FALSE(HasFatalFailure());
    areas.push_back(area);
  }
  // Each indicator goes into the other's area.
  for (std::size_t i = 0; i < areas.size(); ++i) {
    auto expression = std::make_unique<formula::CExpression>();
    expression->SetName(formulas[i].first);
    expression->SetKindByte(1);
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&cut_->DataSource());
    ASSERT_EQ(expression->CompileFormula(formulas[i].second), 0);
    formula::ExchangeDefaultDataSource(previous);
    // Dropped onto the area (as from the formula manager, without Ctrl): it takes the area's place.
    DropItem item;
    item.kind = kDropReplaceFormula;
    item.formula = expression.get();
    item.source = view_.ViewWindow();
    cut_->OnViewNotify(static_cast<int>(areas[1 - i]->GetId()), reinterpret_cast<std::intptr_t>(&item));
    ASSERT_EQ(areas[1 - i]->Name(), formulas[i].first);
    kept_.push_back(std::move(expression));
  }
  cut_->TakeBars(*cut_->MainData(), bars_);
  cut_->SetRectInView(page_, &view_);
  drawntexts::TextDevice device(page_.size());
  {
    QPainter painter(&device);
    for (const auto& pane : cut_->Panes()) {
      if (pane->IsVisible()) pane->Draw(painter, page_);
    }
  }
  // The text drawn after a line's label in an area's title band.
  const auto valueAfter = [&](const CDrawTechKLine& area, const std::string& label) {
    const std::vector<drawntexts::DrawnText>& texts = device.Texts();
    for (std::size_t k = 0; k + 1 < texts.size(); ++k) {
      const double y = texts[k].at.y();
      if (texts[k].text == label && y >= area.GetObjectRect().top() && y < area.GetPainterRect().top()) return texts[k + 1].text;
    }
    return std::string("none");
  };
  const auto decimalsOf = [](const std::string& text) {
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  };
  const CDrawTechKLine& volume = *areas[1];
  const CDrawTechKLine& macd = *areas[0];
  EXPECT_EQ(volume.Name(), "VOL");
  EXPECT_EQ(macd.Name(), "MACD");
  for (const char* label : {"VOLUME:", "MAVOL1:"}) {
    const std::string text = valueAfter(volume, label);
    EXPECT_NE(text, "none") << label;
    EXPECT_EQ(decimalsOf(text), 0) << label << text;
  }
  const int decimals = cut_->GetMainPane()->PriceDecimals();
  for (const char* label : {"DIF:", "DEA:", "MACD:"}) {
    const std::string text = valueAfter(macd, label);
    EXPECT_NE(text, "none") << label;
    EXPECT_GE(decimalsOf(text), decimals) << label << text;
  }
}

// The fault: during a replay the title line read the last bar of the store while the chart showed
// only the bars replayed so far. It reads the last replayed bar, on every area.
TEST_F(KLineKindsPicture, DuringAReplayTheTitleLineReadsTheLastReplayedBar) {
  std::vector<CDrawTechKLine*> figures;
  for (const auto& pane : cut_->Panes()) {
    if (auto* figure = dynamic_cast<CDrawTechKLine*>(pane.get())) figures.push_back(figure);
  }
  const CDrawTechKLine* main = cut_->GetMainPane();
  const int windowEnd = main->GetEndIndex();
  for (CDrawTechKLine* figure : figures) figure->BeginReplay();
  // Every figure replays the same range, the page's window when the replay began (the figures
  // begun after the first took the window it had moved to, and ended it at the oldest bars).
  for (const CDrawTechKLine* figure : figures) EXPECT_EQ(figure->GetReplayEnd(), windowEnd) << figure->Name();
  const auto texts = [&] {
    drawntexts::TextDevice device(page_.size());
    QPainter painter(&device);
    for (CDrawTechKLine* figure : figures) {
      if (!figure->IsVisible()) continue;
      if (figure->IsReplaying()) figure->DrawReplay(painter, page_);
      else figure->Draw(painter, page_);
    }
    painter.end();
    std::vector<std::string> out;
    for (const drawntexts::DrawnText& drawn : device.Texts()) out.push_back(drawn.text);
    return out;
  };
  const auto shows = [](const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
  };
  const std::string lastDate = BarDateText(main->FigureBars().back().date);
  // Before the first step nothing is replayed: no bar's date.
  EXPECT_FALSE(shows(texts(), lastDate));
  for (int step : {30, 7, -12}) {
    for (CDrawTechKLine* figure : figures) figure->StepReplay(step);
    const int bar = main->GetReplayPos() - 1;
    ASSERT_GE(bar, 0);
    const std::vector<std::string> shown = texts();
    EXPECT_TRUE(shows(shown, BarDateText(main->FigureBars()[static_cast<std::size_t>(bar)].date))) << bar;
    EXPECT_FALSE(shows(shown, lastDate)) << bar;
    const double close = static_cast<double>(main->FigureBars()[static_cast<std::size_t>(bar)].close) / main->PriceUnit();
    EXPECT_TRUE(shows(shown, CIndicatorPainter::FormatValue(main->PriceDecimals(), close))) << bar << " close " << close;
    // The average's value at the same bar.
    const formula::FormulaLine* line = average_->MainChart()->GetLine(0);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->GetValues()[bar].IsValid()) << bar;
    EXPECT_TRUE(shows(shown, CIndicatorPainter::TitleValueText(line->GetValues()[bar].GetValue(), -1, main->PriceDecimals())))
        << bar;
  }
  for (CDrawTechKLine* figure : figures) figure->EndReplay();
  // The window is back where it was, and so is the title.
  for (const CDrawTechKLine* figure : figures) EXPECT_EQ(figure->GetEndIndex(), windowEnd) << figure->Name();
  EXPECT_TRUE(shows(texts(), lastDate));
}

// The fault: the price pane's value axis stayed at 0 .. 0, so a line study drawn there was stored
// with values of 0 and never placed. Its anchors now take the prices the bars are drawn in.
TEST_F(KLineKindsPicture, ALineStudyOnThePricePaneTakesThePricesOfTheBars) {
  CDrawTechKLine* main = cut_->GetMainPane();
  EXPECT_DOUBLE_EQ(main->AxisTop(), main->RangeMax());
  EXPECT_DOUBLE_EQ(main->AxisBottom(), main->RangeMin());
  const QRect plot = main->GetPainterRect();
  const QRect drawn(plot.left() + 100, plot.top() + 40, 200, 120);
  const StudyAnchors anchors = main->RectToAnchors(drawn);
  EXPECT_GT(anchors.firstValue, main->RangeMin());
  EXPECT_LT(anchors.firstValue, main->RangeMax());
  EXPECT_GT(anchors.firstValue, anchors.secondValue);
  // The upper anchor lies where the bars' own mapping puts its price.
  EXPECT_NEAR(main->ValueToY(anchors.firstValue), drawn.top(), 1);
  const std::optional<QRect> placed = main->AnchorsToRect(anchors);
  ASSERT_TRUE(placed.has_value());
  EXPECT_NEAR(placed->top(), drawn.top(), 1);
  EXPECT_NEAR(placed->bottom(), drawn.bottom(), 1);
}

// The fault: a trading system shown over the price bars marked nothing. Its signal lines now
// reach the price bars of the area, which write 买 and 卖 at the bars of its signals, and its own
// lines are not drawn as curves.
TEST_F(KLineKindsPicture, ATradingSystemOverThePriceBarsMarksItsSignals) {
  const QImage plain = Paint();
  auto system = std::make_unique<formula::CExpression>();
  system->SetName("MASYS");
  system->SetKindByte(4);
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&cut_->DataSource());
  ASSERT_EQ(system->CompileFormula("ENTERLONG:CROSS(MA(CLOSE,3),MA(CLOSE,8));EXITLONG:CROSS(MA(CLOSE,8),MA(CLOSE,3));"), 0);
  formula::ExchangeDefaultDataSource(previous);
  auto kind = std::make_unique<CTechAnalysisObj>();
  ASSERT_TRUE(kind->SetFormulaFromExpression(system.get()));
  average_->SetMainKind(std::move(kind), &view_);
  kept_.push_back(std::move(system));
  cut_->TakeBars(*cut_->MainData(), bars_);
  ASSERT_NE(average_->MainChart(), nullptr);
  EXPECT_TRUE(average_->MainChart()->TestKindFlags(4));
  const std::vector<SignalSource> sources = cut_->GetMainPane()->SignalSources();
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_NE(sources.front().flags & 4, 0u);
  int signals = 0;
  for (const SignalLine& line : sources.front().lines) {
    for (double value : line.values) signals += value != 0 && CIndicatorPainter::IsValid(value) ? 1 : 0;
  }
  ASSERT_GT(signals, 2);
  const QImage marked = Paint();
  EXPECT_GT(DifferingPixels(plain, marked), 50);
}

// The fault: the cursor's labels of the instrument shown before stayed on the page after a change
// of instrument. They go with it.
TEST_F(KLineKindsPicture, AnInstrumentChangeTakesTheCursorLabelsAway) {
  settings::GetSysConfig()->SetFlags(kCrossCursorOn, 0);
  CDrawTechKLine* main = cut_->GetMainPane();
  const int bar = main->GetEndIndex() - 5;
  cut_->SetCursorBar(bar, main->GetPainterRect().center().y(), &view_);
  cut_->MoveCrossCursor(bar, main->GetPainterRect().center().y(), &view_);
  EXPECT_FALSE(cut_->TimeLabelText().empty());
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 1);
  ASSERT_EQ(cut_->ChangeStock(shares[1]), 1);
  EXPECT_TRUE(cut_->TimeLabelText().empty());
  settings::GetSysConfig()->ClearFlags(kCrossCursorOn, 0);
}

// Fault pinned: a pane laid out again lost the title line above its plot, and the MACD sticks and
// the moving averages ran through the title texts. Every area keeps its title line clear.
TEST_F(KLineKindsPicture, EveryAreaKeepsItsTitleLineClearOfBarsAndLines) {
  cut_->SetRectInView(QRect(page_.topLeft(), page_.size() - QSize(0, 40)), &view_);
  cut_->SetRectInView(page_, &view_);
  const QImage image = Paint();
  int areas = 0;
  for (const auto& pane : cut_->Panes()) {
    const auto* figure = dynamic_cast<const CDrawTechKLine*>(pane.get());
    if (figure == nullptr || !figure->IsVisible() || figure->MainChart() == nullptr ||
        figure->HasStyle(0x40000)) {
      continue;
    }
    ++areas;
    const QRect whole = figure->GetObjectRect();
    const QRect plot = figure->GetPainterRect();
    ASSERT_GE(plot.top() - whole.top(), 14) << figure->Name();
    // Right of the title texts (those of the formulas laid over the area follow the area's own)
    // and left of the pane buttons the band holds nothing drawn.
    int titleEnd = plot.left();
    for (const auto& other : cut_->Panes()) {
      const auto* over = dynamic_cast<const CDrawTechKLine*>(other.get());
      if (over != nullptr && over->IsVisible() && over->GetObjectRect().top() == whole.top()) {
        titleEnd = std::max(titleEnd, over->CursorBoxRight());
      }
    }
    const int from = titleEnd + 4;
    const int to = plot.left() + plot.width() - 60;
    int ink = 0;
    for (int y = whole.top() + 2; y < plot.top() - 1; ++y) {
      for (int x = from; x < to; ++x) ink += (image.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    }
    EXPECT_EQ(ink, 0) << figure->Name() << " band " << whole.top() << ".." << plot.top() << " x " << from << ".." << to;
    // The values still map into the plot below the band.
    EXPECT_GE(figure->ValueToY(figure->RangeMax()), plot.top()) << figure->Name();
  }
  EXPECT_GE(areas, 2);
}

// Fault pinned: an indicator area kept the price pane's tall rows, so an area lower than two of
// them showed no label on its scale. Every area labels its scale with values inside its range.
TEST_F(KLineKindsPicture, EveryAreaLabelsItsScaleWithValuesOfItsRange) {
  // The indicator areas of the page get formulas of their names.
  const std::pair<const char*, const char*> formulas[] = {
      {"VOL", "VOLUME:VOL;MAVOL1:MA(VOL,5);"},
      {"MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);"},
  };
  for (const auto& [name, text] : formulas) {
    std::uint32_t id = 0;
    for (const auto& pane : cut_->Panes()) {
      if (pane->Name() == name) id = pane->GetId();
    }
    ASSERT_NE(id, 0u) << name << ": " << techpage::AreaText(*cut_, false);
    techpage::GiveFormulaToPane(*cut_, view_, cut_->DataSource(), kept_, id, name, text);
    ASSERT_FALSE(HasFatalFailure());
  }
  cut_->TakeBars(*cut_->MainData(), bars_);
  cut_->SetRectInView(page_, &view_);
  drawntexts::TextDevice device(page_.size());
  {
    QPainter painter(&device);
    for (const auto& pane : cut_->Panes()) {
      if (pane->IsVisible()) pane->Draw(painter, page_);
    }
  }
  int areas = 0;
  for (const auto& pane : cut_->Panes()) {
    const auto* figure = dynamic_cast<const CDrawTechKLine*>(pane.get());
    if (figure == nullptr || !figure->IsVisible() || figure->MainChart() == nullptr || figure->HasStyle(0x40000)) {
      continue;
    }
    ++areas;
    const QRect plot = figure->GetPainterRect();
    const bool priced = figure->MainChart()->IsPriceChart();
    const double unit = priced && figure->PriceUnit() > 0 ? figure->PriceUnit() : 1.0;
    const double low = std::min(figure->RangeMin(), figure->RangeMax()) / unit;
    const double high = std::max(figure->RangeMin(), figure->RangeMax()) / unit;
    const double slack = (high - low) / 10;
    int labels = 0;
    for (const drawntexts::DrawnText& drawn : device.Texts()) {
      if (drawn.at.x() >= plot.left() || drawn.at.y() <= plot.top() || drawn.at.y() > plot.bottom() + 8) continue;
      char* end = nullptr;
      const double value = std::strtod(drawn.text.c_str(), &end);
      if (drawn.text.empty() || end == nullptr || *end != 0) continue;
      ++labels;
      EXPECT_GE(value, low - slack) << figure->Name() << " " << drawn.text;
      EXPECT_LE(value, high + slack) << figure->Name() << " " << drawn.text;
    }
    EXPECT_GE(labels, 2) << figure->Name() << " " << plot.height() << " pixels high, rows " << figure->RowCount();
  }
  EXPECT_GE(areas, 3);
}

}  // namespace
}  // namespace charts
