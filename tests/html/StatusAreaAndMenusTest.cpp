// The status bar's index items, the marked element's content, the tool-bar menu tracker, and the
// page rewrites and the news reader fed random texts and files.

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include "controls/OrvMenu.h"
#include "foundation/ProgramPaths.h"
#include "html/CFilterMenuTracker.h"
#include "html/CHtmlStatusArea.h"
#include "html/CMoreHtmlView.h"
#include "html/CZQHtmlView.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace {

std::vector<std::string> Texts(const std::vector<html::StatusIndexItem>& items) {
  std::vector<std::string> texts;
  for (const html::StatusIndexItem& item : items) texts.push_back(item.text);
  return texts;
}

TEST(IndexStatusItems, NamePriceChangePercentAndAmountOfOneIndex) {
  struct Case {
    std::int32_t last;
    std::int32_t previousClose;
    double amount;
    int unit;
    std::vector<std::string> expected;
  } cases[] = {
      {3012340, 3000000, 1.2345e11, 1000, {"上证指数 ", "+3012.34", "+12.34", "+0.41%", " 1234.5亿 "}},
      {2988000, 3000000, 5e10, 1000, {"上证指数 ", "-2988.00", "-12.00", "-0.40%", " 500.0亿 "}},
      // Unchanged: no sign; no previous close: no per cent; a wild amount shows as 0.
      {3000000, 3000000, 0, 1000, {"上证指数 ", "3000.00", "0.00", "0.00%", " 0.0亿 "}},
      {1234, 0, -1, 0, {"上证指数 ", "+1234.00", "+1234.00", "+0.00%", " 0.0亿 "}},
      {100, 90, std::numeric_limits<double>::infinity(), 100, {"上证指数 ", "+1.00", "+0.10", "+11.11%", " 0.0亿 "}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Texts(html::IndexStatusItems("上证指数", c.last, c.previousClose, c.amount, c.unit)), c.expected)
        << c.last;
  }
  // Two indices in the cell: name, red span with the price, arrow and change closing it, the
  // per cent left out, the amount; then the second index the same way.
  std::vector<html::StatusIndexItem> two = html::IndexStatusItems("上证指数", 3012340, 3000000, 1.2345e11, 1000);
  const std::vector<html::StatusIndexItem> second = html::IndexStatusItems("深证成指", 9900000, 10000000, 2e11, 1000);
  two.insert(two.end(), second.begin(), second.end());
  EXPECT_EQ(html::BuildIndexCellText(two),
            "上证指数 <span style=\"color:#ff0000\"> 3012.34▲12.34</span> 1234.5亿 "
            "深证成指 <span style=\"color:#008000\"> 9900.00▼100.00</span> 2000.0亿 ");
}

// The area in the status bar keeps its index cell whole and some news beside it, however narrow
// the window: two indices need more than the fixed least width of the area.
TEST(StatusAreaMinimumWidth, TheWholeIndexCellAndSomeNewsFit) {
  std::vector<html::StatusIndexItem> two = html::IndexStatusItems("上证指数", 1382410, 1353360, 2.0e8, 1000);
  const std::vector<html::StatusIndexItem> second = html::IndexStatusItems("深证成指", 3298160, 3263930, 0.5e8, 1000);
  two.insert(two.end(), second.begin(), second.end());
  QFont font(QStringLiteral("sans-serif"));
  font.setPixelSize(12);
  const int cell =
      QFontMetrics(font).horizontalAdvance(QStringLiteral("上证指数  1382.41▲29.05 2.0亿 深证成指  3298.16▲34.23 0.5亿 "));
  const int minimum = html::StatusAreaMinimumWidth(two);
  EXPECT_GE(minimum, cell + 16);
  // With nothing to show the area keeps its least width.
  EXPECT_EQ(html::StatusAreaMinimumWidth({}), 240);
}

TEST(ElementContentText, TheContentBetweenTheStartTagAndTheEndMarker) {
  EXPECT_EQ(html::ElementContentText("<MARQUEE a=1>news</marquee>", "<marquee", "</MARQUEE>"),
            std::optional<std::string>("news"));
  EXPECT_EQ(html::ElementContentText("<td id=hs></td>", "<td id=hs>", "</td>"), std::optional<std::string>(""));
  EXPECT_EQ(html::ElementContentText("<td id=hs>x", "<td id=hs>", "</td>"), std::nullopt);
  EXPECT_EQ(html::ElementContentText("<marquee", "<marquee", "</marquee>"), std::nullopt);
}

// A menu tracker over a fake desk: the cursor where the test puts it, a clock it moves, and the
// menus "shown" with the answer the test chose.
struct TrackerDesk : ::testing::Test {
  QPoint cursor;
  std::int64_t now = 1000;
  int answer = 0;
  std::vector<QPoint> shownAt;
  std::function<void()> whileShown;
  html::MenuTrackerDesk before;
  QWidget owner;
  controls::COrvMenu menu;
  const std::string section = "主菜单位置设置";

  void SetUp() override {
    owner.setGeometry(100, 50, 600, 40);
    menu.CreatePopupMenu();
    before = html::SetMenuTrackerDesk({[this] { return cursor; },
                                       [this](QWidget*, controls::COrvMenu*, int x, int y, std::uint32_t) {
                                         shownAt.push_back(QPoint(x, y));
                                         // Runs once, and may track again meanwhile.
                                         if (std::function<void()> once = std::exchange(whileShown, nullptr)) once();
                                         return answer;
                                       },
                                       [this] { return now; }});
    const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << platform::Utf8ToGbk("[主菜单位置设置]\n系统=10,0,60,20\n功能=60,0,110,20\n坏=5,5\n反=50,0,10,20\n");
    platform::ClearProfileCache();
  }
  void TearDown() override { html::SetMenuTrackerDesk(std::move(before)); }
  QPoint OnOwner(int x, int y) const { return owner.mapToGlobal(QPoint(x, y)); }
};

TEST_F(TrackerDesk, TheMenuShowsAtItsButtonAndAnswersTheChoice) {
  html::CFilterMenuTracker tracker;
  tracker.Bind(&owner, section, 1);
  // Malformed rectangles are left out.
  EXPECT_EQ(tracker.Buttons().size(), 2U);
  cursor = OnOwner(70, 10);
  answer = 33001;
  EXPECT_EQ(tracker.TrackMenu("功能", &menu, 1, 2, 0), 33001);
  // Below the button under the cursor, not at the point given.
  ASSERT_EQ(shownAt.size(), 1U);
  EXPECT_EQ(shownAt[0], OnOwner(60, 20));
  // Off every button: at the point given.
  cursor = OnOwner(300, 10);
  EXPECT_EQ(tracker.TrackMenu("功能", &menu, 1, 2, 0), 33001);
  EXPECT_EQ(shownAt.back(), QPoint(1, 2));
}

TEST_F(TrackerDesk, ASecondClickOnTheButtonOfTheOpenMenuClosesIt) {
  html::CFilterMenuTracker tracker;
  tracker.Bind(&owner, section, 1);
  cursor = OnOwner(20, 10);
  // While the menu is open the same button is clicked again: that answers 0 and opens nothing.
  int nested = -1;
  whileShown = [&] {
    EXPECT_TRUE(tracker.IsOpen());
    nested = tracker.TrackMenu("系统", &menu, 0, 0, 0);
  };
  EXPECT_EQ(tracker.TrackMenu("系统", &menu, 0, 0, 0), 0);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(shownAt.size(), 1U);
  EXPECT_FALSE(tracker.IsOpen());

  // The click that closed the menu reaches its button just after: it stays closed; a later click
  // opens it again, and so does a click on another button at once.
  now += 100;
  EXPECT_EQ(tracker.TrackMenu("系统", &menu, 0, 0, 0), 0);
  EXPECT_EQ(shownAt.size(), 1U);
  now += 2000;
  answer = 5;
  EXPECT_EQ(tracker.TrackMenu("系统", &menu, 0, 0, 0), 5);
  EXPECT_EQ(shownAt.size(), 2U);
  answer = 0;
  EXPECT_EQ(tracker.TrackMenu("系统", &menu, 0, 0, 0), 0);
  cursor = OnOwner(70, 10);
  now += 50;
  answer = 7;
  EXPECT_EQ(tracker.TrackMenu("功能", &menu, 0, 0, 0), 7);
  EXPECT_EQ(shownAt.size(), 4U);
}

// Random texts and markers: the rewrite either finds nothing or keeps everything around the
// replaced content; it never reads past the text.
TEST(ReplaceBetweenText, RandomTextsKeepTheTextAroundTheContent) {
  std::mt19937 random(20240101);
  using namespace std::string_literals;
  const std::string alphabet = "<>/tdTD=hs MARQUEmarque\"'\xe4\xb8\x8a\0x"s;
  auto text = [&](std::size_t most) {
    std::string out(random() % (most + 1), ' ');
    for (char& c : out) c = alphabet[random() % alphabet.size()];
    return out;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string page = text(80);
    const std::string start = round % 3 == 0 ? std::string("<td id=hs>") : text(4);
    const std::string end = round % 3 == 0 ? std::string("</td>") : text(3);
    const std::string result = html::ReplaceBetweenText(page, start, end, "NEW");
    const std::optional<std::string> content = html::ElementContentText(page, start, end);
    ASSERT_EQ(result.empty(), !content.has_value()) << page;
    if (!content) continue;
    // The page is the result with the content in place of NEW.
    const std::size_t at = result.find('>' + std::string("NEW"));
    ASSERT_NE(at, std::string::npos);
    std::string back = result;
    back.replace(at + 1, 3, *content);
    EXPECT_EQ(back, page);
  }
}

// Random bytes as "dynnews.ini": the reader answers nothing or a text made of the file's values.
TEST(ReadMarqueeNews, RandomFilesGiveNothingOrTheirValues) {
  std::mt19937 random(77);
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "dynnews.ini";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  using namespace std::string_literals;
  const std::string pieces[] = {"[", "]", "=", "\n", "\r\n", "a", "新闻", "\xff\xfe", ";", " ", "\0"s, "[s]\n", "k=v\n"};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (std::size_t n = random() % 40; n > 0; --n) bytes += pieces[random() % std::size(pieces)];
    { std::ofstream(path, std::ios::binary) << bytes; }
    platform::ClearProfileCache();
    const std::optional<std::string> news = html::ReadMarqueeNews(path);
    if (news) {
      EXPECT_LE(news->size(), 3 * bytes.size() + 2) << bytes;
    }
  }
  std::filesystem::remove(path);
  platform::ClearProfileCache();
  EXPECT_EQ(html::ReadMarqueeNews(path), std::nullopt);
}

}  // namespace
