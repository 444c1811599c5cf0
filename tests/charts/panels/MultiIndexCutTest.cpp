// The multi-index cut: which indices it takes from the market, its requests, the minute answers and
// pushed rows that fill its six days (read only where the bytes are), the 2 x 3 layout, zoom,
// titles, the page-file record and a picture of the filled cut.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <cstring>
#include <vector>

#include "charts/panels/CCutMulIndex.h"
#include "charts/panels/MultiIndexMakers.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "platform/Archive.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"
#include "tests/charts/trend/MinuteRows.h"
#include "tests/controls/Pictures.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "views/CZQBaseView.h"
#include "views/MainCutMakers.h"

namespace {

using charts::CCutMulIndex;

// A minute answer 0x0703 for a pane: the values of the points (each with a volume of 1 per minute).
std::vector<std::byte> TrendAnswer(std::uint32_t key, const foundation::StockCode& code,
                                   const std::vector<std::int32_t>& values, int statedCount = -1) {
  std::vector<std::byte> answer(100 + values.size() * 8);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(0x0703);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, code);
  writer.Seek(96);
  writer.WriteU16LE(static_cast<std::uint16_t>(statedCount < 0 ? static_cast<int>(values.size()) : statedCount));
  writer.Seek(100);
  std::int32_t total = 0;
  for (std::int32_t value : values) {
    writer.WriteI32LE(value);
    writer.WriteI32LE(value > 0 ? ++total : 0);
  }
  return answer;
}

class MultiIndexCutTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    settings::GetSysConfig()->LoadDefaults();
    view.resize(900, 560);
    view.show();
    view.OnActivateView(true);
  }

  // The index type of Shanghai with the names given (codes 1A0001, 1A0002 …, "2D01" where asked).
  void BuildIndices(const std::vector<std::pair<const char*, const char*>>& indices) {
    std::vector<CodeTableInstrument> instruments;
    std::int32_t close = 3000000;
    for (const auto& [code, name] : indices) instruments.push_back(Instrument(0x1100, code, name, close += 1000));
    instruments.push_back(Instrument(0x1101, "600000", "浦发银行", 10000));
    ASSERT_EQ(Build(Shanghai(instruments)), 1);
  }

  foundation::CStockRecord ShanghaiIndex() const {
    foundation::CStockRecord stock;
    stock.SetCode(foundation::StockCode(0x1100, "1A0001"));
    return stock;
  }

  void BuildNineIndices() {
    BuildIndices({{"1A0001", "上证指数"}, {"1A0002", "Ａ股指数"}, {"1A0003", "Ｂ股指数"}, {"1B0004", "工业指数"},
                  {"1B0005", ""}, {"2d01", "不是分类"}, {"1B0006", "商业指数"}, {"1B0007", "地产指数"},
                  {"1B0008", "公用指数"}, {"1B0009", "综合指数"}, {"1B0010", "第七个"}});
  }

  views::CZQBaseView view;
};

TEST_F(MultiIndexCutTest, TakesSixIndicesAfterTheFirstThreeWithoutEmptyNamesOrTheExcludedCode) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> indices;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"a full market",
       {{"1A0001", "上证指数"}, {"1A0002", "Ａ股指数"}, {"1A0003", "Ｂ股指数"}, {"1B0004", "工业指数"},
        {"1B0005", ""}, {"2d01", "不是分类"}, {"1B0006", "商业指数"}, {"1B0007", "地产指数"},
        {"1B0008", "公用指数"}, {"1B0009", "综合指数"}, {"1B0010", "第七个"}},
       {"工业指数", "商业指数", "地产指数", "公用指数", "综合指数", "第七个"}},
      {"a short list leaves empty slots",
       {{"1A0001", "上证指数"}, {"1A0002", "Ａ股指数"}, {"1A0003", "Ｂ股指数"}, {"1B0004", "工业指数"}},
       {"工业指数", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    Reset();
    BuildIndices(c.indices);
    const foundation::CStockRecord stock = ShanghaiIndex();
    CCutMulIndex cut(QRect(), &stock, &view);
    ASSERT_TRUE(cut.Listed()) << c.what;
    for (int index = 0; index < CCutMulIndex::kPaneCount; ++index) {
      EXPECT_EQ(cut.IndexRecord(index).Name(), c.names[static_cast<std::size_t>(index)]) << c.what << " " << index;
    }
    // One 28-byte request per index, keyed by its pane, the code twice.
    childframe::StockItemList items;
    const childframe::RequestList requests = cut.BuildTrendRequests(9, &items);
    const auto named = static_cast<std::size_t>(std::count_if(c.names.begin(), c.names.end(), [](const std::string& n) { return !n.empty(); }));
    ASSERT_EQ(requests.size(), named) << c.what;
    ASSERT_EQ(items.size(), named) << c.what;
    for (std::size_t n = 0; n < requests.size(); ++n) {
      const auto& request = requests[n];
      ASSERT_EQ(request.size(), 28u);
      EXPECT_EQ(std::to_integer<int>(request[0]) | std::to_integer<int>(request[1]) << 8, 0x0703);
      EXPECT_EQ(std::to_integer<int>(request[2]), 9);
      EXPECT_EQ(foundation::PacketKeyOf(request), cut.Pane(static_cast<int>(n))->RequestKey());
      EXPECT_EQ(std::memcmp(request.data() + 8, request.data() + 20, 8), 0);
      EXPECT_EQ(std::to_integer<int>(request[16]), 1);
    }
  }
  // Without a code table there are no indices and nothing to ask for.
  Reset();
  const foundation::CStockRecord stock = ShanghaiIndex();
  CCutMulIndex cut(QRect(), &stock, &view);
  EXPECT_FALSE(cut.Listed());
  EXPECT_TRUE(cut.BuildTrendRequests(1, nullptr).empty());
}

TEST_F(MultiIndexCutTest, MinuteAnswersAndPushedRowsFillTheDaysWithinTheirBounds) {
  BuildNineIndices();
  const foundation::CStockRecord stock = ShanghaiIndex();
  CCutMulIndex cut(QRect(0, 0, 900, 560), &stock, &view);
  const int capacity = cut.Day(0).Capacity();
  ASSERT_GT(capacity, 10);
  const std::int32_t close = cut.IndexRecord(0).PreviousClose();
  const foundation::StockCode code = cut.IndexRecord(0).Code();

  // A first point of 0 takes the previous close, a later one repeats the point before.
  auto answer = TrendAnswer(cut.Pane(0)->RequestKey(), code, {0, 3010000, -5, 3020000});
  CommEvent event = minuterows::CompleteEvent(answer);
  cut.OnCommData(&event, nullptr);
  ASSERT_EQ(cut.Day(0).DataCount(), 4);
  const std::int32_t expected[] = {close, 3010000, 3010000, 3020000};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(cut.Day(0).Records()[i].price, expected[i]) << i;

  // Rows: a later minute fills the gap with the last point, an earlier one overwrites only itself,
  // a minute past the day is ignored.
  struct Row {
    int minute;
    std::int32_t price;
    int count;
    std::vector<std::pair<int, std::int32_t>> points;
  };
  const Row rows[] = {{7, 3030000, 8, {{4, 3020000}, {6, 3020000}, {7, 3030000}}},
                      {2, 2990000, 8, {{2, 2990000}, {3, 3020000}}},
                      {capacity, 3100000, 8, {}},
                      {65535, 3100000, 8, {}}};
  for (const Row& row : rows) {
    const auto push = minuterows::CodeListRow(code, row.minute, row.price, 100);
    event = minuterows::CompleteEvent(push);
    cut.OnCommData(&event, nullptr);
    EXPECT_EQ(cut.Day(0).DataCount(), row.count) << row.minute;
    for (const auto& [point, price] : row.points) EXPECT_EQ(cut.Day(0).Records()[static_cast<std::size_t>(point)].price, price) << row.minute;
  }

  // A pushed row for an index without points yet starts the day at the previous close.
  const auto first = minuterows::CodeListRow(cut.IndexRecord(1).Code(), 3, 3050000, 100);
  event = minuterows::CompleteEvent(first);
  cut.OnCommData(&event, nullptr);
  ASSERT_EQ(cut.Day(1).DataCount(), 4);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(cut.Day(1).Records()[i].price, cut.IndexRecord(1).PreviousClose()) << i;

  // More points than the day holds are cut to the day; a count beyond the bytes to the bytes; an
  // answer for another pane or index changes nothing.
  std::vector<std::int32_t> many(static_cast<std::size_t>(capacity) + 20, 3040000);
  answer = TrendAnswer(cut.Pane(2)->RequestKey(), cut.IndexRecord(2).Code(), many);
  event = minuterows::CompleteEvent(answer);
  cut.OnCommData(&event, nullptr);
  EXPECT_EQ(cut.Day(2).DataCount(), capacity);
  answer = TrendAnswer(cut.Pane(3)->RequestKey(), cut.IndexRecord(3).Code(), {3040000, 3041000}, 60000);
  event = minuterows::CompleteEvent(answer);
  cut.OnCommData(&event, nullptr);
  EXPECT_EQ(cut.Day(3).DataCount(), 2);
  answer = TrendAnswer(cut.Pane(4)->RequestKey(), cut.IndexRecord(5).Code(), {3040000});
  event = minuterows::CompleteEvent(answer);
  cut.OnCommData(&event, nullptr);
  EXPECT_EQ(cut.Day(4).DataCount(), 0);
  EXPECT_EQ(cut.Day(5).DataCount(), 0);

  // Every prefix of an answer is read within its bytes (the sanitizers watch the reads).
  const auto whole = TrendAnswer(cut.Pane(5)->RequestKey(), cut.IndexRecord(5).Code(), {3040000, 3041000, 3042000});
  for (std::size_t size = 1; size <= whole.size(); ++size) {
    std::vector<std::byte> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    event = minuterows::CompleteEvent(prefix);
    cut.OnCommData(&event, nullptr);
    EXPECT_EQ(cut.Day(5).DataCount(), size < 100 ? 0 : static_cast<int>((size - 100) / 8)) << size;
  }
}

TEST_F(MultiIndexCutTest, LaysOutTwoRowsOfThreeAndZoomsAllPanesTogether) {
  BuildNineIndices();
  const foundation::CStockRecord stock = ShanghaiIndex();
  CCutMulIndex cut(QRect(), &stock, &view);
  cut.SetRectInView(QRect(0, 0, 902, 400), nullptr);
  // Thirds and halves; the dividers' bands lie on the edges (300, 600 and row 200): the panes before
  // a column divider end one column left of it, those after it begin right after its band; the
  // lower row begins one row under the row divider's top.
  struct Edges {
    int left, right, top;
  };
  const Edges expected[] = {{0, 298, 0}, {305, 598, 0}, {605, 899, 0}, {0, 298, 201}, {305, 598, 201}, {605, 899, 201}};
  for (int index = 0; index < CCutMulIndex::kPaneCount; ++index) {
    const QRect rect = cut.Pane(index)->GetObjectRect();
    EXPECT_EQ(rect.left(), expected[index].left) << index;
    EXPECT_EQ(rect.right(), expected[index].right) << index;
    EXPECT_EQ(rect.top(), expected[index].top) << index;
  }
  const struct {
    std::uint32_t id;
    QRect band;
  } dividers[] = {{charts::kFirstDividerId, QRect(0, 200, 902, 5)},
                  {charts::kFirstVertDividerId, QRect(300, 0, 5, 400)},
                  {charts::kFirstVertDividerId + 1, QRect(600, 0, 5, 400)}};
  for (const auto& divider : dividers) {
    ASSERT_NE(cut.FindChild(divider.id), nullptr) << divider.id;
    EXPECT_EQ(cut.FindChild(divider.id)->GetObjectRect(), divider.band) << divider.id;
  }

  // Dragging the first column divider 20 to the left moves both rows' edges with it: the left panes
  // end before column 279, the right ones begin at 285.
  ASSERT_EQ(cut.HitTest(QPoint(302, 100), nullptr, true, 0), charts::kWholeHandle);
  cut.MoveHandleTo(charts::kWholeHandle, QPoint(282, 100), nullptr, 512);
  cut.MoveHandleTo(charts::kWholeHandle, QPoint(282, 100), nullptr, 514);
  for (int index : {0, 3}) EXPECT_EQ(cut.Pane(index)->GetObjectRect().right(), 278) << index;
  for (int index : {1, 4}) EXPECT_EQ(cut.Pane(index)->GetObjectRect().left(), 285) << index;

  // Kept proportions follow the panes' old shares; a resize returns to equal thirds.
  cut.Pane(0)->SetRect(QRect(0, 0, 450, 100));
  cut.RecalcLayout(QRect(0, 0, 902, 400), nullptr, 1);
  EXPECT_GT(cut.Pane(0)->GetObjectRect().width(), 300);
  cut.SetRectInView(QRect(0, 0, 902, 400), nullptr);
  EXPECT_EQ(cut.Pane(0)->GetObjectRect().right(), 298);

  struct Step {
    int key;
    int presses;
    int zoom;
  };
  const Step steps[] = {{38, 1, 1}, {38, 20, 7}, {40, 3, 4}, {40, 20, 0}};
  for (const Step& step : steps) {
    for (int n = 0; n < step.presses; ++n) EXPECT_EQ(cut.OnKeyDown(step.key, 0, nullptr), 0);
    EXPECT_EQ(cut.ZoomStep(), step.zoom) << step.key;
    for (int index = 0; index < CCutMulIndex::kPaneCount; ++index) EXPECT_EQ(cut.Pane(index)->ZoomLevel(), step.zoom);
  }
}

TEST_F(MultiIndexCutTest, TitlesShowValueAndChangeInTheColourOfTheMove) {
  BuildNineIndices();
  const foundation::CStockRecord stock = ShanghaiIndex();
  CCutMulIndex cut(QRect(), &stock, &view);
  const std::int32_t close = cut.IndexRecord(0).PreviousClose();
  struct Case {
    std::int32_t last;
    std::string value;
    std::string change;
    int colourItem;
  };
  const Case cases[] = {{close, "3004.00", "", 11}, {close - 29500, "2974.50", "29.50", 10}, {close + 112340, "3116.34", "112.34", 9}};
  for (const Case& c : cases) {
    const auto answer = TrendAnswer(cut.Pane(0)->RequestKey(), cut.IndexRecord(0).Code(), {c.last});
    const CommEvent event = minuterows::CompleteEvent(answer);
    cut.OnCommData(&event, nullptr);
    CCutMulIndex::TitleValues title;
    ASSERT_TRUE(cut.IndexTitle(0, title));
    EXPECT_EQ(title.value, c.value);
    EXPECT_EQ(title.change, c.change);
    EXPECT_EQ(title.colourItem, c.colourItem) << c.value;
  }
  CCutMulIndex::TitleValues none;
  EXPECT_FALSE(cut.IndexTitle(1, none));
}

TEST_F(MultiIndexCutTest, ThePageRecordRestoresTheIndicesAndAShortOneIsRefused) {
  BuildNineIndices();
  const foundation::CStockRecord stock = ShanghaiIndex();
  CCutMulIndex cut(QRect(), &stock, &view);
  platform::Archive out;
  ASSERT_TRUE(cut.Serialize(out));
  const std::vector<std::byte> bytes(out.Bytes().begin(), out.Bytes().end());
  CCutMulIndex loaded;
  loaded.SetView(&view);
  {
    platform::Archive in(bytes);
    ASSERT_TRUE(loaded.Serialize(in));
  }
  ASSERT_TRUE(loaded.Listed());
  ASSERT_NE(loaded.Pane(5), nullptr);
  for (int index = 0; index < CCutMulIndex::kPaneCount; ++index) {
    EXPECT_EQ(loaded.IndexRecord(index).Name(), cut.IndexRecord(index).Name()) << index;
  }
  EXPECT_EQ(loaded.Day(0).Capacity(), cut.Day(0).Capacity());
  // Every shorter record is refused and the cut keeps what it had.
  for (std::size_t size = 0; size < bytes.size(); size += 7) {
    std::vector<std::byte> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    platform::Archive in(part);
    EXPECT_FALSE(loaded.Serialize(in)) << size;
    EXPECT_EQ(loaded.IndexRecord(5).Name(), cut.IndexRecord(5).Name()) << size;
  }
}

TEST_F(MultiIndexCutTest, TheInstalledMakerShowsTheFilledCut) {
  BuildNineIndices();
  const foundation::CStockRecord stock = ShanghaiIndex();
  charts::InstallMultiIndexMakers();
  views::CutMakerArgs args;
  args.view = &view;
  args.stock = &stock;
  std::unique_ptr<views::CViewObject> made = views::MakeMainCut(views::MainCut::kMultiIndexB, args);
  charts::RemoveMultiIndexMakers();
  auto* cut = dynamic_cast<CCutMulIndex*>(made.get());
  ASSERT_NE(cut, nullptr);
  cut->AttachToView(&view, true);
  view.SetMainObject(cut);
  cut->SetRectInView(QRect(0, 0, 900, 560), &view);
  for (int index = 0; index < CCutMulIndex::kPaneCount; ++index) {
    std::vector<std::int32_t> values;
    const std::int32_t close = cut->IndexRecord(index).PreviousClose();
    for (int minute = 0; minute < 150; ++minute) values.push_back(close + ((minute * (index + 3)) % 60 - 30 + index * 8) * 300);
    const auto answer = TrendAnswer(cut->Pane(index)->RequestKey(), cut->IndexRecord(index).Code(), values);
    const CommEvent event = minuterows::CompleteEvent(answer);
    cut->OnCommData(&event, &view);
    ASSERT_EQ(cut->Day(index).DataCount(), 150) << index;
  }
  const QImage picture = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  testpictures::Keep(picture, "multi-index-cut");
  // Each pane draws its index line.
  for (int index = 0; index < CCutMulIndex::kPaneCount; ++index) {
    QRect area = cut->Pane(index)->GetPainterRect();
    view.LogicalToDeviceRect(area);
    area = area.intersected(picture.rect());
    int lit = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) lit += picture.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(lit, 50) << index;
  }
  view.SetMainObject(nullptr);
}

}  // namespace
