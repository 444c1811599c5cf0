// The K-line page's cut: its panes by market class and count, the height shares of its areas, the
// pane list of an analysis unit, pane sets from definitions, deleting, moving and dragging panes,
// one area shown alone, and a page of local day bars shown in a view.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineCutMakers.h"
#include "charts/kline/TechAnalysisKinds.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesSupport.h"
#include "formula/compiler/HostAllocator.h"
#include "marketdata/CBarCompressor.h"
#include "marketdata/StockLookup.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "settings/CSysConfig.h"
#include "tests/charts/kline/TechPageFixture.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/controls/Pictures.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

constexpr std::uint32_t kMouseMove = 512;
constexpr std::uint32_t kMouseRelease = 514;

foundation::CStockRecord Record(foundation::MarketType type, const char* code) {
  foundation::CStockRecord record;
  record.SetCode(foundation::StockCode(type, code));
  record.SetName("样本");
  return record;
}

// The areas top to bottom: the names of each area's panes joined by ",", areas by ";".
std::string Areas(const CCutTechAnalysis& cut) { return techpage::AreaText(cut, false); }

std::uint32_t IdOf(const CCutTechAnalysis& cut, const std::string& name) {
  for (const auto& pane : cut.Panes()) {
    if (pane->Name() == name) return pane->GetId();
  }
  return 0;
}

TEST(TechCut, PanesByMarketClassCountAndPageMode) {
  struct Case {
    foundation::MarketType type;
    int paneCount;
    std::uint8_t pageMode;
    int period;
    std::string areas;
    int periodTaken;
  };
  const Case cases[] = {
      {0x1101, 3, 0, 6, "KLINE,MA,净值;VOL;MACD", 6},
      {0x8001, 3, 0, 6, "KLINE,MA,净值;MACD;KDJ", 6},
      {0x4001, 3, 0, 6, "KLINE,MA,净值;VOL;OPI", 6},
      {0x1101, 2, 0, 7, "KLINE,MA,净值;VOL", 7},
      {0x8001, 2, 0, 9, "KLINE,MA,净值", 9},
      {0x1101, 1, 0, 1, "KLINE,MA,净值", 1},
      // Counts and periods outside their ranges take 3 panes and the daily period.
      {0x1101, 0, 0, 0, "KLINE,MA,净值;VOL;MACD", 6},
      {0x1101, 5, 0, 12, "KLINE,MA,净值;VOL;MACD", 6},
      {0x1101, 3, 1, 6, "KLINE", 6},
  };
  for (const Case& c : cases) {
    const foundation::CStockRecord stock = Record(c.type, "000001");
    CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock, c.paneCount, c.period, 0, c.pageMode, nullptr);
    const std::string what = std::to_string(c.type) + "/" + std::to_string(c.paneCount);
    EXPECT_EQ(Areas(cut), c.areas) << what;
    EXPECT_EQ(cut.PeriodType(), c.periodTaken) << what;
    EXPECT_EQ(cut.PaneCount(), static_cast<int>(cut.Panes().size())) << what;
    ASSERT_NE(cut.GetMainPane(), nullptr) << what;
    EXPECT_EQ(cut.GetMainPane()->GetId(), kPaneKLine) << what;
    EXPECT_EQ(cut.MainData()->Figure(), cut.GetMainPane()) << what;
    if (const CDrawTechKLine* net = cut.FindPane(kPaneNetValue)) EXPECT_FALSE(net->IsVisible()) << what;
    if (c.areas.find("VOL") != std::string::npos) EXPECT_NE(cut.FindPane(kPaneVolume), nullptr) << what;
    if (c.type == 0x1101 && c.paneCount == 3 && c.pageMode == 0) {
      ASSERT_NE(cut.FindPane(kPaneFirstIndicator), nullptr);
      EXPECT_EQ(cut.FindPane(kPaneFirstIndicator)->Name(), "MACD");
    }
    // The panes drawn over the price pane are marked as overlaid; each area's first is not.
    for (const auto& group : cut.PaneAreas()) {
      const std::vector<std::uint32_t>& ids = group->MemberIds();
      for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(cut.FindPane(ids[i])->HasStyle(kOverlayPaneStyle), i > 0) << what;
    }
  }
}

TEST(TechCut, AreaSharesFromDefaultsProfileAndHeights) {
  struct Case {
    int areas;
    std::vector<float> shares;
  };
  const Case defaults[] = {{1, {2.0f / 3}}, {2, {2.0f / 4, 1.0f / 4}}, {3, {3.0f / 5, 1.0f / 5, 1.0f / 5}}};
  for (const Case& c : defaults) {
    const std::array<float, kPaneRatioCount> shares = DefaultPaneRatios(c.areas);
    for (std::size_t i = 0; i < c.shares.size(); ++i) EXPECT_FLOAT_EQ(shares[i], c.shares[i]) << c.areas;
  }
  std::array<float, kPaneRatioCount> shares{};
  ASSERT_TRUE(ParsePaneRatios("3,0.6,0.2,0.2", 3, shares));
  EXPECT_EQ((std::vector<float>{shares[0], shares[1], shares[2], shares[3]}), (std::vector<float>{0.6f, 0.2f, 0.2f, 0.0f}));
  for (const char* other : {"3,0.6,0.2,0.2", "", "x,1", "5,0.5"}) {
    std::array<float, kPaneRatioCount> kept{};
    kept[0] = 9.0f;
    EXPECT_FALSE(ParsePaneRatios(other, 4, kept)) << other;
    EXPECT_EQ(kept[0], 9.0f) << other;
  }

  // Laid out, the areas take their default heights (a unit of 500 / 9: six units, then one and a
  // quarter); the shares come back from the heights.
  const foundation::CStockRecord stock = Record(0x1101, "600000");
  CCutTechAnalysis cut(QRect(0, 0, 800, 500), nullptr, &stock, 3, 6, 0, 0, nullptr);
  cut.SetRectInView(QRect(0, 0, 800, 500), nullptr);
  ASSERT_EQ(cut.PaneAreas().size(), 3u);
  EXPECT_EQ(cut.PaneAreas()[0]->GetObjectRect().height(), 330);
  EXPECT_EQ(cut.PaneAreas()[2]->GetObjectRect().bottom(), 499);
  EXPECT_EQ(cut.GetSecondPane()->Name(), "MACD");
  ASSERT_GE(cut.Dividers().size(), 2u);
  EXPECT_TRUE(cut.Dividers()[0]->IsLinkedPane(kPaneKLine, true));
  EXPECT_TRUE(cut.Dividers()[0]->IsLinkedPane(kPaneVolume, false));
  cut.ResetPaneRatios(true);
  EXPECT_FLOAT_EQ(cut.PaneRatios()[0], 0.66f);
  EXPECT_FLOAT_EQ(cut.PaneRatios()[1], 0.136f);
}

TEST(TechCut, UnitPaneListIsReadOnlyWithinItsArea) {
  const std::vector<PaneDefinition> defs = {{"KLINE", {"MA", "净值"}}, {"VOL", {}}, {"MACD:2", {}}};
  TechUnitRecord record;
  ASSERT_TRUE(WriteUnitPaneList(defs, record));
  std::vector<PaneDefinition> read;
  ASSERT_TRUE(ReadUnitPaneList(record, read));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].overlays, (std::vector<std::string>{"MA", "净值"}));
  EXPECT_EQ(read[2].name, "MACD:2");

  // Counts that run past the area, or make no sense, give nothing.
  struct Damage {
    const char* what;
    std::int32_t count;
    std::int32_t firstRun;
  };
  const Damage damages[] = {{"more runs than written", 4, 3}, {"negative count", -1, 3}, {"run past the area", 1, 60},
                            {"empty run", 1, 0}, {"huge run", 1, 0x7FFFFFFF}};
  for (const Damage& d : damages) {
    TechUnitRecord damaged = record;
    damaged.paneCount = d.count;
    for (int b = 0; b < 4; ++b) damaged.paneList[static_cast<std::size_t>(b)] = static_cast<std::byte>((d.firstRun >> (8 * b)) & 0xFF);
    std::vector<PaneDefinition> out{{"stale", {}}};
    EXPECT_FALSE(ReadUnitPaneList(damaged, out)) << d.what;
    EXPECT_TRUE(out.empty()) << d.what;
  }
  // One run of 56 names fills the area; one more name does not fit and nothing is written.
  std::vector<PaneDefinition> many{PaneDefinition{"KLINE", std::vector<std::string>(55, "MA")}};
  EXPECT_TRUE(WriteUnitPaneList(many, record));
  ASSERT_TRUE(ReadUnitPaneList(record, read));
  EXPECT_EQ(read[0].overlays.size(), 55u);
  many[0].overlays.push_back("KDJ");
  EXPECT_FALSE(WriteUnitPaneList(many, record));
  EXPECT_EQ(record.paneCount, 0);
}

TEST(TechCut, PaneSetsFromDefinitions) {
  struct Case {
    std::vector<PaneDefinition> defs;
    std::string areas;
    std::string second;
    std::size_t dividers;
  };
  const Case cases[] = {
      {{}, "KLINE,MA,净值", "净值", 3},
      {{{"MACD:2", {}}}, "KLINE,MA,净值;MACD", "MACD", 3},
      {{{"KLINE", {"KLINE", "MA"}}}, "KLINE,MA", "MA", 2},
      {{{"KLINE", {"MA"}}, {"VOL", {}}, {"MACD", {"KDJ"}}}, "KLINE,MA;VOL;MACD,KDJ", "KDJ", 3},
  };
  const foundation::CStockRecord stock = Record(0x1101, "600000");
  for (const Case& c : cases) {
    CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock, 3, 6, 0, 0, nullptr);
    std::vector<PaneDefinition> defs = c.defs;
    ASSERT_EQ(cut.BuildPaneSet(true, &defs), 1) << c.areas;
    EXPECT_EQ(Areas(cut), c.areas);
    EXPECT_EQ(cut.GetSecondPane()->Name(), c.second) << c.areas;
    EXPECT_EQ(cut.GetMainPane()->GetId(), kPaneKLine) << c.areas;
    // The last definition of several brings no divider of its own.
    EXPECT_EQ(cut.Dividers().size(), c.dividers) << c.areas;
  }
  CCutTechAnalysis cut(QRect(0, 0, 800, 600), nullptr, &stock, 3, 6, 0, 0, nullptr);
  EXPECT_EQ(cut.BuildPaneSet(true, nullptr), 0);
  // A name no main-chart kind answers to changes nothing; a kind's name replaces the main kind.
  const CTechAnalysisObj* before = cut.GetMainPane()->MainChart();
  cut.SetMainChartKind("NOSUCHKIND", nullptr);
  EXPECT_EQ(cut.GetMainPane()->MainChart(), before);
  cut.SetMainChartKind("BAR", nullptr);
  ASSERT_NE(cut.GetMainPane()->MainChart(), before);
  EXPECT_EQ(cut.GetMainPane()->MainChart()->GetKindId(), 28726);
}

// A cut that records the notices it sends itself.
class NoticedCut : public CCutTechAnalysis {
 public:
  using CCutTechAnalysis::CCutTechAnalysis;
  int OnViewNotify(int code, std::intptr_t data) override {
    const auto* item = reinterpret_cast<const DropItem*>(data);
    const auto* notice = item != nullptr && item->kind == kDropFormula ? static_cast<const FormulaPaneNotice*>(item) : nullptr;
    if (code == kNoticeMakeFormulaPane && notice != nullptr && notice->record != nullptr) {
      notices.push_back(std::to_string(notice->kind) + ":" + notice->record->name);
    }
    return 0;
  }
  std::vector<std::string> notices;
};

// A new price kind keeps the replaced kind's parameter block; a formula kind with no pane to take
// it asks for a pane of its own.
TEST(TechCut, MainChartKindsCarryTheirParametersOrAskForAPane) {
  const foundation::CStockRecord stock = Record(0x1101, "600000");
  NoticedCut cut(QRect(0, 0, 800, 600), nullptr, &stock, 3, 6, 0, 0, nullptr);
  ChartFormulaRecord& old = cut.GetMainPane()->MainChart()->MutableFormula();
  old.title = "K线";
  old.parameterText = "(5,10)";
  old.paneFlags = 0x0203;
  cut.SetMainChartKind("BAR", nullptr);
  const ChartFormulaRecord& now = cut.GetMainPane()->MainChart()->Formula();
  EXPECT_EQ(now.title, "K线");
  EXPECT_EQ(now.parameterText, "(5,10)");
  EXPECT_EQ(now.paneFlags, 0x0203);
  EXPECT_TRUE(cut.notices.empty());

  auto formula = CTechAnalysisObj::CreateByName(nullptr, false);
  formula->MutableFormula().name = "KDJ";
  const CTechAnalysisObj* mainKind = cut.GetMainPane()->MainChart();
  EXPECT_EQ(cut.ApplyMainChartKind(std::move(formula), nullptr, nullptr), 1);
  EXPECT_EQ(cut.notices, std::vector<std::string>{"14:KDJ"});
  EXPECT_EQ(cut.GetMainPane()->MainChart(), mainKind);
  EXPECT_EQ(cut.ApplyMainChartKind(nullptr, nullptr, nullptr), 0);
}

class TechCutAreas : public testing::Test {
 protected:
  void SetUp() override {
    view.resize(800, 600);
    view.GetDrawRect(area);
    cut = std::make_unique<CCutTechAnalysis>(area, &view, &stock, 3, 6, 0, 0, nullptr);
    cut->SetRectInView(area, nullptr);
  }
  QPoint Inside(const std::string& name, int fromTop) const {
    const QRect rect = cut->FindPane(IdOf(*cut, name))->GetObjectRect();
    return QPoint(rect.center().x(), fromTop >= 0 ? rect.top() + fromTop : rect.bottom() + fromTop);
  }
  std::int32_t Id(const std::string& name) const { return static_cast<std::int32_t>(IdOf(*cut, name)); }

  foundation::CStockRecord stock = Record(0x1101, "600000");
  views::CZQBaseView view;
  QRect area;
  std::unique_ptr<CCutTechAnalysis> cut;
};

TEST_F(TechCutAreas, DeletingAPaneTakesItsOwnDividerAndAsksFirst) {
  EXPECT_EQ(cut->DeletePane(kPaneKLine, 0), 0);
  EXPECT_EQ(cut->DeletePane(-1, 0), 0);
  EXPECT_EQ(cut->DeletePane(0x7FFFFFF0, 0), 0);
  const std::vector<CDrawHorzSplitter*> before = cut->Dividers();
  {
    platform::MessageBoxRecorder no(platform::MessageBoxAnswer::No);
    EXPECT_EQ(cut->DeletePane(kPaneVolume, kDeleteAsk), 0);
    EXPECT_EQ(no.Texts(), std::vector<std::string>{"您真的确定删除？"});
  }
  EXPECT_EQ(Areas(*cut), "KLINE,MA,净值;VOL;MACD");
  platform::MessageBoxRecorder yes(platform::MessageBoxAnswer::Yes);
  EXPECT_EQ(cut->DeletePane(kPaneVolume, kDeleteAsk), 2);
  EXPECT_EQ(Areas(*cut), "KLINE,MA,净值;MACD");
  // The price pane's divider stays; the volume pane's went with it.
  ASSERT_EQ(cut->Dividers().size(), before.size() - 1);
  EXPECT_EQ(cut->Dividers()[0], before[0]);
  EXPECT_EQ(std::count(cut->Dividers().begin(), cut->Dividers().end(), before[1]), 0);
  EXPECT_EQ(cut->PaneCount(), static_cast<int>(cut->Panes().size()));
  EXPECT_EQ(cut->GetSecondPane()->Name(), "MACD");
}

TEST_F(TechCutAreas, DropTargetsAndMoves) {
  struct Target {
    const char* dragged;
    const char* over;
    int fromTop;
    std::int32_t expected;  // 0: the id of the pane named in `expectedName`
    const char* expectedName;
    bool insert;
  };
  const Target targets[] = {
      {"VOL", "KLINE", 5, kDropTop, "", true},
      {"VOL", "KLINE", 100, 0, "KLINE", false},
      {"VOL", "VOL", 5, 0, "VOL", false},
      {"VOL", "MACD", 5, 0, "VOL", true},
      {"MA", "MACD", 5, 0, "VOL", true},
      {"VOL", "MACD", -5, kDropBottom, "", false},
  };
  for (const Target& t : targets) {
    bool insert = !t.insert;
    const QPoint point = Inside(t.over, t.fromTop);
    const std::int32_t expected = t.expected != 0 ? t.expected : Id(t.expectedName);
    EXPECT_EQ(cut->FindDropTarget(point.x(), point.y(), Id(t.dragged), insert), expected) << t.dragged << " over " << t.over;
    EXPECT_EQ(insert, t.insert) << t.dragged << " over " << t.over;
  }
  bool insert = false;
  EXPECT_EQ(cut->FindDropTarget(area.right() + 50, area.center().y(), Id("VOL"), insert), kDropNone);
  EXPECT_EQ(cut->FindDropTarget(10, 10, 0, insert), kDropNone);

  struct Move {
    const char* source;
    const char* target;
    bool insert;
    std::string areas;
  };
  const Move moves[] = {
      // A pane of a larger area becomes an area of its own before the target's.
      {"MA", "VOL", true, "KLINE,净值;MA;VOL;MACD"},
      // Overlaid on another area, whose old area goes away.
      {"VOL", "MACD", false, "KLINE,MA,净值;MACD,VOL"},
      // The only pane of an area onto another single-pane area exchanges the two.
      {"VOL", "MACD", true, "KLINE,MA,净值;MACD;VOL"},
  };
  for (const Move& m : moves) {
    SetUp();
    EXPECT_EQ(cut->MovePane(Id(m.source), Id(m.target), m.insert), 1) << m.areas;
    EXPECT_EQ(Areas(*cut), m.areas);
    // Dividers always cover the boundaries between areas.
    EXPECT_GE(cut->Dividers().size() + 1, cut->PaneAreas().size()) << m.areas;
  }
  EXPECT_EQ(cut->MovePane(Id("VOL"), Id("VOL"), false), 0);
  EXPECT_EQ(cut->MovePane(-1, Id("VOL"), false), 0);
}

TEST_F(TechCutAreas, DragsEndInAMoveOrChangeNothing) {
  const std::string start = Areas(*cut);
  struct Drag {
    const char* what;
    std::function<void()> end;
    std::string areas;
  };
  const QPoint press = Inside("VOL", 40);
  const QPoint onMacd = Inside("MACD", 40);
  const Drag drags[] = {
      {"released outside the view", [&] { cut->MoveHandleTo(kWholeHandle, QPoint(area.right() + 40, press.y()), &view, kMouseRelease); }, start},
      {"Esc", [&] { EXPECT_EQ(cut->OnKeyDown(27, 0, &view), 1); }, start},
      {"right button", [&] { EXPECT_EQ(cut->OnRButtonDown(0, onMacd.x(), onMacd.y(), &view), 1); }, start},
      {"released over another area", [&] { cut->MoveHandleTo(kWholeHandle, onMacd, &view, kMouseRelease); }, "KLINE,MA,净值;MACD,VOL"},
  };
  for (const Drag& d : drags) {
    SetUp();
    ASSERT_TRUE(cut->BeginPaneDrag(Id("VOL"), &view, press.x(), press.y())) << d.what;
    EXPECT_EQ(cut->HitTest(onMacd, &view, false, 0), kWholeHandle) << d.what;
    cut->MoveHandleTo(kWholeHandle, onMacd, &view, kMouseMove);
    cut->MoveHandleTo(kWholeHandle, QPoint(area.right() + 40, press.y()), &view, kMouseMove);
    EXPECT_EQ(cut->GetHandleCursor(kWholeHandle), Qt::ForbiddenCursor) << d.what;
    d.end();
    EXPECT_FALSE(cut->IsDraggingPane()) << d.what;
    EXPECT_EQ(Areas(*cut), d.areas) << d.what;
    EXPECT_NE(cut->FindPane(kPaneVolume), nullptr) << d.what;
  }
  // A press and release without movement changes nothing.
  ASSERT_TRUE(cut->BeginPaneDrag(Id("MACD"), &view, onMacd.x(), onMacd.y()));
  EXPECT_EQ(cut->EndPaneDrag(onMacd.x(), onMacd.y(), false), 0);
}

TEST_F(TechCutAreas, OneAreaAloneAndBack) {
  const std::string start = Areas(*cut);
  cut->ToggleGroupView(cut->FindPane(kPaneVolume));
  EXPECT_EQ(Areas(*cut), "KLINE,MA,净值;VOL");
  EXPECT_TRUE(cut->HasRememberedLayout());
  cut->ToggleGroupView(cut->FindPane(IdOf(*cut, "VOL")));
  EXPECT_EQ(Areas(*cut), start);
  EXPECT_FALSE(cut->HasRememberedLayout());
  // The price pane alone.
  cut->ToggleGroupView(cut->GetMainPane());
  EXPECT_EQ(Areas(*cut), "KLINE,MA,净值");
  cut->ToggleGroupView(cut->GetMainPane());
  EXPECT_EQ(Areas(*cut), start);
}

// A daily page of a sample instrument: the local day bars reach every pane of the page's own
// series, and the page is drawn in a view.
TEST(TechCutBars, ADailyPageShowsTheLocalDayBars) {
  storeformula::OpenSampleStore();
  ASSERT_FALSE(HasFatalFailure());
  formula::ScopedHostAllocator allocator;
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 0);

  InstallKLineCutMakers();
  views::CZQBaseView view;
  view.resize(900, 600);
  view.show();
  ASSERT_TRUE(view.ShowMainCut(views::MainCut::kKLine, shares[0], 0));
  auto* cut = dynamic_cast<CCutTechAnalysis*>(view.GetMainObject());
  ASSERT_NE(cut, nullptr);
  QRect rect;
  view.GetDrawRect(rect);
  cut->SetRectInView(rect, &view);
  ASSERT_GT(cut->MainData()->Count(), 200);
  EXPECT_EQ(cut->GetMainPane()->GetTotalCount(), cut->MainData()->Count());
  EXPECT_EQ(cut->FindPane(kPaneVolume)->GetTotalCount(), cut->MainData()->Count());
  EXPECT_GT(cut->GetMainPane()->RangeMax(), cut->GetMainPane()->RangeMin());
  const QImage picture = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  testpictures::Keep(picture, "kline-daily-page");
  // The price pane is drawn in more than the background's colour.
  std::set<QRgb> colours;
  QRect price = cut->GetMainPane()->GetPainterRect();
  view.LogicalToDeviceRect(price);
  price = price.intersected(picture.rect());
  for (int y = price.top(); y <= price.bottom(); y += 3) {
    for (int x = price.left(); x <= price.right(); x += 3) colours.insert(picture.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 2u);
  view.ReleaseContents();
  RemoveKLineCutMakers();
  storeformula::CloseSampleStore();
}


// A daily page of the first local share shown in an offscreen view.
class TechCutDailyPage : public testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    ASSERT_FALSE(HasFatalFailure());
    config_.LoadDefaults();
    std::vector<foundation::CStockRecord*> shares;
    ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 0);
    InstallKLineCutMakers();
    view_.resize(900, 600);
    view_.show();
    ASSERT_TRUE(view_.ShowMainCut(views::MainCut::kKLine, shares[0], 0));
    cut_ = dynamic_cast<CCutTechAnalysis*>(view_.GetMainObject());
    ASSERT_NE(cut_, nullptr);
    QRect rect;
    view_.GetDrawRect(rect);
    cut_->SetRectInView(rect, &view_);
    ASSERT_GT(cut_->MainData()->Count(), 200);
    stock_ = shares[0];
    // The page's formulas, compiled here as the formula library would publish them.
    bars_.assign(cut_->MainData()->Bars().begin(), cut_->MainData()->Bars().end());
    storeformula::PrepareDayBars(source_, *stock_, bars_);
    GiveFormula(kPaneVolume, "VOL", "VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,5);MAVOL2:MA(VOLUME,10);");
    GiveFormula(kPaneFirstIndicator, "MACD",
                "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;");
    GiveFormula(IdOf(*cut_, "MA"), "MA", "MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);MA20:MA(CLOSE,20);",
                kFormulaOverMain);
    ASSERT_FALSE(HasFatalFailure());
    cut_->TakeBars(*cut_->MainData(), std::vector<marketdata::DayRecord>(bars_));
  }
  void TearDown() override {
    view_.ReleaseContents();
    RemoveKLineCutMakers();
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
  }
  void GiveFormula(std::uint32_t paneId, const std::string& name, const std::string& text, std::uint32_t style = 0) {
    techpage::GiveFormulaToPane(*cut_, view_, source_, expressions_, paneId, name, text, style);
  }
  std::vector<CDrawTechKLine*> ShownPanes() const {
    std::vector<CDrawTechKLine*> panes;
    for (const auto& owned : cut_->Panes()) {
      auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
      if (pane != nullptr && pane->IsVisible() && pane->MainChart() != nullptr && pane->GetTotalCount() > 0) panes.push_back(pane);
    }
    return panes;
  }
  QImage Grab() { return view_.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The colours of a rectangle of the view (logical units) in the picture.
  std::set<QRgb> ColoursIn(const QImage& picture, QRect rect) {
    view_.LogicalToDeviceRect(rect);
    rect = rect.intersected(picture.rect());
    std::set<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) colours.insert(picture.pixel(x, y));
    }
    return colours;
  }

  formula::ScopedHostAllocator allocator_;
  formula::CFormulaNameMap formulas_;
  bool published_ = [this] {
    formula::SetPublishedMaps({&formulas_, nullptr, storeformula::FilledRegistry()});
    return true;
  }();
  formula::CZQDataSource source_;
  std::vector<marketdata::DayRecord> bars_;
  const foundation::CStockRecord* stock_ = nullptr;
  std::vector<std::unique_ptr<formula::CExpression>> expressions_;
  settings::CSysConfig config_;
  settings::ScopedSysConfig scope_{&config_};
  views::CZQBaseView view_;
  CCutTechAnalysis* cut_ = nullptr;
};

TEST_F(TechCutDailyPage, EveryPaneShowsThePriceWindowWithItsOwnRange) {
  CDrawTechKLine* main = cut_->GetMainPane();
  CDrawTechKLine* volume = cut_->FindPane(kPaneVolume);
  ASSERT_NE(volume, nullptr);
  ASSERT_NE(cut_->FindPane(kPaneFirstIndicator), nullptr);
  const int count = main->GetTotalCount();
  // The page as it opens, panned from the price pane, and panned from the volume pane.
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"opened", [] {}},
      {"price pane panned", [&] { main->Scroll(nullptr, count / 3, kScrollWindow); }},
      {"volume pane panned", [&] { volume->SetStartIndex(nullptr, count / 5, true); }},
  };
  for (const auto& [what, move] : moves) {
    SCOPED_TRACE(what);
    move();
    const int first = main->FirstVisible();
    const int end = std::min(count, first + main->VisibleCount());
    EXPECT_GT(main->VisibleCount(), 20);
    for (CDrawTechKLine* pane : ShownPanes()) {
      SCOPED_TRACE(pane->Name());
      EXPECT_EQ(pane->FirstVisible(), first);
      EXPECT_EQ(pane->VisibleCount(), main->VisibleCount());
      EXPECT_GT(pane->RangeMax(), pane->RangeMin());
      if (pane->MainChart()->IsPriceChart() || pane->IsGroupFollower()) continue;
      // An indicator pane's range is taken over the visible bars: it holds every value shown
      // and is reached by them.
      double most = -1e300;
      double least = 1e300;
      for (int i = 0; i < pane->MainChart()->LineCount(); ++i) {
        const formula::FormulaLine* line = pane->MainChart()->GetLine(i);
        if (line == nullptr || line->GetValues() == nullptr) continue;
        for (int bar = first; bar < end && bar < line->GetCount(); ++bar) {
          if (!line->GetValues()[bar].IsValid()) continue;
          most = std::max(most, line->GetValues()[bar].GetValue());
          least = std::min(least, line->GetValues()[bar].GetValue());
        }
      }
      ASSERT_LT(least, most);
      EXPECT_NEAR(pane->RangeMax(), most, 1e-6 * std::max(1.0, std::abs(most)));
      EXPECT_NEAR(pane->RangeMin(), least, 1e-6 * std::max(1.0, std::abs(least)));
    }
  }
}


// The first page of a share showed its prices with three decimals (the configured limit) until
// the next instrument: the page as it opens has the instrument's decimals in every price pane.
// The room after the last bar ("K线右边边界宽度" in pixels, in whole bars) stands through every
// layout that leaves the window's number of bars as it was, and through an answer that brings the
// bars the page holds already: the page looks the same whether the answer came before or after
// such a layout (a printout of the page drew the window one bar apart from the screen's).
TEST_F(TechCutDailyPage, TheRoomAfterTheLastBarStaysThroughLayoutsThatKeepTheNumberOfBars) {
  CDrawTechKLine* main = cut_->GetMainPane();
  const int count = main->GetTotalCount();
  const int visible = main->VisibleCount();
  ASSERT_GT(main->GetBarWidth(), 0.0f);
  const int margin = config_.GetOptionInt(CCutTechAnalysis::kOptionRightMargin);
  const int room = std::min(static_cast<int>(static_cast<float>(margin) / main->GetBarWidth()), visible - 1);
  ASSERT_GT(room, 0) << margin << " pixels over bars " << main->GetBarWidth() << " wide";
  QRect rect;
  view_.GetDrawRect(rect);
  const auto answer = [&] { cut_->MergeBars(cut_->MainData(), bars_, &view_, false); };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"the page's bars answered", answer},
      {"laid out again at its size", [&] { cut_->SetRectInView(rect, &view_); }},
      {"the same bars answered again", answer},
      {"laid out again after the answer", [&] { cut_->RecalcLayout(rect, &view_, 0); }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    EXPECT_EQ(main->VisibleCount(), visible);
    for (CDrawTechKLine* pane : ShownPanes()) EXPECT_EQ(pane->FirstVisible(), count - visible + room) << pane->Name();
  }
  // A window the user moved back through the history stays where it is through such layouts.
  main->Scroll(nullptr, count / 2, kScrollWindow);
  const int moved = main->FirstVisible();
  ASSERT_LT(moved + visible, count);
  for (const auto& [what, step] : {steps[1], steps[3]}) {
    SCOPED_TRACE(std::string("moved back, ") + what);
    step();
    for (CDrawTechKLine* pane : ShownPanes()) EXPECT_EQ(pane->FirstVisible(), moved) << pane->Name();
  }
}

TEST_F(TechCutDailyPage, ThePageAsItOpensShowsTheInstrumentsDecimals) {
  const foundation::StockCode code = stock_->Code();
  const int decimals = marketdata::GetCodeDecimals(&code);
  ASSERT_EQ(decimals, 2);
  for (const auto& owned : cut_->Panes()) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || pane->Name().find("VOL") != std::string::npos) continue;
    SCOPED_TRACE(pane->Name());
    EXPECT_EQ(pane->PriceDecimals(), decimals);
    EXPECT_EQ(pane->PriceUnit(), marketdata::GetPriceUnitOfCode(&code));
  }
}

TEST_F(TechCutDailyPage, MovingAveragesAreThoseOfThePagesBarsAndLieOverThem) {
  CDrawTechKLine* main = cut_->GetMainPane();
  CDrawTechKLine* average = cut_->FindPane(IdOf(*cut_, "MA"));
  ASSERT_NE(average, nullptr);
  const std::span<const marketdata::DayRecord> bars = cut_->MainData()->Bars();
  const foundation::StockCode code = stock_->Code();
  const double unit = marketdata::GetPriceUnitOfCode(&code);
  const int n = static_cast<int>(bars.size());
  // Each average at the last bar and at the first visible bar is the mean of the closes before it.
  const struct {
    int line;
    int days;
  } cases[] = {{0, 5}, {1, 10}, {2, 20}};
  for (const auto& c : cases) {
    const formula::FormulaLine* line = average->MainChart()->GetLine(c.line);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetCount(), n);
    for (int bar : {n - 1, main->FirstVisible() + c.days}) {
      double sum = 0;
      for (int k = bar - c.days + 1; k <= bar; ++k) sum += bars[static_cast<std::size_t>(k)].close;
      EXPECT_NEAR(line->GetValues()[bar].GetValue(), sum / c.days / unit, 1e-6) << c.days << " at " << bar;
    }
  }
  // The averages take the price pane's scale, so they run through its bars.
  EXPECT_NEAR(average->RangeMax(), main->RangeMax() / unit, 1.0 / unit + 1e-9);
  EXPECT_NEAR(average->RangeMin(), main->RangeMin() / unit, 1.0 / unit + 1e-9);
  const formula::FormulaLine* five = average->MainChart()->GetLine(0);
  const int last = std::min(n, main->FirstVisible() + main->VisibleCount()) - 1;
  const int closeY = main->ValueToY(bars[static_cast<std::size_t>(last)].close);
  EXPECT_LE(std::abs(average->ValueToY(five->GetValues()[last].GetValue()) - closeY),
            main->GetPainterRect().height() / 4);
}

TEST_F(TechCutDailyPage, TitlesFollowOneAnotherEveryPaneHasItsScaleAndTheLowestTheTimeAxis) {
  const QImage picture = Grab();
  testpictures::Keep(picture, "kline-daily-page-formulas");
  const std::set<QRgb> background = ColoursIn(picture, QRect(cut_->GetMainPane()->GetObjectRect().left(),
                                                             cut_->GetMainPane()->GetObjectRect().top(), 1, 1));
  // The price pane's own texts come first in its area's title line; the averages after them.
  CDrawTechKLine* main = cut_->GetMainPane();
  CDrawTechKLine* average = cut_->FindPane(IdOf(*cut_, "MA"));
  ASSERT_NE(average, nullptr);
  EXPECT_GT(main->CursorBoxRight(), main->GetPainterRect().left());
  EXPECT_GE(average->GetCursorBoxRect().left(), main->CursorBoxRight());
  // Each area's value labels are in the band left of its plot.
  for (CDrawTechKLine* pane : ShownPanes()) {
    if (pane->IsGroupFollower()) continue;
    SCOPED_TRACE(pane->Name());
    const QRect plot = pane->GetPainterRect();
    const QRect band(pane->GetObjectRect().left(), plot.top(), plot.left() - pane->GetObjectRect().left() - 1,
                     plot.height());
    ASSERT_GT(band.width(), 10);
    EXPECT_GT(ColoursIn(picture, band).size(), 1u);
  }
  // Every line of a formula pane is drawn in its plot, below the title line: a plain line in its
  // own colour, volume sticks in the colours of rising and falling bars, sticks by their sign in
  // the rise and fall colours.
  for (CDrawTechKLine* pane : ShownPanes()) {
    if (pane->MainChart()->IsPriceChart()) continue;
    const QRect plot = pane->GetPainterRect().adjusted(1, 20, -1, -1);
    const std::set<QRgb> drawn = ColoursIn(picture, plot);
    for (int i = 0; i < pane->MainChart()->LineCount(); ++i) {
      const formula::FormulaLine* line = pane->MainChart()->GetLine(i);
      const OutputLineStyle* style = pane->MainChart()->OutputStyleOf(*line);
      ASSERT_NE(style, nullptr);
      std::vector<settings::ColorRef> colours = {line->Colour().colour};
      if ((style->style & line_style::kVolStick) != 0) {
        colours = {CDrawTechKLine::ItemColour(kUpBarLineItem), CDrawTechKLine::ItemColour(kDownBarLineItem)};
      } else if ((style->style & line_style::kColorStick) != 0) {
        colours = {CDrawTechKLine::ItemColour(kRiseItem), CDrawTechKLine::ItemColour(kFallItem)};
      }
      // The view scales its back buffer: one-pixel sticks come out a shade off their colour.
      const auto near = [&drawn](QRgb want) {
        return std::any_of(drawn.begin(), drawn.end(), [want](QRgb got) {
          return std::abs(qRed(got) - qRed(want)) <= 16 && std::abs(qGreen(got) - qGreen(want)) <= 16 &&
                 std::abs(qBlue(got) - qBlue(want)) <= 16;
        });
      };
      for (settings::ColorRef colour : colours) {
        EXPECT_TRUE(near(ColourOf(colour).rgb())) << pane->Name() << " " << line->GetName();
      }
    }
  }
  // The time axis: a band under the lowest pane's plot alone, with its month labels drawn.
  CDrawTechKLine* lowest = cut_->GetSecondPane();
  ASSERT_NE(lowest, nullptr);
  for (CDrawTechKLine* pane : ShownPanes()) {
    const int below = pane->GetObjectRect().bottom() - pane->GetPainterRect().bottom();
    if (pane == lowest) {
      EXPECT_GT(below, 10);
    } else {
      EXPECT_LT(below, 3) << pane->Name();
    }
  }
  const QRect plot = lowest->GetPainterRect();
  const QRect axis(plot.left(), plot.bottom() + 1, plot.width(), lowest->GetObjectRect().bottom() - plot.bottom());
  EXPECT_GT(ColoursIn(picture, axis).size(), 1u);
  // Each label starts a month of the page's bars.
  const std::span<const marketdata::DayRecord> bars = cut_->MainData()->Bars();
  int labels = 0;
  for (int i = 0; i < static_cast<int>(bars.size()); ++i) {
    std::string text;
    const int next = cut_->NextTimeLabel(i, &text);
    if (next < 0) break;
    ASSERT_GE(next, i);
    const std::uint32_t date = bars[static_cast<std::size_t>(next)].date;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%04u/%02u", date / 10000, date / 100 % 100);
    EXPECT_EQ(text, expected);
    if (next > 0) EXPECT_NE(bars[static_cast<std::size_t>(next - 1)].date / 100, date / 100);
    for (int k = i; k < next; ++k) {
      if (k > 0) EXPECT_EQ(bars[static_cast<std::size_t>(k - 1)].date / 100, bars[static_cast<std::size_t>(k)].date / 100);
    }
    i = next;
    ++labels;
  }
  EXPECT_GT(labels, 6);
}

// The most bars one trading day of the sample holds on each minute period (09:30-11:30, 13:00-15:00).
int MostBarsPerDay(int period) {
  switch (period) {
    case kPeriod1Min: return 240;
    case kPeriod5Min: return 48;
    case kPeriod15Min: return 16;
    case kPeriod30Min: return 8;
    case kPeriod60Min: return 4;
    default: return 2;  // 180 minutes: the morning and the afternoon
  }
}

// Every period shows the local bars of that period (minute periods in buckets of their length,
// weeks and months as calendar groups); every pane is laid out and scaled afresh after the switch.
TEST_F(TechCutDailyPage, EveryPeriodShowsTheLocalBarsOfThatPeriod) {
  CCutTechAnalysis* cut = cut_;
  views::CZQBaseView& view = view_;
  const std::size_t days = cut->MainData()->Bars().size();

  for (int period : {kPeriod1Min, kPeriod5Min, kPeriod15Min, kPeriod30Min, kPeriod60Min, kPeriod180Min, kPeriodWeek,
                     kPeriodMonth, kPeriodDay}) {
    SCOPED_TRACE(period);
    cut->SetPeriod(period, nullptr, &view, true);
    const std::span<const marketdata::DayRecord> bars = cut->MainData()->Bars();
    ASSERT_GT(bars.size(), 1u);
    const bool minutes = TechPeriod{period}.IsMinuteType();
    std::map<std::uint32_t, int> perDay;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(marketdata::IsMinuteDate(bars[i].date), minutes) << bars[i].date;
      if (i > 0) EXPECT_LT(bars[i - 1].date, bars[i].date);
      ++perDay[marketdata::DayOfDateKey(bars[i].date)];
      if (i == 0) continue;
      if (period == kPeriodWeek) EXPECT_FALSE(marketdata::CBarCompressor::SameWeek(bars[i - 1].date, bars[i].date));
      if (period == kPeriodMonth) EXPECT_NE(bars[i - 1].date / 100, bars[i].date / 100);
    }
    if (minutes) {
      for (const auto& [day, count] : perDay) EXPECT_LE(count, MostBarsPerDay(period)) << day;
      EXPECT_EQ(perDay.rbegin()->second, MostBarsPerDay(period));
    }
    if (period == kPeriodDay) EXPECT_EQ(bars.size(), days);
    // The panes take the new bars whole, however many there are, and scale to them.
    CDrawTechKLine* main = cut->GetMainPane();
    EXPECT_EQ(main->GetTotalCount(), static_cast<int>(bars.size()));
    EXPECT_LT(main->RangeMin(), main->RangeMax());
    CDrawTechKLine* volume = cut->FindPane(kPaneVolume);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetTotalCount(), static_cast<int>(bars.size()));
    EXPECT_LT(volume->RangeMin(), volume->RangeMax());
  }
  cut->SetPeriod(kPeriod60Min, nullptr, &view, true);
  testpictures::Keep(Grab(), "kline-60-minutes");
}

// Every period of the F8 cycle has its caption and its time axis: the multi-day period (the
// user's ten days unless set otherwise) too, with bars of ten days and a label at each new year,
// not the caption of the period before it over an empty axis.
TEST_F(TechCutDailyPage, EveryPeriodOfTheCycleHasItsCaptionAndTimeLabels) {
  CCutTechAnalysis* cut = cut_;
  views::CZQBaseView& view = view_;
  const std::size_t days = cut->MainData()->Bars().size();
  const struct {
    int period;
    const char* caption;
  } periods[] = {{kPeriod1Min, "1分钟"}, {kPeriod5Min, "5分钟"}, {kPeriod15Min, "15分钟"}, {kPeriod30Min, "30分钟"},
                 {kPeriod60Min, "60分钟"}, {kPeriod180Min, "180分"},  {kPeriodDay, "日线"},     {kPeriodWeek, "周线"},
                 {kPeriodMonth, "月线"},   {kPeriodCustom, "10日"}};
  for (const auto& p : periods) {
    SCOPED_TRACE(p.period);
    cut->SetPeriod(p.period, nullptr, &view, true);
    EXPECT_EQ(cut->PeriodName(), p.caption);
    const std::span<const marketdata::DayRecord> bars = cut->MainData()->Bars();
    ASSERT_GT(bars.size(), 1u);
    if (p.period == kPeriodCustom) {
      EXPECT_LE(bars.size(), days / 10 + 1);
      EXPECT_GE(bars.size(), days / 10);
    }
    // Labels over the bars the page shows.
    CDrawTechKLine* main = cut->GetMainPane();
    int labels = 0;
    for (int i = main->GetStartIndex(); i >= 0 && i < main->GetEndIndex(); ++i) {
      std::string text;
      const int next = cut->NextTimeLabel(i, &text);
      if (next < 0 || next >= main->GetEndIndex()) break;
      EXPECT_FALSE(text.empty());
      i = next;
      ++labels;
    }
    EXPECT_GT(labels, 0);
  }
}

// On a daily page the period area is the time axis's strip under the lowest pane: the corner
// below the lowest pane's scale offers the periods, its scale above the strip does not.
TEST_F(TechCutDailyPage, TheTimeAxisStripOfTheLowestPaneIsThePeriodArea) {
  CDrawTechKLine* lowest = cut_->GetSecondPane();
  ASSERT_NE(lowest, nullptr);
  const QRect pane = lowest->GetObjectRect();
  const QRect plot = lowest->GetPainterRect();
  ASSERT_GT(pane.bottom(), plot.bottom() + 5);
  // The scale stands in the wider band beside the plot.
  const bool leftScale = plot.left() - pane.left() >= pane.right() - plot.right();
  const int scaleX = leftScale ? pane.left() + 2 : pane.right() - 2;
  EXPECT_TRUE(cut_->InPeriodArea(scaleX, pane.bottom() - 1));
  EXPECT_TRUE(cut_->InPeriodArea(plot.center().x(), pane.bottom() - 1));
  EXPECT_FALSE(cut_->InPeriodArea(scaleX, plot.center().y()));
  EXPECT_FALSE(cut_->InPeriodArea(scaleX, cut_->GetMainPane()->GetPainterRect().center().y()));

  std::vector<std::string> first;
  const platform::PopupMenuAnswerer previous = platform::SetPopupMenuAnswerer([&first](const QMenu& menu, QPoint) {
    first.push_back(menu.actions().isEmpty() ? std::string() : menu.actions().front()->text().toStdString());
    return 0u;
  });
  int action = kScrollNone;
  EXPECT_EQ(lowest->HitTestAreas(2, scaleX, pane.bottom() - 1, action), 1);
  EXPECT_EQ(lowest->HitTestAreas(2, scaleX, plot.center().y(), action), 1);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], "分时走势\tF5");
  EXPECT_NE(first[1], "分时走势\tF5");
  platform::SetPopupMenuAnswerer(previous);
}

// A right release on the page reaches the pane under it: the price pane offers the price-chart
// kinds, an indicator pane its indicator menu, a point outside every pane nothing.
TEST_F(TechCutDailyPage, TheRightButtonMenuIsThePaneUnderThePoint) {
  std::vector<std::string> firsts;
  const platform::PopupMenuAnswerer previous = platform::SetPopupMenuAnswerer([&firsts](const QMenu& menu, QPoint) {
    firsts.push_back(menu.actions().isEmpty() ? std::string() : menu.actions().front()->text().toStdString());
    return 0u;
  });
  const QPoint price = cut_->GetMainPane()->GetPainterRect().center();
  const QPoint volume = cut_->FindPane(kPaneVolume)->GetPainterRect().center();
  EXPECT_EQ(cut_->OnContextMenu(0, price.x(), price.y(), &view_), 1);
  EXPECT_EQ(cut_->OnContextMenu(0, volume.x(), volume.y(), &view_), 1);
  EXPECT_EQ(cut_->OnContextMenu(0, -50, -50, &view_), 0);
  platform::SetPopupMenuAnswerer(previous);
  ASSERT_EQ(firsts.size(), 2u);
  EXPECT_EQ(firsts[0], "Ｋ线图");
  EXPECT_EQ(firsts[1], "复制数据");
}

}  // namespace
}  // namespace charts

namespace charts {
// Every period switch loads the instrument at the first zoom level: bars that outnumber the pane
// fill it up to its right edge, ending at the last bar; fewer bars than fit are all shown.
TEST_F(TechCutDailyPage, APeriodSwitchFillsThePanesAtTheFirstZoomLevel) {
  for (int period : {kPeriodWeek, kPeriodMonth, kPeriod60Min, kPeriodDay, kPeriod5Min}) {
    SCOPED_TRACE(period);
    cut_->SetCutPeriod(period, nullptr);
    CDrawTechKLine* main = cut_->GetMainPane();
    const int count = main->GetTotalCount();
    ASSERT_GT(count, 0);
    EXPECT_EQ(cut_->ZoomLevel(), 11);
    EXPECT_EQ(main->GetEndIndex(), count);
    const QRect area = main->GetPainterRect();
    const int fits = static_cast<int>((area.width() - 2) / main->GetBarWidth());
    if (count >= fits) {
      EXPECT_GE(main->GetBarX(count - 1), area.right() - 2 * static_cast<int>(main->GetBarWidth()));
    } else {
      EXPECT_EQ(main->GetVisibleCount(), count);
    }
  }
}
namespace {

// The indicator areas carry their buttons in their title line; their presses reach the page.
TEST_F(TechCutDailyPage, IndicatorAreasCarryTheirButtonsAndThePressesActOnThePage) {
  testpictures::Keep(Grab(), "kline-pane-buttons");
  ASSERT_NE(cut_->GetMainPane()->GetPaneButtons(), nullptr);
  // The first area has the page's own button: the quick alarms (8).
  const auto& pageButtons = cut_->GetMainPane()->GetPaneButtons()->Buttons();
  ASSERT_EQ(pageButtons.size(), 1u);
  EXPECT_EQ(pageButtons.front()->key, 8);
  EXPECT_EQ(pageButtons.front()->tipText, "快速预警");
  CDrawTechKLine* volume = cut_->FindPane(kPaneVolume);
  ASSERT_NE(volume, nullptr);
  const CButtonStrip* strip = volume->GetPaneButtons();
  ASSERT_NE(strip, nullptr);
  struct Expected {
    int key;
    const char* tip;
  };
  const Expected expected[] = {{11, "添加新的指标图"}, {13, "最大化/最小化指标图"}, {12, "删除指标图"}};
  ASSERT_EQ(strip->Buttons().size(), std::size(expected));
  const QRect plot = volume->GetPainterRect();
  int right = plot.left() + plot.width();
  for (std::size_t i = std::size(expected); i-- > 0;) {
    const ChartButton& button = *strip->Buttons()[i];
    SCOPED_TRACE(expected[i].tip);
    EXPECT_EQ(button.key, expected[i].key);
    EXPECT_EQ(button.tipText, expected[i].tip);
    EXPECT_EQ(button.normalBitmap.size(), QSize(16, 13)) << "the picture the program ships";
    // Right-aligned in the title line at the top of the pane, one after the other.
    EXPECT_LE(button.rect.right(), right);
    EXPECT_GE(button.rect.right(), right - 2);
    EXPECT_GT(button.rect.top(), volume->GetObjectRect().top());
    EXPECT_LT(button.rect.bottom(), plot.top() + 16);
    right = button.rect.left();
  }
  EXPECT_FALSE(strip->Buttons()[1]->pressedBitmap.isNull()) << "the restore picture";
  const auto press = [this](CDrawTechKLine* pane, int key) {
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetPaneButtons(), nullptr);
    for (const auto& button : pane->GetPaneButtons()->Buttons()) {
      if (button->key != key) continue;
      const QPoint at = button->rect.center();
      EXPECT_EQ(cut_->OnLButtonDown(0, at.x(), at.y(), &view_), 1);
      Grab();
      return;
    }
    ADD_FAILURE() << "no button " << key;
  };
  const std::string all = techpage::AreaText(*cut_, false);
  const std::string price = all.substr(0, all.find(';'));
  // 添加: a new area of the pane's indicator at the bottom; 删除指标图 on it takes it away.
  press(volume, 11);
  EXPECT_EQ(techpage::AreaText(*cut_, false), all + ";VOL");
  const auto* added = dynamic_cast<CDrawTechKLine*>(cut_->PaneAreas().back()->GetFirstObject());
  ASSERT_NE(added, nullptr);
  ASSERT_NE(added, volume);
  press(const_cast<CDrawTechKLine*>(added), 12);
  EXPECT_EQ(techpage::AreaText(*cut_, false), all);
  // 最大化: the pane's area alone under the price area, its button showing the restore picture;
  // pressed again, every area back.
  press(volume, 13);
  EXPECT_EQ(techpage::AreaText(*cut_, false), price + ";VOL");
  CDrawTechKLine* alone = cut_->FindPane(IdOf(*cut_, "VOL"));
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->GetPaneButtons()->Buttons()[1]->currentBitmap, alone->GetPaneButtons()->Buttons()[1]->pressedBitmap)
      << "shows the restore picture";
  press(alone, 13);
  EXPECT_EQ(techpage::AreaText(*cut_, false), all);
}

}  // namespace
}  // namespace charts
