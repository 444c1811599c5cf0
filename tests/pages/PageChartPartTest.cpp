// The chart part of a plain page in the page file: the chart cut the page shows keeps its record
// there and gets it back when the page is read; a chart part that does not fit is refused and
// the page keeps what it showed. Also items dragged onto a page reach its main object.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "marketdata/StockLookup.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "platform/ItemDrag.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "tests/pages/PageTestViews.h"
#include "views/CViewObject.h"
#include "views/MainCutMakers.h"

namespace {

// The page-file test cut, which also notes the page's notices and the drop-target tracking.
class RecordCut : public pagetests::TextRecordCut {
 public:
  using TextRecordCut::TextRecordCut;
  int OnPageNotify(int code, std::intptr_t data) override {
    const auto* request = reinterpret_cast<const views::ObjectRequestRecord*>(data);
    notices.push_back(std::to_string(code) + " " + std::to_string(request->kind) + " " +
                      (request->kind == 13 ? reinterpret_cast<const foundation::CStockRecord*>(request->data)->GetCodeText()
                                           : std::string(reinterpret_cast<const char*>(request->data))) +
                      " " + std::to_string(request->word));
    return 0;
  }
  std::int32_t TrackDropTarget(bool show, std::int32_t last) override {
    tracked.push_back(show ? 1 : 0);
    return show ? 7 : -1;
  }
  std::vector<std::string> notices;
  std::vector<int> tracked;
};

class PageChartPartTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "1A0001", "上证指数"), Instrument(0x1101, "600000", "浦发银行")})), 1);
    views::InstallMainCutMaker(views::MainCut::kKLine, [](const views::CutMakerArgs& args) {
      return std::make_unique<RecordCut>(args.stock);
    });
    pages::SetPageFileVersionInForce(pages::kPageFileVersion);
  }
  void TearDown() override {
    views::InstallMainCutMaker(views::MainCut::kKLine, {});
    MarketDataTest::TearDown();
  }
  static const foundation::CStockRecord* Share() {
    const foundation::StockCode code(0x1101, "600000");
    return marketdata::FindStock(&code, false);
  }
  static RecordCut* CutOf(pages::CViewCutPage& page) { return dynamic_cast<RecordCut*>(page.GetMainObject()); }
  static std::vector<std::byte> Save(pages::CViewCutPage& page) {
    platform::Archive archive;
    EXPECT_TRUE(page.Serialize(archive));
    const auto bytes = archive.Bytes();
    return {bytes.begin(), bytes.end()};
  }
  static bool Load(pages::CViewCutPage& page, std::vector<std::byte> bytes) {
    platform::Archive archive(std::move(bytes));
    archive.SetLoadVersion(pages::kPageFileVersion);
    return page.Serialize(archive);
  }

  pagetests::PageHost host;
};

TEST_F(PageChartPartTest, APageGetsItsChartRecordBack) {
  ASSERT_NE(Share(), nullptr);
  pages::CViewCutPage saved;
  ASSERT_TRUE(saved.ShowMainCut(views::MainCut::kKLine, Share(), 0));
  CutOf(saved)->record = "KLINE,VOL;MACD";
  const std::vector<std::byte> bytes = Save(saved);

  pages::CViewCutPage reopened;
  ASSERT_TRUE(Load(reopened, bytes)) << reopened.PageFileError();
  ASSERT_NE(CutOf(reopened), nullptr);
  EXPECT_EQ(CutOf(reopened)->record, "KLINE,VOL;MACD");
  EXPECT_EQ(CutOf(reopened)->GetStockRecord()->GetCodeText(), "600000");
  EXPECT_EQ(Save(reopened), bytes);

  // An analysis unit that shows the chart itself keeps it the same way.
  pages::CZQSplitViewBase unit;
  ASSERT_TRUE(unit.ShowMainCut(views::MainCut::kKLine, Share(), 0));
  dynamic_cast<RecordCut*>(unit.GetMainObject())->record = "KLINE;KDJ";
  platform::Archive unitPart;
  ASSERT_TRUE(unit.Serialize(unitPart));
  pages::CZQSplitViewBase unitAgain;
  platform::Archive unitBack(std::vector<std::byte>(unitPart.Bytes().begin(), unitPart.Bytes().end()));
  unitBack.SetLoadVersion(pages::kPageFileVersion);
  ASSERT_TRUE(unitAgain.Serialize(unitBack));
  ASSERT_NE(dynamic_cast<RecordCut*>(unitAgain.GetMainObject()), nullptr);
  EXPECT_EQ(dynamic_cast<RecordCut*>(unitAgain.GetMainObject())->record, "KLINE;KDJ");

  // A page that shows no chart writes no chart part and reads as before.
  pages::CViewCutPage blank;
  const std::vector<std::byte> plain = Save(blank);
  pages::CViewCutPage other;
  ASSERT_TRUE(Load(other, plain));
  EXPECT_EQ(other.GetMainObject(), nullptr);
  EXPECT_LT(plain.size(), bytes.size());
}

TEST_F(PageChartPartTest, ChartPartsThatDoNotFitAreRefusedAndThePageStays) {
  // The page part of a plain page with a chart part: the cut kind, the instrument, the record.
  auto part = [](std::int32_t mode, std::int32_t kind, const char* market, std::uint16_t type, const char* record) {
    pages::CViewCutPage blank;
    platform::Archive archive;
    blank.views::CZQBaseView::Serialize(archive);
    archive.WriteLong(mode);
    for (int i = 0; i < 4; ++i) archive.WriteDword(0);
    archive.WriteWord(0xFFFF);
    if (kind >= 0) archive.WriteLong(kind);
    if (market != nullptr) archive.WriteBytes(foundation::StockCode(type, market).ToBytes());
    if (record != nullptr) archive.WriteString(record);
    const auto bytes = archive.Bytes();
    return std::vector<std::byte>(bytes.begin(), bytes.end());
  };
  constexpr std::int32_t kChart = pages::kSplitNone | pages::kChartPartFlag;
  struct Case {
    const char* what;
    std::vector<std::byte> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"a cut kind whose record no page keeps", part(kChart, 2, "600000", 0x1101, "x"), "图表种类"},
      {"an instrument the code tables do not know", part(kChart, 0, "699999", 0x1101, "x"), "不在代码表中"},
      {"a record the cut refuses", part(kChart, 0, "600000", 0x1101, "bad"), "图表记录已损坏"},
      {"a part that ends after its kind", part(kChart, 0, nullptr, 0, nullptr), "不完整"},
      {"a chart part on a split page", part(pages::kSplitRows | pages::kChartPartFlag, 0, "600000", 0x1101, "x"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty page stays empty; a page with its chart keeps it and its record.
    pages::CViewCutPage empty;
    EXPECT_FALSE(Load(empty, c.bytes));
    EXPECT_NE(empty.PageFileError().find(c.reason), std::string::npos) << empty.PageFileError();
    EXPECT_EQ(empty.GetMainObject(), nullptr);
    pages::CViewCutPage shown;
    ASSERT_TRUE(shown.ShowMainCut(views::MainCut::kKLine, Share(), 0));
    RecordCut* cut = CutOf(shown);
    EXPECT_FALSE(Load(shown, c.bytes));
    EXPECT_EQ(shown.GetMainObject(), cut);
    EXPECT_EQ(cut->record, "areas");
  }
}

TEST_F(PageChartPartTest, ItemsDraggedOntoThePageReachItsChart) {
  pages::CViewCutPage page;
  ASSERT_TRUE(page.ShowMainCut(views::MainCut::kKLine, Share(), 0));
  RecordCut* cut = CutOf(page);
  const auto tell = [&page](platform::ItemDragPhase phase, const platform::DraggedItem& item) {
    return platform::SendMessage(page.Handle(), platform::ItemDragMessage(), static_cast<platform::WParam>(phase),
                                 reinterpret_cast<platform::LParam>(&item));
  };
  platform::DraggedItem formula;
  formula.kind = platform::kDraggedFormula;
  formula.name = "KDJ";
  formula.formulaKind = 1;
  platform::DraggedItem share;
  share.kind = platform::kDraggedInstrument;
  share.code = foundation::StockCode(0x1101, "600000").ToBytes();
  platform::DraggedItem unknown = share;
  unknown.code = foundation::StockCode(0x1101, "699999").ToBytes();
  platform::DraggedItem other;
  other.kind = 5;
  EXPECT_EQ(tell(platform::ItemDragPhase::kOver, formula), 1);
  EXPECT_EQ(tell(platform::ItemDragPhase::kLeave, formula), 1);
  EXPECT_EQ(cut->tracked, (std::vector<int>{1, 0}));
  EXPECT_EQ(tell(platform::ItemDragPhase::kDrop, formula), 1);
  EXPECT_EQ(tell(platform::ItemDragPhase::kDrop, share), 1);
  // An instrument nobody knows and kinds the page does not take reach nothing.
  EXPECT_EQ(tell(platform::ItemDragPhase::kDrop, unknown), 0);
  EXPECT_EQ(tell(platform::ItemDragPhase::kOver, other), 0);
  EXPECT_EQ(cut->notices, (std::vector<std::string>{"1 14 KDJ 1", "1 13 600000 0"}));
  // A page without a chart takes no item.
  pages::CViewCutPage empty;
  EXPECT_EQ(platform::SendMessage(empty.Handle(), platform::ItemDragMessage(), 0, reinterpret_cast<platform::LParam>(&formula)), 0);
}

}  // namespace
