// The intraday cut of a major index: the leading pages against the ordinary page, the index trend
// answer and its leading line, pushed minutes, information markers, the cursor keys, a cut without
// panes or day, and pictures of both pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "charts/trend/CCutMajorIndexTrend.h"
#include "charts/trend/TrendCutMakers.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"
#include "tests/charts/figures/SegmentStudyFixture.h"
#include "tests/charts/trend/MinuteRows.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tests/controls/Pictures.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "views/CZQBaseView.h"

namespace {

const foundation::StockCode kLeadingIndexCode(0x1100, "1A0001");
constexpr std::int32_t kLeadingPreClose = 3000000;

// One minute of a trend answer: price, cumulative volume, leading ratio and the two counts.
struct TrendMinute {
  std::int32_t price;
  std::uint32_t total;
  std::int16_t ratio = 0;
  std::int16_t rising = 0;
  std::int16_t falling = 0;
};

std::vector<std::byte> TrendAnswer(std::uint16_t type, std::uint32_t key, const std::vector<TrendMinute>& minutes,
                                   std::int32_t open = 0) {
  const std::size_t size = type == 0x0702 ? 16 : 8;
  std::vector<std::byte> answer(100 + minutes.size() * size);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(type);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, kLeadingIndexCode);
  writer.WriteI32LE(open);
  writer.Seek(96);
  writer.WriteU16LE(static_cast<std::uint16_t>(minutes.size()));
  writer.Seek(100);
  for (const TrendMinute& m : minutes) {
    writer.WriteI32LE(m.price);
    writer.WriteU32LE(m.total);
    if (type != 0x0702) continue;
    writer.WriteI16LE(m.ratio);
    writer.WriteI16LE(m.rising);
    writer.WriteI16LE(m.falling);
    writer.WriteU16LE(0);
  }
  return answer;
}

// A pushed code-list answer with the index's row at a minute: 30 rising and 12 falling issues.
std::vector<std::byte> PushedRow(int minute, std::int32_t price, std::uint32_t total, std::int16_t ratio = 0) {
  return minuterows::CodeListRow(kLeadingIndexCode, minute, price, total, {0, ratio, 30, 12});
}

using minuterows::InfoAnswer;

CommEvent Completed(const std::vector<std::byte>& answer) { return minuterows::CompleteEvent(answer); }

std::vector<TrendMinute> Morning(int count) {
  std::vector<TrendMinute> minutes;
  std::uint32_t total = 0;
  for (int m = 0; m < count; ++m) {
    total += 4000 + (m % 9) * 700;
    minutes.push_back({kLeadingPreClose + ((m % 30) - 10) * 900 + m * 150, total,
                       static_cast<std::int16_t>(((m % 25) - 8) * 12), static_cast<std::int16_t>(400 + (m % 40) * 30),
                       static_cast<std::int16_t>(900 - (m % 50) * 10)});
  }
  return minutes;
}

// The index panel beside a page: its request (the member list's) is a real-time request under
// its own key; it remembers what it was asked with.
class PanelRequestStub : public views::CViewObject {
 public:
  static constexpr std::uint32_t kKey = 0x5A5A0001;
  views::CZQView* GetView() const override { return nullptr; }
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList&) override {
    asked.push_back({stock != nullptr ? stock->Code() : foundation::StockCode(), mode});
    std::vector<std::byte> request(28);
    platform::ByteWriter writer(request);
    writer.WriteU16LE(0x0201);
    writer.WriteI8(tag);
    writer.WriteU8(0);
    writer.WriteU32LE(kKey);
    if (stock != nullptr) foundation::WriteStockCode(writer, stock->Code());
    writer.Seek(16);
    writer.WriteU16LE(1);
    return request;
  }
  std::vector<std::pair<foundation::StockCode, int>> asked;
};

// A page view whose instrument list gives one instrument before and after the current one.
class CIndexPageView : public views::CZQBaseView {
 public:
  views::CViewObject* GetRightPanelManager() const override { return panel; }
  views::CViewObject* panel = nullptr;
  foundation::CStockRecord* StepInstrument(const foundation::CStockRecord*, bool forward) override {
    steps.push_back(forward);
    return next;
  }
  int ShowChartTip(int id, const std::string& title, const std::string& time, const std::string& value) override {
    tip = {id, title + "|" + time + "|" + value};
    return 1;
  }
  foundation::CStockRecord* next = nullptr;
  std::vector<bool> steps;
  std::pair<int, std::string> tip;
};

class IndexTrendCutTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "1A0001", "上证指数", kLeadingPreClose)})), 1);
    ASSERT_EQ(Build(Shenzhen({Instrument(0x1200, "2A01  ", "深证成指", 10500000)})), 1);
    settings::GetSysConfig()->LoadDefaults();
    view.resize(640, 480);
    view.show();
    stock.SetCode(kLeadingIndexCode);
    stock.SetName("上证指数");
    stock.SetPreviousClose(kLeadingPreClose);
    SetPageKind(18);
  }
  void SetPageKind(int kind) {
    settings::CodeRecord record;
    record.kind = kind;
    view.AssignCodeRecord(record);
  }
  std::unique_ptr<charts::CCutMajorIndexTrend> Cut() {
    auto cut = std::make_unique<charts::CCutMajorIndexTrend>(QRect(0, 0, 600, 440), &stock, &view);
    cut->AttachToView(&view, true);
    view.SetMainObject(cut.get());
    cut->SetRectInView(QRect(0, 0, 600, 440), &view);
    return cut;
  }
  void Answer(charts::CCutMajorIndexTrend& cut, const std::vector<std::byte>& answer) {
    const CommEvent event = Completed(answer);
    cut.OnCommData(&event, &view);
  }

  CIndexPageView view;
  foundation::CStockRecord stock;
};

TEST_F(IndexTrendCutTest, TheLeadingPagesAskForTheIndexTrendAndDrawItsLines) {
  struct Case {
    int kind;
    std::uint16_t type;
    bool leading;
  };
  const Case cases[] = {{18, 0x0702, true}, {27, 0x0702, true}, {16, 0x0703, false}, {40, 0x0703, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetPageKind(c.kind);
    auto cut = Cut();
    EXPECT_EQ(cut->IsLeadingPage(), c.leading);
    childframe::StockItemList items;
    const auto request = cut->BuildRequest(nullptr, 5, 0, items);
    ASSERT_EQ(request.size(), 28u);
    EXPECT_EQ(std::to_integer<int>(request[0]) | std::to_integer<int>(request[1]) << 8, c.type);
    EXPECT_EQ(foundation::PacketKeyOf(request), cut->RequestKey());
    EXPECT_EQ(std::memcmp(request.data() + 8, request.data() + 20, 8), 0);
    Answer(*cut, TrendAnswer(c.type, cut->RequestKey(), Morning(60)));
    ASSERT_EQ(cut->Day().DataCount(), 60);
    // The leading line reaches the trend pane only on the leading pages.
    EXPECT_EQ(cut->TrendPane()->DataCount(), 60);
    // The scale mode is fixed on the leading pages.
    EXPECT_EQ(cut->GetDisplayMode(), c.leading ? 1 : -1);
    const QImage picture = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    testpictures::Keep(picture, c.leading ? "index-trend-leading-" + std::to_string(c.kind) : "index-trend-" + std::to_string(c.kind));
    // The leading line's yellow ("均线", the view's rendering may shade it a little) shows only on
    // the leading pages.
    const auto leadingColour = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 120; };
    QRect area = cut->TrendPane()->GetPainterRect();
    view.LogicalToDeviceRect(area);
    area = area.adjusted(2, 20, -2, -2).intersected(picture.rect());
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) found += leadingColour(picture.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(found > 20, c.leading) << found;
  }
}

// The leading page's cut shown again after F5, F5 (now on page kind 40) empties its day and asks
// for the day again in the page's form; the answer fills it. It once stayed empty on the local
// store, whose answer came before the switch emptied the day.
// The page's refresh asks for the index panel beside it in the same batch and under the same tag
// as the trend: the member list of the panel has no request of its own. Without a panel the
// batch holds the trend alone.
TEST_F(IndexTrendCutTest, ThePanelBesideThePageAsksInTheTrendsBatch) {
  for (const bool withPanel : {true, false}) {
    PanelRequestStub panel;
    view.panel = withPanel ? &panel : nullptr;
    auto cut = Cut();
    roadtest::RecordingAnswerer local;
    childframe::DiscardPendingBatches();
    cut->RequestData();
    const std::int8_t tag = childframe::AdvanceRequestTag(0);
    childframe::SendPendingBatches();
    std::vector<std::pair<std::uint16_t, std::uint32_t>> sent;
    for (const std::string& packet : local.packets) {
      std::vector<std::span<const std::byte>> parts;
      if (!foundation::SplitCombinedPacket(roadtest::Bytes(packet), parts)) continue;
      for (const auto& part : parts) {
        if (foundation::PacketTypeOf(part) == 0x0702 || foundation::PacketTypeOf(part) == 0x0201) {
          EXPECT_EQ(static_cast<std::int8_t>(part[2]), tag) << withPanel;
          sent.emplace_back(foundation::PacketTypeOf(part), foundation::PacketKeyOf(part));
        }
      }
    }
    std::vector<std::pair<std::uint16_t, std::uint32_t>> expected = {{0x0702, cut->RequestKey()}};
    if (withPanel) expected.emplace_back(0x0201, PanelRequestStub::kKey);
    EXPECT_EQ(sent, expected);
    if (withPanel) {
      ASSERT_EQ(panel.asked.size(), 1u);
      EXPECT_EQ(panel.asked[0].first, kLeadingIndexCode);
      EXPECT_EQ(panel.asked[0].second, 0) << "the panel's own request, not its quote row";
    }
    view.SetMainObject(nullptr);
    view.panel = nullptr;
  }
}

TEST_F(IndexTrendCutTest, ACutShownAgainAsksForItsDayInThePagesForm) {
  auto cut = Cut();
  Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), Morning(60)));
  ASSERT_EQ(cut->Day().DataCount(), 60);
  SetPageKind(40);
  const std::int8_t before = childframe::AdvanceRequestTag(0);
  cut->SetCutStock(&stock);
  EXPECT_EQ(cut->Day().DataCount(), 0);
  EXPECT_NE(childframe::AdvanceRequestTag(0), before) << "no request after the switch";
  childframe::StockItemList items;
  const auto request = cut->BuildRequest(nullptr, 5, 0, items);
  ASSERT_EQ(request.size(), 28u);
  EXPECT_EQ(std::to_integer<int>(request[0]) | std::to_integer<int>(request[1]) << 8, 0x0703);
  Answer(*cut, TrendAnswer(0x0703, cut->RequestKey(), Morning(30)));
  EXPECT_EQ(cut->Day().DataCount(), 30);
  EXPECT_EQ(cut->TrendPane()->DataCount(), 30);
}

TEST_F(IndexTrendCutTest, TheIndexTrendAnswerFillsTheLeadingLineAndTheLongShortCounts) {
  auto cut = Cut();
  // Minute 0 without price or volume takes the day's first price (or the previous close); a ratio
  // of 0 repeats the minute before; a later empty minute copies the one before.
  struct Case {
    const char* what;
    std::int32_t open;
    std::int32_t firstPrice;
  };
  const Case cases[] = {{"the day's first price", 3001000, 3001000}, {"no first price", 0, kLeadingPreClose}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TrendMinute> minutes = {{0, 0, 0, 0, 0}, {3010000, 500, 150, 40, 10}, {3012000, 900, 0, 35, 40},
                                              {0, 0, -200, 0, 0}, {3008000, 800, 20, 1, 2}};
    Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), minutes, c.open));
    ASSERT_EQ(cut->Day().DataCount(), 5);
    const auto& records = cut->Day().Records();
    const auto& leading = cut->Day().IndicatorValues();
    const auto& longShort = cut->Day().SecondValues();
    const auto& volume = cut->Day().Volumes();
    EXPECT_EQ(records[0].price, c.firstPrice);
    EXPECT_EQ(leading[1], 3045000);
    EXPECT_EQ(leading[2], 3045000);
    EXPECT_EQ(leading[3], 2940000);
    EXPECT_EQ(records[3].price, 3012000);
    EXPECT_EQ(longShort[1], 30);
    EXPECT_EQ(longShort[2], -5);
    EXPECT_EQ(volume[2], 400);
    // A falling cumulative volume gives no volume.
    EXPECT_EQ(volume[4], 0);
  }
}

TEST_F(IndexTrendCutTest, PushedMinutesFillTheGapAndAFallingVolumeAddsNothing) {
  auto cut = Cut();
  Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), Morning(10)));
  ASSERT_EQ(cut->Day().DataCount(), 10);
  const auto minute9 = cut->Day().Records()[9];
  const std::int32_t leading9 = cut->Day().IndicatorValues()[9];
  const std::int32_t total = static_cast<std::int32_t>(Morning(10).back().total);

  Answer(*cut, PushedRow(12, 3020000, static_cast<std::uint32_t>(total + 3000), 0));
  ASSERT_EQ(cut->Day().DataCount(), 13);
  for (int m : {10, 11}) {
    SCOPED_TRACE(m);
    EXPECT_EQ(cut->Day().Records()[static_cast<std::size_t>(m)].price, minute9.price);
    EXPECT_EQ(cut->Day().Volumes()[static_cast<std::size_t>(m)], 0);
    EXPECT_EQ(cut->Day().IndicatorValues()[static_cast<std::size_t>(m)], leading9);
    EXPECT_EQ(cut->Day().SecondValues()[static_cast<std::size_t>(m)], 0);
  }
  EXPECT_EQ(cut->Day().Records()[12].price, 3020000);
  EXPECT_EQ(cut->Day().Volumes()[12], 3000);
  EXPECT_EQ(cut->Day().IndicatorValues()[12], leading9);
  EXPECT_EQ(cut->Day().SecondValues()[12], 18);

  struct Step {
    const char* what;
    std::uint32_t total;
    std::int16_t ratio;
    std::int32_t volume;
    std::int32_t leading;
  };
  const Step steps[] = {
      {"a falling cumulative volume adds nothing", static_cast<std::uint32_t>(total + 1000), 0, 3000, leading9},
      {"the same minute again adds what traded since", static_cast<std::uint32_t>(total + 3500), 150, 3500, 3045000},
  };
  for (const Step& s : steps) {
    Answer(*cut, PushedRow(12, 3021000, s.total, s.ratio));
    EXPECT_EQ(cut->Day().DataCount(), 13) << s.what;
    EXPECT_EQ(cut->Day().Volumes()[12], s.volume) << s.what;
    EXPECT_EQ(cut->Day().IndicatorValues()[12], s.leading) << s.what;
  }
  // Beyond the day's 241 points a row is ignored.
  Answer(*cut, PushedRow(241, 3022000, static_cast<std::uint32_t>(total + 9000)));
  EXPECT_EQ(cut->Day().DataCount(), 13);
}

TEST_F(IndexTrendCutTest, EveryPrefixOfAnIndexTrendAnswerIsReadWithinItsBytes) {
  auto cut = Cut();
  const auto answer = TrendAnswer(0x0702, cut->RequestKey(), Morning(20));
  for (std::size_t length = 1; length <= answer.size(); ++length) {
    // A copy of exactly the prefix, so that a read past it is a read past the buffer.
    std::vector<std::byte> prefix(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(length));
    Answer(*cut, prefix);
    if (length >= 100) EXPECT_LE(cut->Day().DataCount(), static_cast<int>((length - 100) / 16)) << length;
  }
  EXPECT_EQ(cut->Day().DataCount(), 20);
}

TEST_F(IndexTrendCutTest, InformationItemsMarkTheirMinutesAndShowInTheTip) {
  auto cut = Cut();
  Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), Morning(60)));
  // 09:32 and 09:36 are minutes 2 and 6; the hover at 4 finds 2 first.
  const foundation::StockCode infoCode(0x1100, "000001");
  Answer(*cut, InfoAnswer(infoCode, {{93200, "  沪市早盘快讯 "}, {93210, "成交放大"}, {93600, "午间要闻"}}));
  ASSERT_TRUE(cut->InfoReceived());
  EXPECT_EQ(cut->InfoCode(), infoCode);
  EXPECT_EQ(cut->MarkerTipText(4), "1、沪市早盘快讯\r\n2、成交放大");
  EXPECT_EQ(cut->MarkerTipText(8), "1、午间要闻");
  EXPECT_EQ(cut->MarkerTipText(30), "");
  // Hovering over the marker strip near minute 4 shows the tip of minute 2.
  const QRect strip = cut->MarkerStrip();
  const QPoint near4(static_cast<int>(cut->TrendPane()->GetPointX(4)), strip.center().y());
  EXPECT_EQ(cut->OnMouseOverMarker(0, near4, &view), 1);
  EXPECT_EQ(view.tip, (std::pair<int, std::string>{30010, "大盘信息地雷||1、沪市早盘快讯\r\n2、成交放大"}));
  EXPECT_EQ(cut->OnMouseOverMarker(0, near4 + QPoint(0, strip.height()), &view), 0);
  // A new list replaces the old one: its marks go with it.
  Answer(*cut, InfoAnswer(infoCode, {{94000, "新的公告"}}));
  EXPECT_EQ(cut->MarkerTipText(4), "");
  EXPECT_EQ(cut->MarkerTipText(10), "1、新的公告");
  // A trend answer after it keeps the marks.
  Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), Morning(60)));
  EXPECT_EQ(cut->MarkerTipText(10), "1、新的公告");

  // A double click in the marker strip opens the browser on the group's first item.
  std::string opened;
  charts::InstallIndexInfoBrowser([&](const foundation::InfoRecord* item, const foundation::StockCode&, views::CZQView*) {
    opened = item != nullptr ? foundation::InfoRecordTitle(*item) : "none";
    return 1;
  });
  cut->SetCursorPoint(10, 0, &view);
  EXPECT_EQ(cut->OnLButtonDblClk(0, strip.center().x(), strip.center().y(), &view), 1);
  EXPECT_EQ(opened, "新的公告");
  EXPECT_EQ(cut->OnLButtonDblClk(0, strip.center().x(), strip.bottom() + 30, &view), 0);
  charts::InstallIndexInfoBrowser({});
}

TEST_F(IndexTrendCutTest, TheInformationConnectionsAnswerToTheCutsRequestReplacesTheItems) {
  auto cut = Cut();
  Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), Morning(60)));
  cut->RequestData();
  const std::int8_t tag = childframe::AdvanceRequestTag(0);
  charts::InstallIndexInfoConnectionReader([](charts::AnswerBytes, std::vector<foundation::InfoRecordGroup>& groups) {
    foundation::InfoRecord record{};
    platform::ByteWriter item(record);
    item.Seek(3);
    item.WriteU32LE(20240105);
    item.WriteU32LE(94000);
    item.WriteGbkText("信息连接公告", 64);
    groups.push_back({20240105, {record}});
    return true;
  });
  auto answerOf = [](std::uint16_t type, std::int8_t answerTag) {
    std::vector<std::byte> answer(64);
    platform::ByteWriter writer(answer);
    writer.WriteU16LE(type);
    writer.WriteI8(answerTag);
    return answer;
  };
  struct Case {
    const char* what;
    std::vector<std::byte> answer;
    int state;
    bool taken;
  } cases[] = {
      {"another request's tag", answerOf(0x0103, static_cast<std::int8_t>(tag + 1)), comm_event::kAnswerComplete, false},
      {"not an information answer", answerOf(0x0104, tag), comm_event::kAnswerComplete, false},
      {"another information kind", answerOf(0x0203, tag), comm_event::kAnswerComplete, false},
      {"not complete yet", answerOf(0x0103, tag), comm_event::kAnswerComplete + 1, false},
      {"too short for a tag", std::vector<std::byte>(2), comm_event::kAnswerComplete, false},
      {"the cut's information answer", answerOf(0x0103, tag), comm_event::kAnswerComplete, true},
  };
  for (const Case& row : cases) {
    CommEvent event = Completed(row.answer);
    event.state = row.state;
    cut->OnInfoData(&event, &view);
    EXPECT_EQ(cut->MarkerTipText(10), row.taken ? "1、信息连接公告" : "") << row.what;
  }
  EXPECT_TRUE(cut->InfoReceived());
  charts::InstallIndexInfoConnectionReader({});
}

TEST_F(IndexTrendCutTest, ThePaneTheMouseWentDownOnTakesTheKeysFirst) {
  auto cut = Cut();
  Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), Morning(100)));
  const QRect area = cut->TrendPane()->GetPainterRect();
  cut->HitTest(area.center(), &view, false, 0);
  ASSERT_EQ(cut->ActivePane(), cut->TrendPane());
  // Without a selected study the pane leaves the key to the cut's cursor.
  EXPECT_EQ(cut->OnCursorKey(charts::kTrendKeyLeft, 1, 0, &view), 1);
  EXPECT_EQ(cut->CursorIndex(), 99);
  // A study drawn and selected on the pane takes the arrow keys: the cursor stays.
  struct CKeyStudy : studyfixture::CSegmentStudy {
    using studyfixture::CSegmentStudy::CSegmentStudy;
    int OnCursorKey(int key, int, std::uint32_t, views::CZQView*) override { return key == charts::kTrendKeyLeft ? 7 : 0; }
  };
  charts::InstallStudyMaker([](std::uint32_t, const QRect& rect, charts::CZQMinuteFigure* owner) -> std::unique_ptr<charts::CLineStudy> {
    return std::make_unique<CKeyStudy>(rect, owner);
  });
  view.SetDrawTool(static_cast<int>(charts::kToolSegment));
  cut->TrendPane()->HitTest(area.center(), &view, true, 1);
  view.SetDrawTool(0);
  charts::InstallStudyMaker({});
  ASSERT_EQ(cut->TrendPane()->Studies().size(), 1u);
  EXPECT_EQ(cut->OnCursorKey(charts::kTrendKeyLeft, 1, 0, &view), 7);
  EXPECT_EQ(cut->CursorIndex(), 99);
  // Keys the study leaves go on to the cut.
  EXPECT_EQ(cut->OnCursorKey(charts::kTrendKeyHome, 1, 0, &view), 1);
  EXPECT_EQ(cut->CursorIndex(), 0);
}

TEST_F(IndexTrendCutTest, CursorAndWidthKeys) {
  auto cut = Cut();
  Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), Morning(100)));
  const int visible = cut->TrendPane()->GetVisibleCount();
  ASSERT_GT(visible, 100);
  const std::uint32_t ctrl = childframe::kKeyModifierCtrl;
  const std::uint32_t shift = childframe::kKeyModifierShift;
  struct Step {
    const char* what;
    int key;
    std::uint32_t flags;
    int answer;
    int cursor;
  };
  const Step steps[] = {
      {"Left with the cursor hidden goes to the last point", charts::kTrendKeyLeft, 0, 1, 99},
      {"Left steps one", charts::kTrendKeyLeft, 0, 1, 98},
      {"Ctrl+Left steps a quarter of the window", charts::kTrendKeyLeft, ctrl, 1, 98 - visible / 4},
      {"Home goes to the first visible point", charts::kTrendKeyHome, 0, 1, 0},
      {"Left at the very start is not handled", charts::kTrendKeyLeft, 0, 0, 0},
      {"Ctrl+Right steps a quarter", charts::kTrendKeyRight, ctrl, 1, visible / 4},
      {"Ctrl+End goes to the last point", charts::kTrendKeyEnd, ctrl, 1, 99},
      {"Right stops at the last point", charts::kTrendKeyRight, 0, 1, 99},
      {"Enter alone is handled and does nothing", 13, 0, 1, 99},
      {"Shift+Enter is handled", 13, shift, 1, 99},
      {"Ctrl+Enter answers 2", 13, ctrl, 2, 99},
      {"Esc hides the cursor", charts::kTrendKeyEscape, 0, 1, -1},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(cut->OnCursorKey(s.key, 1, s.flags, &view), s.answer) << s.what;
    EXPECT_EQ(cut->CursorIndex(), s.cursor) << s.what;
  }
  EXPECT_FALSE(settings::GetSysConfig()->TestFlags(charts::kCrossCursorOn, 0));

  // The width step runs 0 to 7.
  struct Width {
    int from;
    int key;
    int to;
  };
  const Width widths[] = {{7, charts::kTrendKeyUp, 7}, {0, charts::kTrendKeyDown, 0}, {3, charts::kTrendKeyUp, 4},
                          {3, charts::kTrendKeyDown, 2}};
  for (const Width& w : widths) {
    while (cut->WidthStep() < w.from) cut->OnKeyDown(charts::kTrendKeyUp, 0, &view);
    while (cut->WidthStep() > w.from) cut->OnKeyDown(charts::kTrendKeyDown, 0, &view);
    ASSERT_EQ(cut->WidthStep(), w.from);
    EXPECT_EQ(cut->OnKeyDown(w.key, 0, &view), 0);
    EXPECT_EQ(cut->WidthStep(), w.to) << w.from << " " << w.key;
    EXPECT_EQ(cut->TrendPane()->ZoomLevel(), w.to);
  }
}

TEST_F(IndexTrendCutTest, TheMouseAndTheDragPutTheCursorOnThePointUnderIt) {
  auto cut = Cut();
  Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), Morning(100)));
  settings::GetSysConfig()->SetFlags(charts::kCrossCursorOn, 0);
  const QRect area = cut->TrendPane()->GetPainterRect();
  const auto at = [&](int point) { return QPoint(static_cast<int>(cut->TrendPane()->GetPointX(point)), area.center().y()); };
  cut->HitTest(at(20), &view, false, 0);
  EXPECT_EQ(cut->CursorIndex(), 20);
  // The drag takes the same point as the press: no step to the neighbour.
  EXPECT_EQ(cut->MoveHandle(1, at(20), &view), 1);
  EXPECT_EQ(cut->CursorIndex(), 20);
  cut->MoveHandle(1, at(35), &view);
  EXPECT_EQ(cut->CursorIndex(), 35);
  // The data window texts of the point: time, price against the previous close, change, volume.
  const std::vector<std::string> values = cut->CursorValues(35);
  ASSERT_EQ(values.size(), 4u);
  // Minute 35 of the market day (from 09:30), the first character the colour of the move.
  EXPECT_EQ(values, (std::vector<std::string>{"+10:05", "+3000.75", "+0.75", "+9600"}));
  settings::GetSysConfig()->ClearFlags(charts::kCrossCursorOn, 0);
}

TEST_F(IndexTrendCutTest, PageKeysStepToTheNextIndexExceptOnTheLeadingPages) {
  foundation::CStockRecord shenzhen;
  shenzhen.SetCode(foundation::StockCode(0x1200, "2A01"));
  shenzhen.SetPreviousClose(10500000);
  view.next = &shenzhen;
  struct Case {
    int kind;
    int key;
    int answer;
    const foundation::CStockRecord* shown;
  };
  const Case cases[] = {{16, 34, 1, &shenzhen}, {16, 33, 1, &shenzhen}, {18, 34, 0, &stock}, {27, 33, 0, &stock}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.key);
    SetPageKind(c.kind);
    auto cut = Cut();
    Answer(*cut, TrendAnswer(c.kind == 16 ? 0x0703 : 0x0702, cut->RequestKey(), Morning(30)));
    view.steps.clear();
    EXPECT_EQ(cut->OnKeyDown(c.key, 0, &view), c.answer);
    EXPECT_TRUE(cut->GetStockRecord()->Code() == c.shown->Code());
    if (c.answer == 0) continue;
    EXPECT_EQ(view.steps, std::vector<bool>{c.key == 34});
    // The new index starts an empty day, and its information code is the exchange's.
    EXPECT_EQ(cut->Day().DataCount(), 0);
    EXPECT_EQ(cut->PreClose(), 10500000);
    EXPECT_EQ(cut->InfoCode().GetCodeText(), "399001");
  }
}

TEST_F(IndexTrendCutTest, ACutWithoutPanesOrDayDoesNothing) {
  charts::CCutMajorIndexTrend empty;
  foundation::CStockRecord other;
  other.SetCode(foundation::StockCode(0x2100, "HSI"));
  charts::CCutMajorIndexTrend noTable(QRect(0, 0, 600, 440), &other, &view);
  for (charts::CCutMajorIndexTrend* cut : {&empty, &noTable}) {
    cut->SetRectInView(QRect(0, 0, 600, 440), &view);
    Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), Morning(20)));
    Answer(*cut, PushedRow(3, 3000000, 100));
    EXPECT_EQ(cut->OnCursorKey(charts::kTrendKeyLeft, 1, 0, &view), 0);
    EXPECT_EQ(cut->OnKeyDown(charts::kTrendKeyUp, 0, &view), 0);
    cut->SetCursorPoint(5, 0, &view);
    EXPECT_EQ(cut->CursorIndex(), -1);
    EXPECT_EQ(cut->OnMouseOverMarker(0, QPoint(100, 30), &view), 0);
    EXPECT_EQ(cut->Day().DataCount(), 0);
    EXPECT_TRUE(cut->CursorValues(0).empty());
  }
  EXPECT_EQ(empty.TrendPane(), nullptr);
  // A change to an index without a table drops the day of the one before.
  auto cut = Cut();
  Answer(*cut, TrendAnswer(0x0702, cut->RequestKey(), Morning(20)));
  ASSERT_EQ(cut->Day().DataCount(), 20);
  EXPECT_FALSE(cut->ChangeStock(&other));
  EXPECT_EQ(cut->Day().Capacity(), 0);
  EXPECT_EQ(cut->TrendPane()->DataCount(), 0);
  Answer(*cut, PushedRow(3, 3000000, 100));
  EXPECT_EQ(cut->Day().DataCount(), 0);
}

}  // namespace
