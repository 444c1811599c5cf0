// Items that reach the K-line page through its page view: the page's object request records
// (formulas by name, instruments) become drops, the target under a dragged item is outlined over
// the page's picture, and a formula laid over a pane takes the pane's drawing kind.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>
#include <string>
#include <vector>

#include "charts/figures/IndicatorPainterBase.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "platform/ItemDrag.h"
#include "tests/charts/kline/TechPageFixture.h"
#include "views/CViewObject.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

class ScalePainter : public CIndicatorPainterBase {
 public:
  using CIndicatorPainterBase::CIndicatorPainterBase;
};

std::vector<marketdata::DayRecord> FlatBars(int count) {
  std::vector<marketdata::DayRecord> bars(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    bars[static_cast<std::size_t>(i)] = {static_cast<std::uint32_t>(20200101 + i), 1000, 1050, 950, 1020, 100000, 1000, 0, 0, 0};
  }
  return bars;
}

class TechPageDragItems : public techpage::TechPageFixture {
 protected:
  void SetUp() override {
    TechPageFixture::SetUp();
    InstallPainterMaker([](CZQMinuteFigure* figure) { return std::make_unique<ScalePainter>(figure); });
    view_.resize(800, 600);
    QRect area;
    view_.GetDrawRect(area);
    cut_ = std::make_unique<CCutTechAnalysis>(area, &view_, &stock_, 3, 6, 0, 0, nullptr);
    cut_->SetRectInView(area, nullptr);
    cut_->TakeBars(*cut_->MainData(), FlatBars(120));
  }
  void TearDown() override {
    platform::ItemDrag::Cancel();
    view_.ReleaseContents();
    cut_.reset();
    InstallPainterMaker({});
    TechPageFixture::TearDown();
  }
  CDrawTechKLine* Named(const std::string& name) const {
    for (const auto& owned : cut_->Panes()) {
      auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
      if (pane != nullptr && pane->Name() == name) return pane;
    }
    return nullptr;
  }
  // The page's record of an item, as the page view hands it on.
  int Hand(int code, std::int32_t kind, views::CZQView* page, std::intptr_t data, std::uint16_t word = 0) {
    views::ObjectRequestRecord record;
    record.kind = kind;
    record.page = page;
    record.data = data;
    record.word = word;
    return cut_->OnPageNotify(code, reinterpret_cast<std::intptr_t>(&record));
  }
  // The global point in the middle of a pane, where a dragged item would be.
  QPoint Over(const std::string& name) {
    QRect box = Named(name)->GetObjectRect();
    view_.LogicalToDeviceRect(box);
    return view_.mapToGlobal(box.normalized().center());
  }

  views::CZQBaseView view_;
  std::unique_ptr<CCutTechAnalysis> cut_;
};

TEST_F(TechPageDragItems, ThePagesRecordsBecomeDrops) {
  ASSERT_EQ(techpage::AreaText(*cut_, false), "KLINE,MA,净值;VOL;MACD");
  views::CZQBaseView otherView;
  const foundation::CStockRecord other = techpage::PageStock(0x1101, "600001");
  struct Case {
    const char* what;
    int code;
    std::int32_t kind;
    views::CZQView* page;
    std::string text;
    const foundation::CStockRecord* stock;
    const char* areas;
  };
  const Case cases[] = {
      // A name that no formula has, and kinds the page does not know, change nothing.
      {"an unknown formula", 4098, 14, &view_, "NOSUCH", nullptr, "KLINE,MA,净值;VOL;MACD"},
      {"an unknown kind", 4098, 99, &view_, "KDJ", nullptr, "KLINE,MA,净值;VOL;MACD"},
      {"no item", 4098, 14, &view_, "", nullptr, "KLINE,MA,净值;VOL;MACD"},
      // An instrument noticed through another page's view is not the page's own.
      {"another view's instrument", static_cast<int>(kPaneKLine), 13, &otherView, "", &other, "KLINE,MA,净值;VOL;MACD"},
      // A formula chosen from the page's menus by name takes the place of the current pane's.
      {"a formula by name", 4098, 14, &view_, "KDJ", nullptr, "KLINE,MA,净值;KDJ;MACD"},
      // Kind 20 always makes a pane of its own.
      {"a new pane by name", 4098, 20, &view_, "MACD", nullptr, "KLINE,MA,净值;KDJ;MACD;MACD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::intptr_t data = c.stock != nullptr ? reinterpret_cast<std::intptr_t>(c.stock)
                                                  : (c.text.empty() ? 0 : reinterpret_cast<std::intptr_t>(c.text.c_str()));
    EXPECT_EQ(Hand(c.code, c.kind, c.page, data), 0);
    EXPECT_EQ(techpage::AreaText(*cut_, false), c.areas);
  }
  // The service codes pass as they are: the page's indicator names.
  std::string names;
  EXPECT_EQ(cut_->OnPageNotify(kNotifyIndicatorNames, reinterpret_cast<std::intptr_t>(&names)), 1);
  EXPECT_FALSE(names.empty());
}

TEST_F(TechPageDragItems, TheTargetUnderADraggedItemIsOutlined) {
  CDrawTechKLine* volume = Named("VOL");
  ASSERT_NE(volume, nullptr);
  platform::DraggedItem item;
  item.kind = platform::kDraggedFormula;
  item.name = "KDJ";
  platform::ItemDrag::Begin(nullptr, item);
  platform::ItemDrag::Move(Over("VOL"));
  EXPECT_EQ(cut_->TrackDropTarget(true, kDropNone), static_cast<std::int32_t>(volume->GetId()));
  EXPECT_EQ(cut_->DropOutline(), static_cast<std::int32_t>(volume->GetId()));

  // The outline is drawn over the picture, 70 pixels in from the pane's left edge.
  QImage picture(800, 600, QImage::Format_RGB32);
  picture.fill(Qt::black);
  {
    QPainter painter(&picture);
    cut_->DrawDropOutline(painter);
  }
  QRect box = volume->GetObjectRect();
  view_.LogicalToDeviceRect(box);
  box = box.normalized();
  const QColor line = settings::GetSysConfig()->GetIndicatorLineColor(0)->GetQColor();
  EXPECT_EQ(picture.pixelColor(box.left() + 70, box.top() + 5), line);
  EXPECT_EQ(picture.pixelColor(box.left() + 60, box.top() + 5), QColor(Qt::black));

  // Over the top band no pane is the target; the item gone, nothing is outlined.
  QPoint top = view_.mapToGlobal(QPoint(400, 2));
  platform::ItemDrag::Move(top);
  EXPECT_EQ(cut_->TrackDropTarget(true, volume->GetId()), kDropTop);
  EXPECT_EQ(cut_->DropOutline(), kDropNone);
  platform::ItemDrag::Move(Over("VOL"));
  cut_->TrackDropTarget(true, kDropNone);
  EXPECT_EQ(cut_->TrackDropTarget(false, volume->GetId()), static_cast<std::int32_t>(volume->GetId()));
  EXPECT_EQ(cut_->DropOutline(), kDropNone);
}

TEST_F(TechPageDragItems, AFormulaLaidOverAPaneTakesItsDrawingKind) {
  CDrawTechKLine* volume = Named("VOL");
  ASSERT_NE(volume, nullptr);
  for (const auto& [scale, taken] : {std::pair{5, 5}, std::pair{0, 0}}) {
    SCOPED_TRACE(scale);
    volume->Painter()->SetScaleKind(scale);
    const std::string name = "KDJ";
    EXPECT_EQ(Hand(static_cast<int>(volume->GetId()), kDropOverlayFormula, &view_, reinterpret_cast<std::intptr_t>(name.c_str())), 0);
    // The laid-over pane is the newest member of the volume's area.
    const CDragObjManager* area = nullptr;
    for (const auto& group : cut_->PaneAreas()) {
      if (group->Contains(volume->GetId())) area = group.get();
    }
    ASSERT_NE(area, nullptr);
    ASSERT_GE(area->MemberIds().size(), 2u);
    const CDrawTechKLine* added = cut_->FindPane(area->MemberIds().back());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Painter()->ScaleKind(), taken);
    cut_->DeletePane(static_cast<std::int32_t>(added->GetId()), 0);
  }
  // Only the drawing kinds, and only for a formula with a name.
  volume->Painter()->SetScaleKind(5);
  EXPECT_TRUE(volume->Painter()->AcceptsDrawingKind(5, "KDJ"));
  EXPECT_FALSE(volume->Painter()->AcceptsDrawingKind(5, ""));
  EXPECT_FALSE(volume->Painter()->AcceptsDrawingKind(4, "KDJ"));
  volume->Painter()->SetScaleKind(3);
  EXPECT_FALSE(volume->Painter()->AcceptsDrawingKind(3, "KDJ"));
}

}  // namespace
}  // namespace charts
